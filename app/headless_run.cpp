#include "app/headless_run.h"

#include "app/calibrate_command.h"
#include "app/demonstration.h"
#include "app/find_command.h"
#include "app/headless_commands.h"
#include "app/headless_settings.h"
#include "app/refclock_feed.h"
#include "app/waiting_command.h"
#include "app/stand_in_clock.h"
#include "app/zentrik_app.h"
#include "app/exit_codes.h"
#include "platform/termination_signals.h"

#include <atomic>

#include <iostream>
#include <optional>

namespace {

std::atomic<int> g_endingSignal = 0;

}  // namespace

int RunHeadless(const CommandLineOptions& options) {
  // A signal that asks the program to end stops the command's read and has
  // the port closed first; without a command waiting no port is held, and the
  // process ends at once.
  WatchTerminationSignals([](int signal) {
    g_endingSignal = signal;
    if (!InterruptHeadlessCommand()) EndBySignal(signal);
  });
  theApp.LoadSettings();
  std::optional<CDemonstration> demonstration;
  std::optional<CStandInClock> dryRunClock;
  if (options.simulate) {
    demonstration.emplace();
  } else if (options.dryRun) {
    dryRunClock.emplace();
  }

  const HeadlessSettings settings = ResolveHeadlessSettings(options, std::cerr);
  const ResultForm form = options.json ? ResultForm::kJson : ResultForm::kText;
  SyncReport syncReport = options.oneLine ? SyncReport::kOneLine : SyncReport::kFields;
  if (options.json) syncReport = SyncReport::kJson;
  int exitCode = EXIT_OK;
  switch (options.mode) {
    case RunMode::SyncOnce: exitCode = RunSyncOnce(settings, std::cout, std::cerr, syncReport); break;
    case RunMode::ReadPort: exitCode = RunReadPort(settings, std::cout, std::cerr, form); break;
    case RunMode::Calibrate:
      exitCode =
          RunCalibrate(settings, {options.bursts, options.store, options.simulate}, std::cout, std::cerr, form);
      break;
    case RunMode::FeedChrony:
      exitCode = RunFeedChrony(settings, options.chronySocket, std::cout, std::cerr, form);
      break;
    case RunMode::FeedShm: exitCode = RunFeedShm(settings, options.shmUnit, std::cout, std::cerr, form); break;
    case RunMode::Find: exitCode = RunFind({options.port, options.store}, std::cout, std::cerr, form); break;
    default: break;
  }
  // A feed that a signal stopped is a service stopped as asked: it ends with
  // its exit status; any other command ends by the signal.
  const bool feed = options.mode == RunMode::FeedChrony || options.mode == RunMode::FeedShm;
  if (g_endingSignal != 0 && !feed) {
    std::cout.flush();
    EndBySignal(g_endingSignal);
  }
  // Standard output holds the JSON alone.
  std::ostream& notes = options.json ? std::cerr : std::cout;
  if (demonstration) {
    notes << "Demonstration: a simulated receiver on " << CDemoReceiver::kPortName
          << " and a simulated clock; the computer's clock was not changed.\n";
  } else if (dryRunClock) {
    notes << "Dry run: a simulated clock; the computer's clock was not changed.\n";
  }
  return exitCode;
}
