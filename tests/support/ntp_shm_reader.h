// A reader of NTP's shared memory in the manner of gpsd's ntpshmmon, written
// from NTP's own description of the segment, apart from the program's writer:
// it takes a sample by the count protocol of mode 1 and, like ntpd and
// chronyd, may clear the record's valid flag after taking it.
//
// Each reader has a unit of its own, from 100 up, that had no segment when
// it was chosen; the unit's segment is removed on destruction, whoever made
// it. Units below 100 are left to the machine's own gpsd and daemons.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>

// One record as it was read, the times joined from their seconds and
// nanoseconds fields; the microsecond fields as written.
struct NtpShmRecord {
  int mode = 0;
  int count = 0;
  int valid = 0;
  std::chrono::sys_time<std::chrono::nanoseconds> clockTime;    // the true time
  std::chrono::sys_time<std::chrono::nanoseconds> receiveTime;  // the system clock's reading then
  int clockMicroseconds = 0;
  int receiveMicroseconds = 0;
  int leap = 0;
  int precision = 0;
};

class NtpShmReader {
 public:
  NtpShmReader();
  ~NtpShmReader();
  NtpShmReader(const NtpShmReader&) = delete;
  NtpShmReader& operator=(const NtpShmReader&) = delete;

  int Unit() const { return m_unit; }
  key_t Key() const;

  // Makes the unit's segment as another program would, `size` bytes with
  // `mode`; throws std::runtime_error when it cannot.
  void MakeSegment(std::size_t size, int mode) const;

  // The next sample written after the last one taken, waiting up to `limit`
  // (the segment may not exist yet): a valid record whose count did not
  // change while it was copied. None when none came.
  std::optional<NtpShmRecord> Next(std::chrono::milliseconds limit);

  // What the daemon does once it has a sample: valid back to 0.
  void Clear();

  // The segment's size and mode as the system keeps them; none while there
  // is no segment.
  struct Status {
    std::size_t size = 0;
    unsigned mode = 0;
  };
  std::optional<Status> SegmentStatus() const;

 private:
  bool Attach();

  int m_unit = 0;
  unsigned char* m_segment = nullptr;
  std::optional<int> m_lastCount;
};
