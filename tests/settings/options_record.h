// The eleven stored settings of a COptions as one comparable value, with the
// records the tests save and the lines they expect in the settings file.
#pragma once

#include "settings/options.h"

#include <ostream>
#include <set>
#include <string>

struct OptionsRecord {
  int every = 0;
  std::string port;
  std::string baud;
  std::string parity;
  std::string data;
  std::string stop;
  int buffSize = 0;
  int ignorCheckSumError = 0;
  int timeCmd = 0;
  int zdaType = 0;
  int receiverDelay = 0;

  static OptionsRecord Of(const COptions& options);
  void ApplyTo(COptions& options) const;
  // The settings file as written for this record. Only for records whose
  // texts need no quoting in INI.
  std::multiset<std::string> FileLines() const;

  bool operator==(const OptionsRecord&) const = default;
};

std::ostream& operator<<(std::ostream& out, const OptionsRecord& record);

extern const OptionsRecord kDefaultRecord;
// Two records that differ in every field, so a mixture of them shows.
extern const OptionsRecord kRecordA;
extern const OptionsRecord kRecordB;
