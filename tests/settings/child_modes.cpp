// The test program doubles as further copies of Meridane. Started with
// MERIDANE_OPTIONS_CHILD set (see child_process.h), it does what the mode says
// instead of running the tests, and exits:
//   save-a:<n>, save-b:<n>  save kRecordA or kRecordB n times, as a copy of the
//                           program whose user presses "Hide" again and again;
//   save-ab:<n>             the same, with kRecordA and kRecordB by turns;
//   resave-unlinked         remove its own executable file, as an upgrade does
//                           under a running program, then load and save the
//                           settings once.
#include "framework/win_app.h"
#include "settings/options.h"
#include "tests/settings/options_record.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

int RunChild(const std::string& mode) {
  if (mode == "resave-unlinked") std::filesystem::remove(std::filesystem::read_symlink("/proc/self/exe"));
  CWinApp app;
  app.SetRegistryKey("Tarnwick");
  COptions options;
  if (mode == "resave-unlinked") {
    options.Load();
    options.Save();
    return 0;
  }
  const std::string kind = mode.substr(0, mode.find(':'));
  std::vector<const OptionsRecord*> records;
  if (kind == "save-a" || kind == "save-ab") records.push_back(&kRecordA);
  if (kind == "save-b" || kind == "save-ab") records.push_back(&kRecordB);
  if (records.empty()) return 2;
  const long saves = std::stol(mode.substr(kind.size() + 1));
  for (long save = 0; save < saves; ++save) {
    records[static_cast<std::size_t>(save) % records.size()]->ApplyTo(options);
    options.Save();
  }
  return 0;
}

// Runs once every static object of the program is in place.
class ChildModeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* mode = std::getenv("MERIDANE_OPTIONS_CHILD");
    if (mode != nullptr) std::exit(RunChild(mode));
  }
};

[[maybe_unused]] ::testing::Environment* const kChildMode =
    ::testing::AddGlobalTestEnvironment(new ChildModeEnvironment);

}  // namespace
