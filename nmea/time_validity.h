// Whether a time sentence holds a true time that may reach the clock.
//
// Receivers send time sentences before they know the time: a void RMC
// ($GPRMC,,V,,,,,,,,,,N*53), a ZDA with empty fields, or a default date such as
// 1999-08-22 or 1980-01-06 from a cold start, and dates 1024 weeks early after
// a GPS week-number rollover. Such a sentence is passed over, not set.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

enum class TimeSentenceFault {
  kNone,             // a true time, or a sentence of a kind that carries none
  kCutShort,         // fewer fields than its kind has: damaged on the line or by a booting receiver
  kNoFix,            // RMC status not A, or an empty time (or ZDA date) field
  kBeforeBuildDate,  // the date lies before the floor: no fix yet, or a rollover
  kNoSuchMoment,     // the fields name no real moment: month 0, 30 February, hour 24, year 67562
  kLeapSecond,       // second 60, which the clock cannot hold; the next is a second later
};

// The fewest fields after the kind that each time sentence has: an RMC of
// NMEA 0183 2.0 ends with the magnetic variation's two (later versions add
// the mode and the navigational status); a ZDA ends with the zone's two,
// which may be empty.
inline constexpr std::size_t kRmcFields = 11;
inline constexpr std::size_t kZdaFields = 6;

// Judges one cut sentence (sentence.h) by its type (time_sentence_kinds.h),
// whatever its talker.
// First of all it must have its kind's fields, or it is damaged, whatever
// the fields it still has say. Then:
// - RMC: status A (any letter case), a time field of six digits with an
//   optional fraction, and either an empty date field, which leaves the date to
//   the PC's clock, or a six-digit ddmmyy date whose moment is not before
//   `floor` (two-digit years as FullYear puts them, nearest the floor's year);
// - ZDA: time, day, month and year all present, the time six digits with an
//   optional fraction, day, month and year unsigned numbers (a year of at
//   most four digits), and the moment not before `floor`.
// The moment must be one the clock accepts, but for second 60, a leap second.
// Faults are judged in the order of the enumeration. A kind that is not a time
// sentence has no time to judge: kNone. The checksum is not examined.
TimeSentenceFault JudgeTimeSentence(const std::string& sentence, std::chrono::sys_days floor);

// Of two reasons for passing sentences over, the one to tell the user: the
// strongest evidence of what is wrong with the receiver's time. A date
// before the build (a rollover, a default date) ranks first, then an
// impossible moment, a leap second, no valid time yet, and last a sentence
// cut short, which says least about the receiver; kNone ranks below all.
TimeSentenceFault StrongerFault(TimeSentenceFault a, TimeSentenceFault b);
