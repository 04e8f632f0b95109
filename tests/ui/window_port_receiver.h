// A simulated receiver at the far end of the window's port COM1, which the
// test makes send. On Linux it writes to a pseudo-terminal that the user's
// port map (the settings' Ports section) gives the name COM1; on Windows to
// the other end of a null-modem cable whose near end is COM1, as users join
// two COM ports with com0com (scripts/windows-tests makes the cable).
#pragma once

#include "sim/receiver_line.h"
#include "sim/sim_options.h"
#include "sim/simulated_receiver.h"

#include <memory>
#include <string>
#include <utility>

class WindowPortReceiver {
 public:
  // The port the window reads the receiver on.
  static constexpr char kPort[] = "COM1";

  // Sends nothing before Start().
  explicit WindowPortReceiver(nmeasim::SimOptions options);
  ~WindowPortReceiver();
  WindowPortReceiver(const WindowPortReceiver&) = delete;
  WindowPortReceiver& operator=(const WindowPortReceiver&) = delete;

  // As SimulatedReceiver's.
  void Start() { m_receiver.Start(); }
  void Stop() { m_receiver.Stop(); }
  void WriteRaw(std::string bytes) { m_receiver.WriteRaw(std::move(bytes)); }
  void WaitUntilRawSent() { m_receiver.WaitUntilRawSent(); }

  // The device the window opens for kPort.
  std::string DevicePath() const;
  // Whether a program holds the window's end of the line: ports open once.
  bool PortIsHeld() const;

 private:
  struct Line;
  std::unique_ptr<Line> m_line;  // before the receiver, which writes to it until destroyed
  nmeasim::SimulatedReceiver m_receiver;
};

// Makes COM2 a port with no device behind it and returns why the serial link
// cannot open it, as the link says.
std::string MakeCom2Missing();
