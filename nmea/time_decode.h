// The UTC time of the receiver's time sentences, as a clock value.
//
// Both decoders work on a cut sentence (sentence.h) and never fail: fields
// that are missing or malformed decode to zeros or shifted values, and
// whether the result is a reading the clock accepts is the clock's to judge.
#pragma once

#include "platform/system_clock.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// $GPZDA,201530.50,04,07,2007,-05,00*48 (also $ZQZDA and $GNZDA, in any
// letter case)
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
// text between the first two commas, blanks removed): the time of day that
// NamedTimeOfDay reads, or for a field of another form its leading digits;
// nothing else: the date is DecodeRmcDate's.
void DecodeRmc(std::string sentence, SYSTEMTIME& clockValue);

// The RMC's date field, the ninth after the kind ("230394" above: ddmmyy),
// into wYear, wMonth and wDay, with the year in the century that puts it
// nearest `buildYear` (FullYear). True when the field is six digits; false,
// writing nothing, when it is empty, missing or anything else. The digits
// need not make a real date: 310294 gives 31 February.
bool DecodeRmcDate(const std::string& sentence, int buildYear, SYSTEMTIME& clockValue);

// The year of a two-digit year `yy` (0 to 99) in the century that puts it
// nearest `buildYear`; of two equally near, the later, since receivers report
// times after the build. With 2026: 99 is 1999, 76 is 2076, 77 is 1977.
int FullYear(int yy, int buildYear);

// For an RMC without a date: gives the time of day in `clockValue` the date,
// among the PC's UTC date in
// `pcUtc` and the days before and after it, that puts it nearest to `pcUtc`,
// so that a time sent just before midnight and read just after it keeps its
// own day. wDayOfWeek follows the date. A time of day the clock would refuse
// keeps the PC's date. `pcUtc` must be a valid reading.
void ChooseRmcDate(const SYSTEMTIME& pcUtc, SYSTEMTIME& clockValue);
