// The UTC time of the receiver's time sentences, as a clock value.
//
// Both decoders work on a cut sentence (sentence.h) and never fail: fields
// that are missing or malformed decode to zeros or shifted values, and
// whether the result is a reading the clock accepts is the clock's to judge.
#pragma once

#include "platform/system_clock.h"

#include <string>

// $GPZDA,201530.50,04,07,2007,-05,00*48 (also $ZQZDA, in any letter case)
//
// Writes wYear, wMonth, wDay, wHour, wMinute, wSecond and wMilliseconds, each
// cut to 16 bits; wDayOfWeek stays. The fields are read as blank-separated
// items, so an empty field takes no place and the ones after it move up, and
// reading stops at the first item missing or not a number: the date fields
// after that point become 0, and the zone fields keep what the caller put in.
// The zone minutes take the sign of the zone hours, as NMEA 0183 writes them:
// "-05,30" gives -5 and -30, "-00,30" gives 0 and -30. Milliseconds come from
// the first three digits of the fraction: ".5" is 500, ".05" is 50, ".1239"
// is 123.
void DecodeZda(std::string sentence, SYSTEMTIME& clockValue, int& zoneHours, int& zoneMinutes);

// $GPRMC,123519.25,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*43
//
// Writes wHour, wMinute, wSecond and wMilliseconds from the time field (the
// text between the first two commas, blanks removed), and nothing else: the
// sentence's date is not used.
void DecodeRmc(std::string sentence, SYSTEMTIME& clockValue);

// Gives the time of day in `clockValue` the date, among the PC's UTC date in
// `pcUtc` and the days before and after it, that puts it nearest to `pcUtc`,
// so that a time sent just before midnight and read just after it keeps its
// own day. wDayOfWeek follows the date. A time of day the clock would refuse
// keeps the PC's date. `pcUtc` must be a valid reading.
void ChooseRmcDate(const SYSTEMTIME& pcUtc, SYSTEMTIME& clockValue);
