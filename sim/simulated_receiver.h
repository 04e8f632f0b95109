// A simulated GPS receiver: a burst of NMEA sentences at the start of every
// epoch of the system clock (a second, or a fraction of one at 2 to 10 Hz), paced at the baud rate, optionally with the
// faults of real receivers, written to a serial line's far end.
//
//   nmeasim::SimOptions options;
//   options.baud = 38400;
//   nmeasim::SimulatedReceiver receiver(options, line);
//   receiver.Start();
#pragma once

#include "sim/burst_generator.h"
#include "sim/paced_writer.h"
#include "sim/receiver_line.h"
#include "sim/replay_file.h"
#include "sim/sim_options.h"
#include "sim/stop_signal.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace nmeasim {

class SimulatedReceiver {
 public:
  // Reads the replay file, if any; nothing is sent before Start(). `line`
  // must outlive the object. Throws std::invalid_argument for a baud rate
  // below 1 and std::runtime_error when the file cannot be read.
  SimulatedReceiver(SimOptions options, ReceiverLine& line);
  ~SimulatedReceiver();
  SimulatedReceiver(const SimulatedReceiver&) = delete;
  SimulatedReceiver& operator=(const SimulatedReceiver&) = delete;

  // Starts the writer thread; the first burst goes out at the next second
  // boundary. Bytes sent while nobody listens on the line are lost, so
  // listen before starting when the first burst matters.
  void Start();

  // Returns within a byte time or so, also when nobody reads the line.
  // Nothing more is sent.
  void Stop();

  // Sends these exact bytes as soon as the line is free (after a burst in
  // progress), paced at the baud rate; returns without waiting for them.
  // Works in every mode, silence included.
  void WriteRaw(std::string bytes);

  // Waits until every byte given to WriteRaw has gone out on the line, or
  // the receiver has stopped.
  void WaitUntilRawSent();

 private:
  void Run();
  // Sends raw pieces as they come until the deadline; false when stopped.
  bool SendRawUntil(std::chrono::steady_clock::time_point deadline);
  std::vector<std::string> NextBurst(std::chrono::sys_time<std::chrono::milliseconds> boundary);
  // The output delay with this burst's jitter.
  std::chrono::steady_clock::duration BurstDelay();

  SimOptions m_options;
  std::vector<ReplayBurst> m_replay;
  ReceiverLine& m_line;
  PacedWriter m_writer;
  BurstGenerator m_generator;
  std::mt19937 m_jitterRandom;
  std::size_t m_burstCount = 0;

  // Raw pieces arriving wake the thread through it too; taken before
  // m_rawMutex where both are held.
  StopSignal m_stop;
  std::mutex m_rawMutex;
  std::deque<std::string> m_rawPieces;
  std::size_t m_rawUnsent = 0;  // pieces queued or on their way out
  bool m_rawStopped = false;
  std::condition_variable m_rawSent;

  std::thread m_thread;
};

}  // namespace nmeasim
