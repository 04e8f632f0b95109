#include "app/headless_run.h"

#include "app/calibrate_command.h"
#include "app/demonstration.h"
#include "app/headless_commands.h"
#include "app/headless_settings.h"
#include "app/options.h"
#include "app/stand_in_clock.h"
#include "app/zentrik_app.h"

#include "app/exit_codes.h"

#include <iostream>
#include <optional>

int RunHeadless(const CommandLineOptions& options) {
  theApp.LoadSettings();
  std::optional<CDemonstration> demonstration;
  std::optional<CStandInClock> dryRunClock;
  if (options.simulate) {
    demonstration.emplace();
  } else if (options.dryRun) {
    dryRunClock.emplace();
  }

  const HeadlessSettings settings = ResolveHeadlessSettings(options, std::cerr);
  // For this run only: nothing here saves the settings.
  if (options.receiverDelay) theOptions.SetReceiverDelay(*options.receiverDelay);
  int exitCode = EXIT_OK;
  switch (options.mode) {
    case RunMode::SyncOnce: exitCode = RunSyncOnce(settings, std::cout, std::cerr); break;
    case RunMode::ReadPort: exitCode = RunReadPort(settings, std::cout, std::cerr); break;
    case RunMode::Calibrate:
      exitCode = RunCalibrate(settings, {options.bursts, options.store, options.simulate}, std::cout, std::cerr);
      break;
    default: break;
  }
  if (demonstration) {
    std::cout << "Demonstration: a simulated receiver on " << CDemoReceiver::kPortName
              << " and a simulated clock; the computer's clock was not changed.\n";
  } else if (dryRunClock) {
    std::cout << "Dry run: a simulated clock; the computer's clock was not changed.\n";
  }
  return exitCode;
}
