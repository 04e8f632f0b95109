/*
 * Reads the time of day out of a sentence and subtracts such times across midnight. NamedTimeOfDay
 * has TimeFieldOf choose the field and its blank rule from the sentence's type, then checks the
 * field's form before converting digits; a failed step gives nullopt. TimeOfDayDifference works on
 * plain durations since midnight.
 */
#include "nmea/named_time_of_day.h"

#include "nmea/ascii_upper.h"
#include "nmea/sentence.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

struct TimeField {
  std::size_t index = 0;
  bool blanksDropped = false;
};

// Where the sentence keeps its time: "$xxRMC" and the like, any talker.
std::optional<TimeField> TimeFieldOf(std::string_view sentence) {
  // The length is tested first so that index 6 can be read: '$', two talker characters, three of
  // type, then the comma.
  if (sentence.size() < 7 || sentence[0] != '$' || sentence[6] != ',') return std::nullopt;
  const std::string type = ToUpperAscii(std::string(sentence.substr(3, 3)));
  if (type == "RMC") return TimeField{1, true};
  if (type == "ZDA" || type == "GGA" || type == "GNS") return TimeField{1, false};
  if (type == "GLL") return TimeField{5, false};
  return std::nullopt;
}

}  // namespace

std::optional<NamedTime> NamedTimeOfDay(std::string_view sentence) {
  const std::optional<TimeField> where = TimeFieldOf(sentence);
  if (!where) return std::nullopt;
  const std::optional<std::string_view> field = SentenceField(sentence, where->index);
  // Every kind has fields after its time: without them, the sentence was cut.
  if (!field || !SentenceField(sentence, where->index + 1)) return std::nullopt;
  std::string time(where->blanksDropped ? *field : Trimmed(*field));
  if (where->blanksDropped) std::erase_if(time, IsBlank);

  // The size test must come first, since begin() + 6 and the digit pairs read below rely on six
  // characters being there.
  if (time.size() < 6 || !std::all_of(time.begin(), time.begin() + 6, IsDigit)) return std::nullopt;
  const std::string_view fraction = std::string_view(time).substr(6);
  if (!fraction.empty() &&
      (fraction.front() != '.' || !std::all_of(fraction.begin() + 1, fraction.end(), IsDigit))) {
    return std::nullopt;
  }
  const auto two = [&time](std::size_t at) { return (time[at] - '0') * 10 + (time[at + 1] - '0'); };
  int milliseconds = 0;
  int weight = 100;
  // The weight falls 100, 10, 1, then 0, which ends the loop: ".2567" gives 200 + 50 + 6 = 256,
  // cut rather than rounded, and ".5" gives 500.
  for (std::size_t at = 1; at < fraction.size() && weight > 0; ++at, weight /= 10) {
    milliseconds += (fraction[at] - '0') * weight;
  }
  return NamedTime{two(0), two(2), two(4), milliseconds};
}

std::chrono::nanoseconds TimeOfDayDifference(std::chrono::nanoseconds later, std::chrono::nanoseconds earlier) {
  using std::chrono::nanoseconds;
  constexpr nanoseconds kDay = std::chrono::days(1);
  // The remainder keeps its sign and stays within a day either way, so one correction suffices: 1
  // s minus 86399 s is -86398 s, and adding 86400 s gives 2 s.
  nanoseconds difference = (later - earlier) % kDay;
  if (difference > kDay / 2) difference -= kDay;
  if (difference < -kDay / 2) difference += kDay;
  return difference;
}
