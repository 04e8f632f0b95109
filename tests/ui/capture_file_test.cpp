// Saving the monitor's text: exactly its bytes, into a new or emptied file.
#include "ui/capture_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Each test starts with an empty directory and takes it away again afterwards. The path is the
// same for every test, so two of them must not run at once under one HOME.
class CaptureFileTest : public ::testing::Test {
 protected:
  CaptureFileTest() { std::filesystem::create_directories(m_dir); }
  ~CaptureFileTest() override { std::filesystem::remove_all(m_dir); }

  // A file that cannot be opened also reads as "", which is why the emptied file is checked for
  // existence separately.
  static std::string Contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  // The test program's private home.
  const std::filesystem::path m_dir = std::filesystem::path(std::getenv("HOME")) / "capture-file-test";
  const std::filesystem::path m_file = m_dir / "Meridane.log";
};

TEST_F(CaptureFileTest, WritesEveryByteAsItIsAndEmptiesAnOlderFile) {
  std::string bytes = "========= Bytes Recieved: 9 =========\r\n$GP\r\n\n\r";
  for (int value = 1; value < 256; ++value) bytes += static_cast<char>(value);
  // The temporary stream closes at the end of the statement, so the filler is on disk before the
  // save. At 4096 bytes it is far longer than the some 300 saved, and any tail left over would
  // show.
  std::ofstream(m_file, std::ios::binary) << std::string(4096, 'x');

  ASSERT_TRUE(SaveCaptureFile(m_file.string(), bytes));
  EXPECT_EQ(Contents(m_file), bytes);

  ASSERT_TRUE(SaveCaptureFile(m_file.string(), ""));
  EXPECT_TRUE(std::filesystem::exists(m_file));
  EXPECT_EQ(std::filesystem::file_size(m_file), 0U);
}

TEST_F(CaptureFileTest, APathThatCannotBeAFileFails) {
  // The first path lacks its parent directory, the second is itself a directory.
  for (const std::filesystem::path& path : {m_dir / "missing" / "Meridane.log", m_dir}) {
    EXPECT_FALSE(SaveCaptureFile(path.string(), "$GPRMC")) << path;
  }
}

}  // namespace
