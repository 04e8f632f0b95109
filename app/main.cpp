// The program's entry. The command line chooses between the window, which the
// application object theApp runs, and a command without a window.
#include "app/command_line_options.h"
#include "app/demonstration.h"
#include "app/exit_codes.h"
#include "app/headless_run.h"
#include "app/history_command.h"
#include "framework/win_main.h"
#include "report/program_version.h"

#include <iostream>
#include <optional>

int main(int argc, char** argv) {
  CommandLineOptions options;
  try {
    options = ParseCommandLineOptions({argv + 1, argv + argc});
  } catch (const CCommandLineError& error) {
    std::cerr << "Zentrik: " << error.what() << "\n";
    return EXIT_USAGE;
  }
  switch (options.mode) {
    case RunMode::Help:
      std::cout << CommandLineUsage();
      return EXIT_OK;
    case RunMode::Version:
      std::cout << VersionLine() << "\n";
      return EXIT_OK;
    case RunMode::SyncOnce:
    case RunMode::ReadPort:
    case RunMode::Calibrate:
    case RunMode::FeedChrony:
    case RunMode::FeedShm:
    case RunMode::Find:
      return RunHeadless(options);
    case RunMode::History:
      return RunHistory(std::cout, std::cerr, options.json ? ResultForm::kJson : ResultForm::kText);
    case RunMode::Window:
      break;
  }
  // Lives until the window's loop has ended and the port is closed.
  std::optional<CDemonstration> demonstration;
  if (options.simulate) demonstration.emplace();
  return AfxWinMain(argc, argv);
}
