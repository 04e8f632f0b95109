// The main window with a simulated receiver on its port COM1: the user's
// port map sends COM1 to the simulator's pseudo-terminal. The receiver stays
// silent until the test makes it send, and then sends fast, so reads end as
// soon as they have their bytes.
#pragma once

#include "tests/ui/zentrik_window_test.h"
#include "sim/simulator.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class ReceiverWindowTest : public ZentrikWindowTest {
 protected:
  ReceiverWindowTest();
  ~ReceiverWindowTest() override;

  // Maps `portName` to `device` in the user's port map.
  void MapPort(const std::string& portName, const std::string& device);

  // The receiver sends these exact bytes now.
  void Send(const std::string& bytes) { m_receiver.WriteRaw(bytes); }
  // Sends the sentences followed by enough others (none of them RMC or ZDA)
  // to fill the synchronisation read's chunks at once.
  void SendForSync(const std::string& sentences);
  // Enough sentences of no wanted kind for a synchronisation read to give up.
  void SendNoTimeSentence();

  // Runs the event loop until `done` holds; false when it does not in time.
  static bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds{10});
  // A run of the serial link holds the receiver's port.
  bool PortIsHeld() const;

  // The text of a control as the window reads it (CR LF between lines).
  std::string Text(int id);

  nmeasim::Simulator m_receiver;
};

// One framed sentence as the receiver sends it, CR LF included.
std::string Sentence(const std::vector<std::string>& fields, bool badChecksum = false);
// The same sentence as the link cuts it: without CR LF.
std::string Cut(const std::string& sentence);
