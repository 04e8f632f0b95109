// The sentences a receiver sends in one second: without a fix for the first
// noFixSeconds bursts, with one after that.
#pragma once

#include "sim/sentence_builder.h"
#include "sim/sim_options.h"

#include <chrono>
#include <string>
#include <vector>

namespace nmeasim {

class BurstGenerator {
 public:
  explicit BurstGenerator(const SimOptions& options);

  // What the burst that reports `utc` sends: its opening and text sentence,
  // if any, then the framed sentences in the order of the options' kinds,
  // with the sentence faults applied. The fault counters run over all
  // sentences generated so far, not per burst, and so does the count of
  // bursts without a fix.
  std::vector<std::string> Next(std::chrono::sys_time<std::chrono::milliseconds> utc);

 private:
  std::vector<std::vector<std::string>> FieldsOf(SentenceKind kind,
                                                 std::chrono::sys_time<std::chrono::milliseconds> utc) const;
  std::vector<std::vector<std::string>> NoFixFieldsOf(SentenceKind kind) const;
  SentenceStyle NextStyle();

  std::vector<SentenceKind> m_kinds;
  std::string m_talker;
  std::string m_zdaAddress;
  std::string m_zdaZone;
  SimFaults m_faults;
  long m_sentenceCount = 0;
  int m_noFixSeconds = 0;
  int m_fixLostAfter = 0;
  Opening m_opening = Opening::None;
  int m_textBytes = 0;
  int m_burstCount = 0;
};

}  // namespace nmeasim
