// Saving a capture on Windows: a new file written beside the old one and put
// in its place, so that a failed save leaves the old file whole.
#include "platform/file_replacement.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// True when the file was written; a failure has the system's reason.
bool Replace(const fs::path& path, const std::string& bytes) {
  const std::optional<std::string> failure =
      ReplaceFileContents(path.string(), bytes, std::chrono::steady_clock::now() + std::chrono::seconds(60));
  EXPECT_TRUE(!failure || !failure->empty()) << path;
  return !failure;
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class FileReplacement : public testing::Test {
 protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() / ("meridane-replace-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(m_folder);
  }
  void TearDown() override {
    SetFileAttributesA(File().string().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(m_folder);
  }
  fs::path File() const { return m_folder / "Meridane.log"; }
  std::size_t EntriesInFolder() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()));
  }

  fs::path m_folder;
};

TEST_F(FileReplacement, WritesANewFileAndReplacesAnOldOneWhole) {
  const std::string first = "$GPZDA,1\r\n";
  ASSERT_TRUE(Replace(File(), first));
  EXPECT_EQ(Contents(File()), first);

  const std::string second(70000, 'x');
  ASSERT_TRUE(Replace(File(), second));
  EXPECT_EQ(Contents(File()), second);
  EXPECT_EQ(EntriesInFolder(), 1U) << "no temporary file is left beside it";
}

TEST_F(FileReplacement, AFailedSaveLeavesTheOldFileAsItWas) {
  ASSERT_TRUE(Replace(File(), "old"));
  // A read-only file is not replaced by a save.
  ASSERT_TRUE(SetFileAttributesA(File().string().c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(Replace(File(), "new"));
  EXPECT_EQ(Contents(File()), "old");
  EXPECT_EQ(EntriesInFolder(), 1U);

  EXPECT_FALSE(Replace(m_folder / "missing" / "Meridane.log", "new"));
  EXPECT_FALSE(Replace(m_folder, "a folder is no file"));
}

TEST_F(FileReplacement, ADeviceIsWrittenInPlace) { EXPECT_TRUE(Replace("NUL", "to nowhere")); }

}  // namespace
