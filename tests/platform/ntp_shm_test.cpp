// NTP's shared memory: the record as ntpd's and chronyd's SHM drivers read
// it, written by the count protocol; the convention for who may make and
// write a unit's segment; and the segments the writer must refuse.
#include "platform/ntp_shm.h"

#include "tests/support/ntp_shm_reader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using namespace std::chrono;

constexpr uid_t kNobody = 65534;

// `body` in a child process, which gives back its text; `prepare` runs there
// first and may refuse (returning false), which skips the test.
struct ChildAnswer {
  bool prepared = false;
  std::string text;
};
ChildAnswer InChild(const std::function<bool()>& prepare, const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe");
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const std::string text = prepare() ? "+" + body() : "-";
    _exit(write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1);
  }
  close(fds[1]);
  std::string text;
  char chunk[512];
  for (ssize_t got; (got = read(fds[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(got));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return {text.starts_with('+'), text.empty() ? "" : text.substr(1)};
}

bool BecomeNobody() { return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0; }

bool WriteFile(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY);
  const bool written = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (fd >= 0) close(fd);
  return written;
}

// A System V IPC namespace of the child's own, where units 0 and 1 are free
// whatever this machine's gpsd has made: root's own, or, for an ordinary
// user, inside a user namespace that maps this user to `asRoot` or leaves
// it unmapped (an ordinary user there too).
bool PrivateIpc(bool asRoot) {
  if (geteuid() == 0) return unshare(CLONE_NEWIPC) == 0 && (asRoot || BecomeNobody());
  const uid_t outside = geteuid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWIPC) != 0) return false;
  return !asRoot || WriteFile("/proc/self/uid_map", "0 " + std::to_string(outside) + " 1\n");
}

std::string ModeOfUnit(int unit) {
  const int id = shmget(static_cast<key_t>(kNtpShmKeyBase + static_cast<unsigned>(unit)), 0, 0);
  shmid_ds status{};
  if (id < 0 || shmctl(id, IPC_STAT, &status) != 0) return "none";
  char text[32];
  std::snprintf(text, sizeof text, "%04o %zu", status.shm_perm.mode & 0777U, static_cast<std::size_t>(status.shm_segsz));
  return text;
}

TEST(NtpShm, WritesTheSampleInNtpsRecordByTheCountProtocol) {
  NtpShmReader ntpd;
  std::string failure;
  const auto segment = OpenNtpShmSegment(ntpd.Unit(), failure);
  ASSERT_TRUE(segment) << failure;
  const auto status = ntpd.SegmentStatus();
  ASSERT_TRUE(status);
  EXPECT_EQ(status->size, 96U) << "struct shmTime on a 64-bit system";
  EXPECT_EQ(status->mode, 0666U) << "units from 2 up are everyone's";

  // The clock is 62.5 ms ahead: the true time is before its reading, in
  // the previous second.
  const RefclockSample sample{sys_days{year{2027} / 3 / 14} + 1h + 2min + 3s + 45678us, -0.0625};
  ASSERT_TRUE(segment->Send(sample, failure));
  const std::optional<NtpShmRecord> first = ntpd.Next(1s);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->mode, 1);
  EXPECT_EQ(first->count % 2, 0) << "the count goes up before the fields are written and after";
  EXPECT_EQ(first->receiveTime, sample.systemTime);
  EXPECT_EQ(first->clockTime, sys_days{year{2027} / 3 / 14} + 1h + 2min + 2s + 983178us);
  EXPECT_EQ(first->receiveMicroseconds, 45678);
  EXPECT_EQ(first->clockMicroseconds, 983178);
  EXPECT_EQ(first->leap, 0) << "no leap second announced";
  EXPECT_EQ(first->precision, -10);

  // The daemon clears valid once it has the sample; the next one sets it
  // again, two counts on.
  ntpd.Clear();
  EXPECT_FALSE(ntpd.Next(50ms)) << "no new sample without a send";
  ASSERT_TRUE(segment->Send({sample.systemTime + 1s, 0.25}, failure));
  const std::optional<NtpShmRecord> second = ntpd.Next(1s);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->count, first->count + 2);
  EXPECT_EQ(second->clockTime - second->receiveTime, 250ms);
}

// A segment the daemon made first is used as it is; one of another size was
// made for another layout, and writing into it would give the daemon wrong
// times.
TEST(NtpShm, TakesTheDaemonsSegmentButNotOneOfAnotherSize) {
  NtpShmReader chronyd;
  chronyd.MakeSegment(96, 0600);
  std::string failure;
  EXPECT_TRUE(OpenNtpShmSegment(chronyd.Unit(), failure)) << failure;

  NtpShmReader other;
  other.MakeSegment(80, 0666);
  EXPECT_FALSE(OpenNtpShmSegment(other.Unit(), failure));
  char key[16];
  std::snprintf(key, sizeof key, "0x%08X", static_cast<unsigned>(other.Key()));
  EXPECT_EQ(failure, "unit " + std::to_string(other.Unit()) + "'s segment (key " + key +
                         ") is 80 bytes, not the 96 of NTP's shmTime record: a program that keeps another layout "
                         "made it");
}

// A daemon's segment that this user may not write (chronyd makes one mode
// 0600 unless told perm=0666) is refused at once with its owner and mode.
TEST(NtpShm, ASegmentThisUserMayNotWriteIsRefusedWithItsOwnerAndMode) {
  NtpShmReader chronyd;
  chronyd.MakeSegment(96, 0444);
  const ChildAnswer answer = InChild([] { return geteuid() != 0 || BecomeNobody(); }, [&] {
    std::string failure;
    return OpenNtpShmSegment(chronyd.Unit(), failure) ? std::string("opened") : failure;
  });
  ASSERT_TRUE(answer.prepared);
  EXPECT_NE(answer.text.find("'s segment (key 0x"), std::string::npos) << answer.text;
  EXPECT_NE(answer.text.find(" may not be written by "), std::string::npos) << answer.text;
  EXPECT_NE(answer.text.find(", mode 0444; chronyd makes it so with perm=0666"), std::string::npos) << answer.text;
}

TEST(NtpShm, UnitsZeroAndOneAreMadeOnlyByRootAndForRootAlone) {
  const ChildAnswer ordinary = InChild([] { return PrivateIpc(false); }, [] {
    std::string failure;
    const bool opened = OpenNtpShmSegment(0, failure) != nullptr;
    return (opened ? "opened" : failure) + "|" + ModeOfUnit(0) + "|" +
           (OpenNtpShmSegment(2, failure) ? ModeOfUnit(2) : failure);
  });
  if (!ordinary.prepared) GTEST_SKIP() << "no private IPC namespace can be made here";
  EXPECT_EQ(ordinary.text,
            "unit 0's segment (key 0x4E545030) does not exist, and units 0 and 1 are root's alone: start the daemon "
            "that reads it first, or take a unit from 2 up|none|0666 96");

  const ChildAnswer root = InChild([] { return PrivateIpc(true); }, [] {
    std::string failure;
    return (OpenNtpShmSegment(1, failure) ? ModeOfUnit(1) : failure);
  });
  ASSERT_TRUE(root.prepared);
  EXPECT_EQ(root.text, "0600 96");
}

TEST(NtpShm, ThereAreNoUnitsOutsideZeroTo255) {
  for (const int unit : {-1, 256}) {
    std::string failure;
    EXPECT_FALSE(OpenNtpShmSegment(unit, failure)) << unit;
    EXPECT_EQ(failure, "there is no unit " + std::to_string(unit) + ": units go from 0 to 255");
  }
}

}  // namespace
