/*
 * Reads samples from an NTP shared-memory segment as a client would. Construction picks a unit
 * whose key has no segment; one may appear later, made by MakeSegment or by another program. Next
 * polls: it attaches once a segment exists, copies the record between two readings of its count,
 * and returns it only if both agree and the count is new. Clear marks the record as taken, and the
 * destructor removes the segment.
 */
#include "tests/support/ntp_shm_reader.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using namespace std::chrono;

constexpr key_t kKeyBase = 0x4E545030;  // "NTP0"
constexpr int kFirstUnit = 100;
constexpr int kLastUnit = 255;

// Where ntpd's struct shmTime keeps each field on a 64-bit system: int mode,
// int count, time_t clockTimeStampSec, int clockTimeStampUSec, time_t
// receiveTimeStampSec, int receiveTimeStampUSec, int leap, int precision,
// int nsamples, int valid, unsigned clockTimeStampNSec, unsigned
// receiveTimeStampNSec, int dummy[8].
enum Offset : std::size_t {
  kMode = 0,
  kCount = 4,
  kClockSec = 8,
  kClockUSec = 16,
  kReceiveSec = 24,
  kReceiveUSec = 32,
  kLeap = 36,
  kPrecision = 40,
  kValid = 48,
  kClockNSec = 52,
  kReceiveNSec = 56,
};

template <typename T>
T Field(const unsigned char* segment, std::size_t offset) {
  T value;
  std::memcpy(&value, segment + offset, sizeof value);
  return value;
}

// The volatile access makes the compiler load from the segment each time, so the two count
// readings in Next cannot be merged into one.
template <typename T>
T VolatileField(const unsigned char* segment, std::size_t offset) {
  const volatile T* field = reinterpret_cast<const volatile T*>(segment + offset);
  return *field;
}

// Looks up without creating. A failure other than ENOENT, such as EACCES, still means that a
// segment has the key, so the unit counts as taken.
bool SegmentExists(key_t key) { return shmget(key, 0, 0) >= 0 || errno != ENOENT; }

}  // namespace

NtpShmReader::NtpShmReader() {
  // Another test program may be choosing at the same time: start from a
  // place of this process's own.
  const int span = kLastUnit - kFirstUnit + 1;
  // With 156 units, process 1000 starts at 1000 % 156 = 64 and tries unit 164 first; the modulo
  // below wraps the search from 255 back to 100.
  const int start = static_cast<int>(getpid() % span);
  for (int step = 0; step < span; ++step) {
    m_unit = kFirstUnit + (start + step) % span;
    if (!SegmentExists(Key())) return;
  }
  throw std::runtime_error("every NTP shared-memory unit from 100 to 255 has a segment");
}

NtpShmReader::~NtpShmReader() {
  if (m_segment != nullptr) shmdt(m_segment);
  // Looked up by key rather than through m_segment, so a segment this reader never attached to is
  // removed too.
  if (const int id = shmget(Key(), 0, 0); id >= 0) shmctl(id, IPC_RMID, nullptr);
}

key_t NtpShmReader::Key() const { return kKeyBase + m_unit; }

void NtpShmReader::MakeSegment(std::size_t size, int mode) const {
  if (shmget(Key(), size, IPC_CREAT | IPC_EXCL | mode) < 0) {
    throw std::runtime_error("cannot make segment " + std::to_string(Key()) + ": " + std::strerror(errno));
  }
}

bool NtpShmReader::Attach() {
  if (m_segment != nullptr) return true;
  const int id = shmget(Key(), 0, 0);
  if (id < 0) return false;
  void* const address = shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) return false;
  m_segment = static_cast<unsigned char*>(address);
  return true;
}

std::optional<NtpShmRecord> NtpShmReader::Next(milliseconds limit) {
  const auto deadline = steady_clock::now() + limit;
  do {
    if (Attach()) {
      const int before = VolatileField<int>(m_segment, kCount);
      std::atomic_thread_fence(std::memory_order_seq_cst);
      // The last field, dummy, ends at 60 + 8 * 4 = 92, which 8-byte alignment pads to 96.
      unsigned char copy[96];
      std::memcpy(copy, m_segment, sizeof copy);
      std::atomic_thread_fence(std::memory_order_seq_cst);
      const int after = VolatileField<int>(m_segment, kCount);
      // Before the first sample any count is fresh; later an unchanged count means the same
      // record, even while its valid flag stays 1.
      const bool fresh = !m_lastCount || before != *m_lastCount;
      if (before == after && fresh && Field<int>(copy, kValid) == 1) {
        m_lastCount = before;
        NtpShmRecord record;
        record.mode = Field<int>(copy, kMode);
        record.count = before;
        record.valid = 1;
        record.clockTime = sys_seconds(seconds(Field<std::int64_t>(copy, kClockSec))) +
                           nanoseconds(Field<std::uint32_t>(copy, kClockNSec));
        record.receiveTime = sys_seconds(seconds(Field<std::int64_t>(copy, kReceiveSec))) +
                             nanoseconds(Field<std::uint32_t>(copy, kReceiveNSec));
        record.clockMicroseconds = Field<int>(copy, kClockUSec);
        record.receiveMicroseconds = Field<int>(copy, kReceiveUSec);
        record.leap = Field<int>(copy, kLeap);
        record.precision = Field<int>(copy, kPrecision);
        return record;
      }
    }
    std::this_thread::sleep_for(2ms);
  } while (steady_clock::now() < deadline);
  return std::nullopt;
}

void NtpShmReader::Clear() {
  if (!Attach()) return;
  volatile int* valid = reinterpret_cast<volatile int*>(m_segment + kValid);
  *valid = 0;
}

std::optional<NtpShmReader::Status> NtpShmReader::SegmentStatus() const {
  const int id = shmget(Key(), 0, 0);
  shmid_ds status{};
  if (id < 0 || shmctl(id, IPC_STAT, &status) != 0) return std::nullopt;
  // The system keeps status flags above the nine permission bits; the mask drops them.
  return Status{status.shm_segsz, status.shm_perm.mode & 0777U};
}
