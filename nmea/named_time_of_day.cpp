/*
 * Reads the time field of an RMC or ZDA sentence into hours, minutes, seconds and milliseconds, or
 * refuses it whole. The layout decides how blanks are treated; after that both kinds pass the same
 * check for six digits and an optional fraction. No digit is converted until the whole field has
 * passed.
 */
#include "nmea/named_time_of_day.h"

#include "nmea/time_decode.h"
#include "nmea/time_sentence_kinds.h"

#include <algorithm>
#include <string>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<NamedTime> NamedTimeOfDay(std::string_view sentence) {
  const TimeSentenceLayout layout = LayoutOfTimeSentence(sentence);
  if (layout == TimeSentenceLayout::kNone) return std::nullopt;
  const std::optional<std::string_view> field = SentenceField(sentence, 1);
  // Both kinds have fields after the time: without them, the sentence was cut.
  if (!field || !SentenceField(sentence, 2)) return std::nullopt;
  std::string time(layout == TimeSentenceLayout::kZda ? Trimmed(*field) : *field);
  if (layout == TimeSentenceLayout::kRmc) std::erase_if(time, IsBlank);

  // The length test comes first, since begin() + 6 would run past the end of a shorter string.
  if (time.size() < 6 || !std::all_of(time.begin(), time.begin() + 6, IsDigit)) return std::nullopt;
  const std::string_view fraction = std::string_view(time).substr(6);
  // A point with no digits after it passes and counts as 0 milliseconds.
  if (!fraction.empty() &&
      (fraction.front() != '.' || !std::all_of(fraction.begin() + 1, fraction.end(), IsDigit))) {
    return std::nullopt;
  }
  const auto two = [&time](std::size_t at) { return (time[at] - '0') * 10 + (time[at + 1] - '0'); };
  int milliseconds = 0;
  // ".25" gives 2 * 100 + 5 * 10 = 250; the weight reaches 0 after three digits and ends the loop.
  int weight = 100;
  for (std::size_t at = 1; at < fraction.size() && weight > 0; ++at, weight /= 10) {
    milliseconds += (fraction[at] - '0') * weight;
  }
  return NamedTime{two(0), two(2), two(4), milliseconds};
}
