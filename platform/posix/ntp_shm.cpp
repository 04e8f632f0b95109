#include "platform/ntp_shm.h"

#include <pwd.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

// ntpd's struct shmTime, field for field, as ntpd, chronyd and gpsd declare
// it: 96 bytes on a 64-bit system.
struct ShmTime {
  int mode;  // 1: the count protocol
  int count;
  time_t clockTimeStampSec;  // the true time
  int clockTimeStampUSec;
  time_t receiveTimeStampSec;  // the system clock's reading at that moment
  int receiveTimeStampUSec;
  int leap;
  int precision;  // log2 of seconds
  int nsamples;
  int valid;
  unsigned clockTimeStampNSec;
  unsigned receiveTimeStampNSec;
  int dummy[8];
};

// 2^-10 s, about a millisecond: what the dating of a burst's start is good
// to on a busy machine, not the nanoseconds the record could carry.
constexpr int kPrecision = -10;
constexpr int kLeapNoWarning = 0;

// What the system says of a segment that this user may not look at itself.
struct SegmentOwner {
  unsigned mode = 0;
  unsigned long size = 0;
  uid_t uid = 0;
};

// /proc/sysvipc/shm lists every segment to every user: "key shmid perms
// size cpid lpid nattch uid ...", the key in decimal, the mode in octal.
std::optional<SegmentOwner> LookUpSegment(key_t key) {
  std::ifstream list("/proc/sysvipc/shm");
  std::string line;
  std::getline(list, line);
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    long long listedKey = 0;
    int id = 0;
    SegmentOwner owner;
    long cpid = 0, lpid = 0, attached = 0;
    if (!(fields >> listedKey >> id >> std::oct >> owner.mode >> std::dec >> owner.size >> cpid >> lpid >>
          attached >> owner.uid)) {
      continue;
    }
    if (listedKey == key) return owner;
  }
  return std::nullopt;
}

std::string UserName(uid_t uid) {
  const passwd* const user = getpwuid(uid);
  return user != nullptr ? user->pw_name : "user " + std::to_string(uid);
}

std::string SegmentName(int unit, key_t key) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(key));
  return "unit " + std::to_string(unit) + "'s segment (key " + hex + ")";
}

std::string NotWritable(int unit, key_t key) {
  std::string text = SegmentName(unit, key) + " may not be written by " + UserName(geteuid());
  if (const auto owner = LookUpSegment(key)) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", owner->mode & 0777U);
    text += std::string(": it is ") + UserName(owner->uid) + "'s, mode " + mode;
  }
  return text + (unit < 2 ? "; units 0 and 1 are root's alone, units from 2 up everyone's"
                          : "; chronyd makes it so with perm=0666 on its refclock SHM line, as ntpd does");
}

class NtpShmSegment final : public RefclockSink {
 public:
  explicit NtpShmSegment(ShmTime* record) : m_record(record) {}
  ~NtpShmSegment() override { shmdt(m_record); }
  NtpShmSegment(const NtpShmSegment&) = delete;
  NtpShmSegment& operator=(const NtpShmSegment&) = delete;

  bool Send(const RefclockSample& sample, std::string&) override {
    using namespace std::chrono;
    const auto systemTime = time_point_cast<nanoseconds>(sample.systemTime);
    const auto trueTime = systemTime + nanoseconds(std::llround(sample.offsetSeconds * 1e9));
    // The daemon reads while we write, from another process: each field is
    // stored with release order, so that the count's first step is seen
    // before any field and every field before its second step and the
    // valid flag (the ordering the count protocol asks for).
    ShmTime& record = *m_record;
    Store(record.mode, 1);
    Store(record.valid, 0);
    Store(record.count, Load(record.count) + 1);
    const auto [clockSec, clockNsec] = Split(trueTime);
    const auto [receiveSec, receiveNsec] = Split(systemTime);
    Store(record.clockTimeStampSec, clockSec);
    Store(record.clockTimeStampUSec, static_cast<int>(clockNsec / 1000));
    Store(record.clockTimeStampNSec, clockNsec);
    Store(record.receiveTimeStampSec, receiveSec);
    Store(record.receiveTimeStampUSec, static_cast<int>(receiveNsec / 1000));
    Store(record.receiveTimeStampNSec, receiveNsec);
    Store(record.leap, kLeapNoWarning);
    Store(record.precision, kPrecision);
    Store(record.nsamples, 0);
    Store(record.count, Load(record.count) + 1);
    Store(record.valid, 1);
    return true;
  }

 private:
  template <typename T>
  static void Store(T& field, T value) {
    std::atomic_ref<T>(field).store(value, std::memory_order_release);
  }
  template <typename T>
  static T Load(T& field) {
    return std::atomic_ref<T>(field).load(std::memory_order_relaxed);
  }
  struct Stamp {
    time_t seconds;
    unsigned nanoseconds;
  };
  static Stamp Split(std::chrono::sys_time<std::chrono::nanoseconds> moment) {
    const auto whole = std::chrono::floor<std::chrono::seconds>(moment);
    return {static_cast<time_t>(whole.time_since_epoch().count()),
            static_cast<unsigned>((moment - whole).count())};
  }

  ShmTime* const m_record;
};

}  // namespace

std::unique_ptr<RefclockSink> OpenNtpShmSegment(int unit, std::string& failure) {
  if (unit < 0 || unit > kMaxNtpShmUnit) {
    failure = "there is no unit " + std::to_string(unit) + ": units go from 0 to " + std::to_string(kMaxNtpShmUnit);
    return nullptr;
  }
  const auto key = static_cast<key_t>(kNtpShmKeyBase + static_cast<std::uint32_t>(unit));
  // Asked without rights, an existing segment is found whoever may write it:
  // attaching it says that.
  int id = shmget(key, 0, 0);
  if (id < 0 && errno == ENOENT) {
    if (unit < 2 && geteuid() != 0) {
      failure = SegmentName(unit, key) + " does not exist, and units 0 and 1 are root's alone: start the daemon "
                "that reads it first, or take a unit from 2 up";
      return nullptr;
    }
    const int mode = unit < 2 ? 0600 : 0666;
    id = shmget(key, sizeof(ShmTime), IPC_CREAT | IPC_EXCL | mode);
    // A daemon that made it at the same moment made it for us.
    if (id < 0 && errno == EEXIST) id = shmget(key, 0, 0);
  }
  if (id < 0) {
    failure = SegmentName(unit, key) + ": " + std::strerror(errno);
    return nullptr;
  }
  void* const address = shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    failure = errno == EACCES ? NotWritable(unit, key) : SegmentName(unit, key) + ": " + std::strerror(errno);
    return nullptr;
  }
  shmid_ds status{};
  std::optional<unsigned long> size;
  if (shmctl(id, IPC_STAT, &status) == 0) {
    size = status.shm_segsz;
  } else if (const auto owner = LookUpSegment(key)) {
    size = owner->size;
  }
  if (size != sizeof(ShmTime)) {
    shmdt(address);
    failure = SegmentName(unit, key) + " is " + (size ? std::to_string(*size) + " bytes" : "of unknown size") +
              ", not the " + std::to_string(sizeof(ShmTime)) +
              " of NTP's shmTime record: a program that keeps another layout made it";
    return nullptr;
  }
  return std::make_unique<NtpShmSegment>(static_cast<ShmTime*>(address));
}

bool HasNtpShm() { return true; }
