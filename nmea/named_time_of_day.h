// The one rule for which second a time sentence names.
//
//   $GPRMC,123519.25,A,...   names 12:35:19.250
//   $gnzda,201530,04,07,2007,-05,00*..   names 20:15:30.000
//
// The decoder, the validity judge, the burst timing and the receiver-delay
// measurement all ask this function, so that a sentence one of them reads as
// naming a second is read the same way by the others.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

struct NamedTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  // As a time since midnight; fields beyond their range carry over.
  std::chrono::milliseconds SinceMidnight() const {
    using namespace std::chrono;
    return hours(hour) + minutes(minute) + seconds(second) + milliseconds(millisecond);
  }
  bool operator==(const NamedTime&) const = default;
};

// The time of day that a cut sentence (sentence.h) of a kind in
// kTimeSentenceKinds names, in any letter case: its first field, hhmmss with
// an optional fraction of which the first three digits count. Blanks are
// dropped from an RMC's field (its decoder reads the field without them) and
// may stand only before and after a ZDA's (its decoder reads blank-separated
// items). Hours, minutes and seconds are not range-checked: 24:00:00 and
// 23:59:60 are named as written, for the validity judge to judge. Nullopt
// for any other kind, for a field that is not of that form, and for a
// sentence cut short after its time field.
std::optional<NamedTime> NamedTimeOfDay(std::string_view sentence);
