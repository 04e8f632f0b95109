// The program's side of a simulated receiver: its device opened with plain
// POSIX calls and read on a thread of its own from the start, so that each
// byte's arrival time is right however late the test looks at it, and
// several receivers can run side by side in one test.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

struct ReceivedLine {
  std::string text;  // up to and including LF
  std::chrono::system_clock::time_point firstByte;
  std::chrono::system_clock::time_point lastByte;
  std::vector<std::chrono::system_clock::time_point> arrivals;  // each byte's
};

class FarEnd {
 public:
  explicit FarEnd(const std::string& devicePath);
  ~FarEnd();
  FarEnd(const FarEnd&) = delete;
  FarEnd& operator=(const FarEnd&) = delete;

  // The next line; what arrived of it when the timeout passes first.
  ReceivedLine ReadLine(std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
  std::vector<ReceivedLine> ReadLines(int count);

  // True when at least `count` bytes have arrived, not yet taken by
  // ReadLine, before the timeout.
  bool WaitForBytes(std::size_t count, std::chrono::milliseconds timeout);

  // True when a read returned 0 or EIO, or poll reported POLLHUP, before the
  // timeout.
  bool WaitForHangUp(std::chrono::milliseconds timeout);

 private:
  struct Byte {
    char value = 0;
    std::chrono::system_clock::time_point arrival;
  };

  void Record(const std::stop_token& stop);

  int m_fd = -1;
  std::mutex m_mutex;
  std::condition_variable m_arrived;
  std::deque<Byte> m_bytes;
  bool m_hungUp = false;
  std::jthread m_recorder;
};
