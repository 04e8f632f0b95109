// Synchronisations as the program runs them: the serial link reads a
// simulated receiver on a pseudo-terminal until it finds the sentence, and
// then the clock setter decodes what the link found.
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
  // A receiver that sends only what Synchronize() gives it.
  CSyncOverLine();
  // A receiver that sends what `options` say of its own accord, read with
  // the line parameters that match its rate.
  CSyncOverLine(nmeasim::SimOptions options, std::string lineParams);

  // Starts a synchronisation read for `kind` through `timeSync`, has the
  // receiver send `sentence` (CR LF added), and when the link reports it
  // found, returns timeSync.Synchronize(mode); -1 when the link reports
  // anything else. The port is closed again either way.
  int Synchronize(CTimeSync& timeSync, const std::string& kind, const std::string& sentence, int mode);

  // The same with whatever the receiver sends of its own accord.
  int SynchronizeWithTraffic(CTimeSync& timeSync, const std::string& kind, int mode);

  // The two settings the clock setter is given from here on; at first a
  // wrong checksum is not ignored and the receiver delay is 0.
  void UseSettings(bool ignoreChecksumError, int receiverDelay) {
    m_ignoreChecksumError = ignoreChecksumError;
    m_receiverDelay = receiverDelay;
  }

  // Of the latest synchronisation that found its sentence: the sentence, and
  // its age (GetFoundSentenceAge) just before and just after the clock setter
  // ran, between which lies the age the setter measured.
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
  bool m_ignoreChecksumError = false;
  int m_receiverDelay = 0;
  std::string m_found;
  std::chrono::milliseconds m_ageBefore{0};
  std::chrono::milliseconds m_ageAfter{0};
};
