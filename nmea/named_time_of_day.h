// The one rule for which time of day a sentence names.
//
//   $GPRMC,123519.25,A,...               names 12:35:19.250
//   $gnzda,201530,04,07,2007,-05,00*..   names 20:15:30.000
//   $GPGLL,4916.45,N,12311.12,W,225444.50,A*..   names 22:54:44.500
//
// The decoder, the validity judge, the burst timing and the receiver-delay
// measurement all ask this function, so that a sentence one of them reads as
// naming a time is read the same way by the others. The fraction counts:
// a receiver that sends five bursts a second names 12:35:19.200 in its second.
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

// The time of day that a cut sentence (sentence.h) names, in any letter case
// and of any talker: the time field of an RMC, ZDA, GGA or GNS (the first
// after the kind) or a GLL (the fifth), hhmmss with an optional fraction of
// which the first three digits count. Blanks are dropped from an RMC's field
// (its decoder reads the field without them) and may stand only before and
// after the others' (the ZDA decoder reads blank-separated items). Hours,
// minutes and seconds are not range-checked: 24:00:00 and 23:59:60 are named
// as written, for the validity judge to judge. Nullopt for any other
// sentence, for a field that is not of that form, and for a sentence cut
// short after its time field.
std::optional<NamedTime> NamedTimeOfDay(std::string_view sentence);

// `later` minus `earlier`, both times of day, taken across midnight the short
// way: 00:00:01 is two seconds after 23:59:59. Exactly half a day apart, the
// two are taken as within one day.
std::chrono::nanoseconds TimeOfDayDifference(std::chrono::nanoseconds later, std::chrono::nanoseconds earlier);
