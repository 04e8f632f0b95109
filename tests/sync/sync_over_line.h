// Synchronisations as the program runs them: the serial link reads a
// simulated receiver on a pseudo-terminal until it finds the sentence, and
// then the clock setter sets what the link handed up.
#pragma once

#include "framework/message_target.h"
#include "sim/simulator.h"
#include "sync/time_sync.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

class CSyncOverLine {
 public:
  // A receiver that sends what `options` say, read with the line parameters
  // that match its rate.
  CSyncOverLine(nmeasim::SimOptions options, std::string lineParams);

  // Starts a synchronisation read for `kind` and, when the link reports it
  // found, returns timeSync.Synchronize(what it found, mode); -1 when the
  // link reports anything else. The port is closed again either way.
  int SynchronizeWithTraffic(CTimeSync& timeSync, const std::string& kind, int mode);

  // Of the latest synchronisation that found its sentence: the sentence, and
  // the time since its epoch began just before and just after the clock
  // setter ran, between which lies the one the setter measured.
  const std::string& FoundSentence() const { return m_found; }
  std::chrono::milliseconds AgeBefore() const { return m_ageBefore; }
  std::chrono::milliseconds AgeAfter() const { return m_ageAfter; }

 private:
  // Waits for the link's message and runs the clock setter on what it found.
  int SynchronizeFound(CTimeSync& timeSync, int mode);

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
  std::string m_lineParams;
  CWindow m_window;
  std::string m_found;
  std::chrono::milliseconds m_ageBefore{0};
  std::chrono::milliseconds m_ageAfter{0};
};
