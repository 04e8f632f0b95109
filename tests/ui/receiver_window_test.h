// The main window with a simulated receiver on its port COM1
// (window_port_receiver.h). The receiver stays silent until the test makes
// it send, and then sends fast, so reads end as soon as they have their
// bytes.
#pragma once

#include "tests/ui/window_port_receiver.h"
#include "tests/ui/zentrik_window_test.h"

#include <string>
#include <vector>

class ReceiverWindowTest : public ZentrikWindowTest {
 protected:
  ReceiverWindowTest();
  ~ReceiverWindowTest() override;

  // The receiver sends these exact bytes now.
  void Send(const std::string& bytes) { m_receiver.WriteRaw(bytes); }
  // Sends the sentences followed by enough others (none of them RMC or ZDA)
  // to fill the synchronisation read's chunks at once.
  void SendForSync(const std::string& sentences);
  // Enough sentences of no wanted kind for a synchronisation read to give up.
  void SendNoTimeSentence();

  // The status line shows a synchronisation's result: neither its start's
  // text nor the progress of its read.
  bool ShowsSyncResult();
  // Waits for that; false when it did not come in time.
  bool WaitForResult();
  // Presses "Sync Now" and has the receiver send `sentences`; true once the
  // window shows the result.
  bool SyncNow(const std::string& sentences);

  // A run of the serial link holds the receiver's port.
  bool PortIsHeld() const { return m_receiver.PortIsHeld(); }

  WindowPortReceiver m_receiver;
};

// One framed sentence as the receiver sends it, CR LF included.
std::string Sentence(const std::vector<std::string>& fields, bool badChecksum = false);
// The same sentence as the link cuts it: without CR LF.
std::string Cut(const std::string& sentence);
// A true RMC of a quarter of an hour after the fixture's clock (2024-06-15
// 12:00 UTC), on the same day of the year after the build, when the
// window tests' sentences take place.
std::string RmcAfterTheFixturesClock(bool badChecksum = false);
