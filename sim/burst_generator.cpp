/*
 * Makes up the sentences a simulated receiver sends, one burst after another. Next() puts the
 * optional binary, AIS and text openings first, then takes the field lists of each configured
 * kind, from FieldsOf() with a fix and from NoFixFieldsOf() without one, and frames each list
 * through BuildSentence(). Whether there is a fix depends on how many bursts came before, not on
 * the time passed in, so the number of calls matters. A second counter, over sentences, picks
 * those that carry a fault.
 */
#include "sim/burst_generator.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace nmeasim {

using namespace std::chrono;

namespace {

// One fixed position, a stationary receiver with eight satellites in use.
const char* const kLatitude = "5232.1040";
const char* const kLongitude = "01324.4560";

// The remainder keeps the result to two digits, so a year can be passed whole: 2007 gives "07".
std::string TwoDigits(unsigned value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02u", value % 100);
  return text;
}

// hhmmss.cc, to the hundredth a receiver at 10 Hz needs.
std::string TimeField(sys_time<milliseconds> utc) {
  // Taking off the whole days leaves the time since midnight. Hundredths are cut, not rounded: 789
  // ms gives "78", so the field never runs ahead of the time it reports.
  const hh_mm_ss clock{utc - floor<days>(utc)};
  return TwoDigits(static_cast<unsigned>(clock.hours().count())) +
         TwoDigits(static_cast<unsigned>(clock.minutes().count())) +
         TwoDigits(static_cast<unsigned>(clock.seconds().count())) + "." +
         TwoDigits(static_cast<unsigned>(clock.subseconds().count() / 10));
}

std::string TalkerName(Talker talker) {
  switch (talker) {
    case Talker::GP: return "GP";
    case Talker::GN: return "GN";
    case Talker::IN: return "IN";
  }
  return "GP";
}

// A u-blox NAV-PVT frame of 100 bytes: its payload of 92, a third of them
// NUL, as a receiver's are.
std::string UbxNavPvt(unsigned burst) {
  std::string payload;
  // The burst number shifts the bytes that are not forced to NUL, so successive frames differ; in
  // burst 0, byte 1 is 37.
  for (unsigned i = 0; i < 92; ++i) payload += static_cast<char>(i % 3 == 0 ? 0 : (i * 37 + burst) % 251);
  return UbxFrame(0x01, 0x07, payload);
}

// An AIS unit's own position, class B: armoured six-bit text.
std::string AisOwnPosition() {
  // Framed here because BuildSentence() starts with '$' where this needs '!'. The checksum covers
  // what stands between '!' and '*'.
  const std::string body = "AIVDO,1,1,,,B3P<iP000Fs<8@mMRCA5?wP0000,0";
  char digits[4];
  std::snprintf(digits, sizeof digits, "%02X", NmeaChecksum(body));
  return "!" + body + "*" + digits + "\r\n";
}

// "$GPTXT,01,01,02,xxx...*hh\r\n" of `length` bytes, or the shortest one.
std::string TextSentence(const std::string& talker, int length) {
  const std::string head = talker + "TXT,01,01,02,";
  // The 6 are '$', '*', two checksum digits, CR and LF. With talker "GP" the head has 15
  // characters, so a length of 100 leaves 79 to fill; below 21 the room would be negative and is
  // raised to 0, which gives 21 bytes.
  const int room = length - static_cast<int>(head.size()) - 6;
  return BuildSentence({talker + "TXT", "01", "01", "02", std::string(static_cast<std::size_t>(std::max(room, 0)), 'x')});
}

// Twelve satellites in view: number, elevation, azimuth, signal to noise.
const char* const kSatellites[12][4] = {
    {"04", "62", "283", "44"}, {"05", "37", "058", "41"}, {"09", "24", "134", "38"}, {"12", "71", "201", "46"},
    {"24", "15", "315", "33"}, {"25", "48", "097", "42"}, {"29", "29", "247", "39"}, {"31", "11", "021", "31"},
    {"02", "05", "170", ""},   {"14", "03", "340", ""},   {"17", "08", "112", "22"}, {"20", "02", "264", ""},
};

}  // namespace

// The four orders hold the same five kinds; only RMC and ZDA change places around GGA, GSA and
// GSV.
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

