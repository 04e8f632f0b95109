/*
 * Builds the sentences a simulated receiver sends for one second, in the order of the configured
 * kinds. Next picks fields from FieldsOf or, during the opening bursts without a fix, from
 * NoFixFieldsOf, and passes each field list to BuildSentence with a style from NextStyle. Two
 * running counters carry state between calls: bursts decide when the fix arrives, sentences decide
 * which ones get a fault.
 */
#include "sim/burst_generator.h"

#include <cstdio>
#include <iterator>

namespace nmeasim {

using namespace std::chrono;

namespace {

// One fixed position, a stationary receiver with eight satellites in use.
const char* const kLatitude = "5232.1040";
const char* const kLongitude = "01324.4560";

// The remainder keeps the text to two digits, which fits the buffer: 7 gives "07" and 2024 gives
// "24".
std::string TwoDigits(unsigned value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02u", value % 100);
  return text;
}

// Subtracting midnight leaves the time of day, so 13:05:09 becomes "130509.00".
std::string TimeField(sys_seconds utc) {
  const hh_mm_ss clock{utc - floor<days>(utc)};
  return TwoDigits(static_cast<unsigned>(clock.hours().count())) +
         TwoDigits(static_cast<unsigned>(clock.minutes().count())) +
         TwoDigits(static_cast<unsigned>(clock.seconds().count())) + ".00";
}

// Twelve satellites in view: number, elevation, azimuth, signal to noise.
const char* const kSatellites[12][4] = {
    {"04", "62", "283", "44"}, {"05", "37", "058", "41"}, {"09", "24", "134", "38"}, {"12", "71", "201", "46"},
    {"24", "15", "315", "33"}, {"25", "48", "097", "42"}, {"29", "29", "247", "39"}, {"31", "11", "021", "31"},
    {"02", "05", "170", ""},   {"14", "03", "340", ""},   {"17", "08", "112", "22"}, {"20", "02", "264", ""},
};

}  // namespace

std::vector<SentenceKind> RmcFirstOrder() {
  return {SentenceKind::RMC, SentenceKind::GGA, SentenceKind::GSA, SentenceKind::GSV, SentenceKind::ZDA};
}
std::vector<SentenceKind> RmcLastOrder() {
  return {SentenceKind::GGA, SentenceKind::GSA, SentenceKind::GSV, SentenceKind::ZDA, SentenceKind::RMC};
}
std::vector<SentenceKind> ZdaFirstOrder() {
  return {SentenceKind::ZDA, SentenceKind::GGA, SentenceKind::GSA, SentenceKind::GSV, SentenceKind::RMC};
}
std::vector<SentenceKind> ZdaLastOrder() {
  return {SentenceKind::GGA, SentenceKind::GSA, SentenceKind::GSV, SentenceKind::RMC, SentenceKind::ZDA};
}

// m_zdaAddress reads m_talker, so the class has to declare m_talker before it: members are
// initialised in order of declaration. The ZQ choice changes the ZDA address alone.
BurstGenerator::BurstGenerator(const SimOptions& options)
    : m_kinds(options.kinds),
      m_talker(options.talker == Talker::GN ? "GN" : "GP"),
      m_zdaAddress(options.zdaTalkerZQ ? "ZQZDA" : m_talker + "ZDA"),
      m_zdaZone(options.zdaZone),
      m_faults(options.faults),
      m_noFixSeconds(options.noFixSeconds) {}

std::vector<std::string> BurstGenerator::Next(sys_seconds utc) {
  // Counts calls, not the time passed in: with m_noFixSeconds at 3, counts 0 to 2 have no fix and
  // count 3 has one.
  const bool hasFix = m_burstCount >= m_noFixSeconds;
  std::vector<std::string> burst;
  for (const SentenceKind kind : m_kinds) {
    for (const std::vector<std::string>& fields : hasFix ? FieldsOf(kind, utc) : NoFixFieldsOf(kind)) {
      burst.push_back(BuildSentence(fields, NextStyle()));
    }
  }
  // Raised only after the burst is built, because NoFixFieldsOf derives its clock from the count.
  ++m_burstCount;
  return burst;
}

SentenceStyle BurstGenerator::NextStyle() {
  ++m_sentenceCount;
  // The count was raised first and runs on across bursts, so n = 3 hits sentences 3, 6 and 9. Zero
  // or less turns the fault off, and testing that first avoids a division by zero.
  const auto everyNth = [this](int n) { return n > 0 && m_sentenceCount % n == 0; };
  return SentenceStyle{.lowerCase = m_faults.lowerCase,
                       .badChecksum = everyNth(m_faults.badChecksumEvery),
                       .missingStar = everyNth(m_faults.missingStarEvery)};
}

std::vector<std::vector<std::string>> BurstGenerator::FieldsOf(SentenceKind kind, sys_seconds utc) const {
  const year_month_day date{floor<days>(utc)};
  const std::string day = TwoDigits(static_cast<unsigned>(date.day()));
  const std::string month = TwoDigits(static_cast<unsigned>(date.month()));
  const int year = static_cast<int>(date.year());

  switch (kind) {
    case SentenceKind::RMC:
      // RMC carries the date as one field with a two-digit year, so 5 March 2024 is "050324"; ZDA
      // below sends day, month and full year separately.
      return {{m_talker + "RMC", TimeField(utc), "A", kLatitude, "N", kLongitude, "E", "0.0", "0.0",
               day + month + TwoDigits(static_cast<unsigned>(year)), "", "", "A"}};
    case SentenceKind::ZDA:
      return {{m_zdaAddress, TimeField(utc), day, month, std::to_string(year), m_zdaZone}};
    case SentenceKind::GGA:
      return {{m_talker + "GGA", TimeField(utc), kLatitude, "N", kLongitude, "E", "1", "08", "0.9", "45.3", "M", "46.9",
               "M", "", ""}};
    case SentenceKind::GSA:
      // The eight numbers are the first eight rows of kSatellites and agree with the "08" in GGA;
      // four empty fields fill up the twelve slots.
      return {{m_talker + "GSA", "A", "3", "04", "05", "09", "12", "24", "25", "29", "31", "", "", "", "", "1.8", "0.9",
               "1.5"}};
    case SentenceKind::GSV: {
      std::vector<std::vector<std::string>> group;
      for (unsigned part = 0; part < 3; ++part) {
        std::vector<std::string> fields = {m_talker + "GSV", "3", std::to_string(part + 1), "12"};
        // Part 1, for example, takes rows 4 to 7. Three parts of four use up the twelve rows
        // exactly, so the table size, the "3" and the "12" have to change together. An empty
        // signal value still takes its place as a field.
        for (unsigned i = part * 4; i < part * 4 + 4; ++i) {
          fields.insert(fields.end(), std::begin(kSatellites[i]), std::end(kSatellites[i]));
        }
        group.push_back(fields);
      }
      return group;
    }
  }
  return {};
}

// What receivers send from a cold start: nothing they do not know, but a
// clock that runs from the date their firmware starts at.
std::vector<std::vector<std::string>> BurstGenerator::NoFixFieldsOf(SentenceKind kind) const {
  // Ignores the caller's time: a burst count of 5 gives 00:00:05 on that date.
  const sys_seconds sinceStart = sys_days{1999y / August / 22} + seconds(m_burstCount);
  switch (kind) {
    case SentenceKind::RMC:
      return {{m_talker + "RMC", "", "V", "", "", "", "", "", "", "", "", "", "N"}};
    case SentenceKind::ZDA:
      return FieldsOf(kind, sinceStart);
    case SentenceKind::GGA:
      return {{m_talker + "GGA", "", "", "", "", "", "0", "00", "99.99", "", "", "", "", "", ""}};
    case SentenceKind::GSA:
      return {{m_talker + "GSA", "A", "1", "", "", "", "", "", "", "", "", "", "", "", "", "99.99", "99.99", "99.99"}};
    case SentenceKind::GSV:
      // One sentence stands in for the usual three, so m_sentenceCount advances more slowly until
      // there is a fix.
      return {{m_talker + "GSV", "1", "1", "00"}};
  }
  return {};
}

}  // namespace nmeasim
