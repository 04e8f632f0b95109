// Synchronisations as the program runs them: the serial link reads a
// simulated receiver on a pseudo-terminal until it finds the sentence, and
// then the clock setter decodes what the link found.
#pragma once

#include "framework/message_target.h"
#include "nmea/time_sync.h"
#include "tools/nmea-sim/simulator.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

class CSyncOverLine {
 public:
  CSyncOverLine();

  // Starts a synchronisation read for `kind` through `timeSync`, has the
  // receiver send `sentence` (CR LF added), and when the link reports it
  // found, returns timeSync.Synchronize(mode); -1 when the link reports
  // anything else. The port is closed again either way.
  int Synchronize(CTimeSync& timeSync, const std::string& kind, const std::string& sentence, int mode);

 private:
  // The window the link reports to.
  class CWindow : public CMessageTarget {
   public:
    void PostMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The next message, or 0 when none comes in time.
    UINT WaitForMessage(std::chrono::milliseconds timeout);

   private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<UINT> m_messages;
  };

  nmeasim::Simulator m_receiver;
  CWindow m_window;
};