// m_zdaAddress is built from m_talker, which works because the class declares m_talker first:
// members are initialised in the order of their declaration.
BurstGenerator::BurstGenerator(const SimOptions& options)
    : m_kinds(options.kinds),
      m_talker(TalkerName(options.talker)),
      m_zdaAddress(options.zdaTalkerZQ ? "ZQZDA" : m_talker + "ZDA"),
      m_zdaZone(options.zdaZone),
      m_faults(options.faults),
      m_noFixSeconds(options.noFixSeconds),
      m_fixLostAfter(options.fixLostAfterBursts),
      m_opening(options.opening),
      m_textBytes(options.textBytes) {}

std::vector<std::string> BurstGenerator::Next(sys_time<milliseconds> utc) {
  // With 3 bursts without a fix and a loss after 5, bursts 0 to 2 have none, 3 to 7 have one, and
  // from 8 on it is gone for good. A loss after 0 means that the fix stays.
  const bool hasFix =
      m_burstCount >= m_noFixSeconds && (m_fixLostAfter == 0 || m_burstCount < m_noFixSeconds + m_fixLostAfter);
  std::vector<std::string> burst;
  // The opening and text sentences bypass NextStyle(), so no fault touches them and they do not
  // move the fault counter.
  if (m_opening == Opening::Ubx) burst.push_back(UbxNavPvt(static_cast<unsigned>(m_burstCount)));
  if (m_opening == Opening::AisOwnPosition) burst.push_back(AisOwnPosition());
  if (m_textBytes > 0) burst.push_back(TextSentence(m_talker, m_textBytes));
  for (const SentenceKind kind : m_kinds) {
    for (const std::vector<std::string>& fields : hasFix ? FieldsOf(kind, utc) : NoFixFieldsOf(kind)) {
      burst.push_back(BuildSentence(fields, NextStyle()));
    }
  }
  // Raised only after the sentences are made, because the no-fix clock reads it too: the first
  // burst is number 0.
  ++m_burstCount;
  return burst;
}

SentenceStyle BurstGenerator::NextStyle() {
  // Counting before the test makes n = 3 hit sentences 3, 6 and 9. The two faults can meet in one
  // sentence: with 2 and 3, in every sixth.
  ++m_sentenceCount;
  const auto everyNth = [this](int n) { return n > 0 && m_sentenceCount % n == 0; };
  return SentenceStyle{.lowerCase = m_faults.lowerCase,
                       .badChecksum = everyNth(m_faults.badChecksumEvery),
                       .missingStar = everyNth(m_faults.missingStarEvery)};
}

std::vector<std::vector<std::string>> BurstGenerator::FieldsOf(SentenceKind kind, sys_time<milliseconds> utc) const {
  const year_month_day date{floor<days>(utc)};
  const std::string day = TwoDigits(static_cast<unsigned>(date.day()));
  const std::string month = TwoDigits(static_cast<unsigned>(date.month()));
  // RMC carries the last two digits of the year, ZDA all of it: 14 July 2007 is "140707" in the
  // one and 14, 07, 2007 in the other.
  const int year = static_cast<int>(date.year());

  switch (kind) {
    case SentenceKind::RMC:
      return {{m_talker + "RMC", TimeField(utc), "A", kLatitude, "N", kLongitude, "E", "0.0", "0.0",
               day + month + TwoDigits(static_cast<unsigned>(year)), "", "", "A"}};
    case SentenceKind::ZDA:
      return {{m_zdaAddress, TimeField(utc), day, month, std::to_string(year), m_zdaZone}};
    case SentenceKind::GGA:
      return {{m_talker + "GGA", TimeField(utc), kLatitude, "N", kLongitude, "E", "1", "08", "0.9", "45.3", "M", "46.9",
               "M", "", ""}};
    case SentenceKind::GSA:
      // These are the first eight rows of kSatellites, and their number must agree with the "08"
      // in GGA; four empty fields fill up the twelve places.
      return {{m_talker + "GSA", "A", "3", "04", "05", "09", "12", "24", "25", "29", "31", "", "", "", "", "1.8", "0.9",
               "1.5"}};
    case SentenceKind::GSV: {
      std::vector<std::vector<std::string>> group;
      for (unsigned part = 0; part < 3; ++part) {
        std::vector<std::string> fields = {m_talker + "GSV", "3", std::to_string(part + 1), "12"};
        // Four satellites to a sentence: part 1 takes rows 4 to 7. The "3" and "12" above are tied
        // to the size of the table.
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
  // One second per burst, whatever utc says: burst 5 reports 00:00:05. After a lost fix the count
  // goes on from where it stands.
  const sys_time<milliseconds> sinceStart = sys_days{1999y / August / 22} + seconds(m_burstCount);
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
      return {{m_talker + "GSV", "1", "1", "00"}};
  }
  return {};
}

}  // namespace nmeasim
