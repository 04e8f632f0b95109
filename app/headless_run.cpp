#include "app/headless_run.h"

#include "app/demonstration.h"
#include "app/headless_commands.h"
#include "app/headless_settings.h"
#include "app/stand_in_clock.h"
#include "app/zentrik_app.h"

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
  const int exitCode = options.mode == RunMode::SyncOnce ? RunSyncOnce(settings, std::cout, std::cerr)
                                                         : RunReadPort(settings, std::cout, std::cerr);
  if (demonstration) {
    std::cout << "Demonstration: a simulated receiver on " << CDemoReceiver::kPortName
              << " and a simulated clock; the computer's clock was not changed.\n";
  } else if (dryRunClock) {
    std::cout << "Dry run: a simulated clock; the computer's clock was not changed.\n";
  }
  return exitCode;
}
