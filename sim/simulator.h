// A simulated GPS receiver on a pseudo-terminal. Programs open DevicePath()
// as their serial port and receive a burst of NMEA sentences at the start of
// every second of the system clock, paced at the baud rate, optionally with
// the faults of real receivers.
//
//   nmeasim::SimOptions options;
//   options.baud = 38400;
//   nmeasim::Simulator receiver(options);
//   OpenThePort(receiver.DevicePath());
//   receiver.Start();
#pragma once

#include "sim/burst_generator.h"
#include "sim/paced_writer.h"
#include "platform/pseudo_terminal.h"
#include "sim/replay_file.h"
#include "sim/sim_options.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <random>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace nmeasim {

class Simulator {
 public:
  // Opens the pseudo-terminal and reads the replay file, if any; nothing is
  // sent before Start(). Throws std::invalid_argument for a baud rate below
  // 1 and std::runtime_error when the terminal or the file cannot be had.
  explicit Simulator(SimOptions options);
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // The far end's device path, such as "/dev/pts/3".
  const std::string& DevicePath() const { return m_terminal.DevicePath(); }

  // Starts the writer thread; the first burst goes out at the next second
  // boundary. Bytes sent while nobody has the device open are lost, so open
  // it before starting when the first burst matters.
  void Start();

  // Returns within a byte time or so, also when nobody reads the device.
  // Nothing more is sent; the device stays until destruction.
  void Stop();

  // Sends these exact bytes as soon as the line is free (after a burst in
  // progress), paced at the baud rate; returns without waiting for them.
  // Works in every mode, silence included.
  void WriteRaw(std::string bytes);

 private:
  void Run(std::stop_token stop);
  // Sends raw pieces as they come until the deadline; false when stopped.
  bool SendRawUntil(const std::stop_token& stop, std::chrono::steady_clock::time_point deadline);
  std::vector<std::string> NextBurst(std::chrono::sys_seconds boundary);
  // The output delay with this burst's jitter.
  std::chrono::steady_clock::duration BurstDelay();

  SimOptions m_options;
  std::vector<ReplayBurst> m_replay;
  PseudoTerminal m_terminal;
  PacedWriter m_writer;
  BurstGenerator m_generator;
  std::mt19937 m_jitterRandom;
  std::size_t m_burstCount = 0;

  std::mutex m_rawMutex;
  std::condition_variable_any m_rawArrived;
  std::deque<std::string> m_rawPieces;

  std::jthread m_thread;
};

}  // namespace nmeasim
