// Several copies of the program on one settings file, as when the user starts
// Meridane twice, or a copy dies while it saves.
#include "settings/options.h"
#include "tests/settings/child_process.h"
#include "tests/settings/options_record.h"
#include "tests/settings/settings_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <thread>

namespace {

using OptionsProcessesTest = SettingsTest;

std::string Describe(const std::multiset<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The defaults are saved before the children start, so the first look finds a whole record even if
// neither child has saved yet. From then on a look may find the defaults, A or B, but no mixture
// and no missing or half-written file.
TEST_F(OptionsProcessesTest, TwoCopiesSavingAtOnceLeaveOneWholeRecord) {
  COptions options;
  options.Save();
  ChildProcess copyA(ChildProcess::Self(), "save-a:100");
  ChildProcess copyB(ChildProcess::Self(), "save-b:100");

  // Whenever someone looks, the file holds one whole record.
  const std::multiset<std::string> records[] = {kDefaultRecord.FileLines(), kRecordA.FileLines(),
                                                kRecordB.FileLines()};
  while (!copyA.HasExited() || !copyB.HasExited()) {
    const std::multiset<std::string> lines = StoredLines(SettingsFile());
    ASSERT_TRUE(lines == records[0] || lines == records[1] || lines == records[2]) << Describe(lines);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(copyA.Wait(), 0);
  ASSERT_EQ(copyB.Wait(), 0);

  options.Load();
  EXPECT_TRUE(OptionsRecord::Of(options) == kRecordA || OptionsRecord::Of(options) == kRecordB)
      << OptionsRecord::Of(options);
  // Load alone could hide leftovers in the file, so its raw lines must match the loaded record
  // too.
  EXPECT_EQ(StoredLines(SettingsFile()), OptionsRecord::Of(options).FileLines());
}

TEST_F(OptionsProcessesTest, ACopyKilledWhileSavingLeavesAWholeRecordAndNoLock) {
  COptions options;
  options.Save();
  // The copy writes record A first (save 0 % 2 is 0), then B, and so on. The count is large so
  // that it is still saving when it is killed.
  ChildProcess copy(ChildProcess::Self(), "save-ab:1000000");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (StoredLines(SettingsFile()) == kDefaultRecord.FileLines()) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the copy never saved";
    ASSERT_FALSE(copy.HasExited());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Lets the copy go on saving for a while, so the kill lands somewhere in a run of saves and not
  // just after the first.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  copy.Kill();
  const std::multiset<std::string> lines = StoredLines(SettingsFile());
  EXPECT_TRUE(lines == kRecordA.FileLines() || lines == kRecordB.FileLines()) << Describe(lines);

  // The lock the killed copy may have held does not stop the next save.
  options.Save();
  // options was neither loaded nor changed since its construction, so finding the defaults proves
  // that this save replaced the child's record.
  EXPECT_EQ(StoredLines(SettingsFile()), kDefaultRecord.FileLines());
}

TEST_F(OptionsProcessesTest, ARenamedCopyKeepsItsOwnSettingsAndStartsFromDefaults) {
  COptions options;
  kRecordA.ApplyTo(options);
  options.Save();

  const std::filesystem::path binDir = TempDir() / "bin";
  std::filesystem::create_directory(binDir);
  // The second name shows that an .exe ending is dropped: Renamed.exe keeps its settings in
  // Renamed.conf.
  for (const char* name : {"Zentrik", "Renamed.exe"}) {
    std::filesystem::copy_file(ChildProcess::Self(), binDir / name);
    // Each child removes only its own copy in binDir. Linux then adds " (deleted)" to the
    // /proc/self/exe link, and the file names expected below must not show it. The temporary
    // ChildProcess lives until Wait has returned.
    ASSERT_EQ(ChildProcess(binDir / name, "resave-unlinked").Wait(), 0) << name;
  }
  EXPECT_EQ(StoredLines(SettingsFileOf("Zentrik")), kDefaultRecord.FileLines());
  EXPECT_EQ(StoredLines(SettingsFileOf("Renamed")), kDefaultRecord.FileLines());
  EXPECT_EQ(StoredLines(SettingsFile()), kRecordA.FileLines());
}

}  // namespace
