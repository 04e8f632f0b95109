// Saving the monitor's text: exactly its bytes, into a new file that takes
// the old one's place only once it is whole; devices and FIFOs in place.
#include "report/capture_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Saves with a deadline far enough off for anything but a FIFO nobody reads;
// true when the file was written.
bool Save(const std::filesystem::path& path, const std::string& bytes) {
  const std::optional<std::string> failure =
      SaveCaptureFile(path.string(), bytes, std::chrono::steady_clock::now() + 60s);
  // Success is an empty optional, not an empty string, so a failure without a text would leave the
  // caller with nothing to show.
  EXPECT_TRUE(!failure || !failure->empty()) << "a failure has its reason";
  return !failure;
}

// Gives each test an empty directory and removes it afterwards. The path is the same for all of
// them, so tests that share a home must run one after another. HOME has to be set, and m_dir
// stands before m_file because m_file is built from it.
class CaptureFileTest : public ::testing::Test {
 protected:
  CaptureFileTest() { std::filesystem::create_directories(m_dir); }
  ~CaptureFileTest() override { std::filesystem::remove_all(m_dir); }

  // Binary mode keeps line ends as they are. On a FIFO the open waits for a writer and the read
  // goes on until that writer closes.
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
  // The older file is longer than the new text of 301 bytes, so anything left of it would show as
  // trailing x's. The temporary stream closes, and so flushes, at the end of the statement.
  std::ofstream(m_file, std::ios::binary) << std::string(4096, 'x');

  ASSERT_TRUE(Save(m_file, bytes));
  EXPECT_EQ(Contents(m_file), bytes);

  ASSERT_TRUE(Save(m_file, ""));
  EXPECT_TRUE(std::filesystem::exists(m_file));
  EXPECT_EQ(std::filesystem::file_size(m_file), 0U);
}

TEST_F(CaptureFileTest, AFailedSaveLeavesTheOldFileWholeWithItsPermissions) {
  const std::string old = "========= Bytes Recieved: 6 =========\r\n$GPRMC";
  std::ofstream(m_file, std::ios::binary) << old;
  std::filesystem::permissions(m_file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
  // A disk that takes no more than 100 bytes of a file, as a full one does.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // A write beyond the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored the write fails with an error instead, and that error is what the test is after.
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered: a process without privileges may raise it again up to the hard
  // limit, but could not undo a lower hard limit.
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  const std::optional<std::string> failure =
      SaveCaptureFile(m_file.string(), std::string(8192, 'x'), std::chrono::steady_clock::now() + 60s);
  // The limit holds for the whole process, so it is lifted before the checks, whose output may
  // itself go to a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);

  EXPECT_EQ(failure, std::optional<std::string>("File too large")) << "the system's reason";
  EXPECT_EQ(Contents(m_file), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1) << "no temporary file is left";

  // The same file is saved again without the limit: the failure must not stand in the way of a
  // later save, and the replacement must carry the old file's permissions, 0640.
  ASSERT_TRUE(Save(m_file, "$GPZDA"));
  EXPECT_EQ(Contents(m_file), "$GPZDA");
  EXPECT_EQ(std::filesystem::status(m_file).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
}

TEST_F(CaptureFileTest, ALinkIsFollowedAndADeviceOrFifoIsWrittenInPlace) {
  const std::filesystem::path link = m_dir / "latest.log";
  // The link dangles at first, since the directory starts empty: the save has to create the file
  // the link points to and leave the link itself alone.
  std::filesystem::create_symlink(m_file, link);
  ASSERT_TRUE(Save(link, "$GPRMC"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Contents(m_file), "$GPRMC");

  EXPECT_TRUE(Save("/dev/null", "$GPRMC"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

  const std::filesystem::path fifo = m_dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a FIFO for writing needs a reader, so one runs in a thread of its own. The save is
  // checked with EXPECT, not ASSERT, because leaving the test before the join would destroy a
  // running thread and end the program.
  std::thread reader([&] { received = Contents(fifo); });
  EXPECT_TRUE(Save(fifo, "$GPZDA"));
  reader.join();
  EXPECT_EQ(received, "$GPZDA");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(CaptureFileTest, APathThatCannotBeAFileFailsWithTheSystemsReason) {
  const struct {
    std::filesystem::path path;
    std::string reason;
  } cases[] = {
      {m_dir / "missing" / "Meridane.log", "No such file or directory"},
      {m_dir, "Is a directory"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(SaveCaptureFile(each.path.string(), "$GPRMC", std::chrono::steady_clock::now() + 60s),
              std::optional<std::string>(each.reason))
        << each.path;
  }
}

TEST_F(CaptureFileTest, AFifoThatNoProgramReadsFailsAtTheDeadline) {
  const std::filesystem::path fifo = m_dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Nobody opens the other end, so only the deadline can end the wait. The last check makes sure
  // that the save did not give up early.
  const auto deadline = std::chrono::steady_clock::now() + 200ms;
  EXPECT_EQ(SaveCaptureFile(fifo.string(), "$GPZDA", deadline),
            std::optional<std::string>("no program opened it for reading in time"));
  EXPECT_GE(std::chrono::steady_clock::now(), deadline);
}

}  // namespace
