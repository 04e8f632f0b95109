// The texts of synchronisation results and their time stamp, and of a port
// that could not be had.
#include "report/result_texts.h"
#include "sync/sync_result.h"

#include <gtest/gtest.h>

#include <chrono>

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(SyncResultTexts, EachResultHasItsStatusAndShowsTheReadingsOnlyWhenTheClockWasSet) {
  // The expected texts use the very type that DescribeSyncResult returns, so a case lists status,
  // time before and time after in that order.
  struct Case {
    int result;
    SyncResultTexts expected;
  };
  // The same two readings go in for each result. Where the clock was not set, both must come out
  // as the word Null, so a user never takes them for a change that was made.
  const std::vector<Case> cases = {
      {SYNC_OK, {"Synchronization OK.", "10:00:00 000", "10:00:05 250"}},
      {SYNC_OK_CHECKSUM_IGNORED, {"Synchro OK. Check sum error ignored.", "10:00:00 000", "10:00:05 250"}},
      {SYNC_CHECKSUM_ERROR, {"Cmd check sum error.", "Null", "Null"}},
      {SYNC_SET_TIME_ERROR, {"System Time set error. Please check user access level.", "Null", "Null"}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.result);
    const SyncResultTexts texts = DescribeSyncResult(each.result, "10:00:00 000", "10:00:05 250");
    EXPECT_EQ(texts.status, each.expected.status);
    EXPECT_EQ(texts.timeBefore, each.expected.timeBefore);
    EXPECT_EQ(texts.timeAfter, each.expected.timeAfter);
  }
  // A number that stands for no result is refused with an exception rather than given some default
  // text, on either side of the range.
  EXPECT_THROW(DescribeSyncResult(4, "", ""), std::invalid_argument);
  EXPECT_THROW(DescribeSyncResult(-1, "", ""), std::invalid_argument);
}

// The port as the user chose it on the first line, the device and the cause,
// when known, on the second.
TEST(PortInitiationFailureText, NamesThePortAndSaysWhyOnALineOfItsOwn) {
  EXPECT_EQ(PortInitiationFailureText("COM2", "/dev/ttyS1: held by another program"),
            "The port COM2 initiation failure!\n/dev/ttyS1: held by another program");
  // With no cause known the line break goes too, so the message does not end in an empty second
  // line.
  EXPECT_EQ(PortInitiationFailureText("COM2", ""), "The port COM2 initiation failure!");
}

TEST(SyncTimeStamp, MonthAbbreviationTwoDigitDayCommaWithoutBlank) {
  struct Case {
    SYSTEMTIME local;
    const char* expected;
  };
  // SYSTEMTIME lists year, month, weekday, day, hour, minute, second and milliseconds, so 2007, 7,
  // 3, 4 is Wednesday, 4 July. Milliseconds are cut off, not rounded: 15:30 with 999 ms stays at
  // second 30. The last case is the first day of 1601, the earliest year accepted here.
  const std::vector<Case> cases = {
      {{2007, 7, 3, 4, 20, 15, 30, 999}, "Jul 04,2007 20:15:30"},
      {{2024, 1, 1, 1, 0, 0, 0, 0}, "Jan 01,2024 00:00:00"},
      {{1999, 12, 5, 31, 23, 59, 59, 0}, "Dec 31,1999 23:59:59"},
      {{2024, 2, 4, 29, 9, 5, 7, 0}, "Feb 29,2024 09:05:07"},
      {{1601, 1, 1, 1, 0, 0, 0, 0}, "Jan 01,1601 00:00:00"},
  };
  for (const Case& each : cases) EXPECT_EQ(FormatSyncTime(each.local), each.expected);

  const std::vector<std::string> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The counter has the type of the month field, as an int variable would be a narrowing
  // conversion inside the braces. The weekday is 0 throughout, which cannot fit the 10th of all
  // twelve months: the stamp does not depend on it.
  for (std::uint16_t month = 1; month <= 12; ++month) {
    EXPECT_EQ(FormatSyncTime({2010, month, 0, 10, 12, 0, 0, 0}), months[month - 1U] + " 10,2010 12:00:00");
  }
}

TEST(SyncTimeStamp, AReadingThatIsNoCalendarTimeIsInvalid) {
  // Each reading breaks one bound: month 13, month 0, 29 February in a common year, hour 24, and a
  // day before 1601. The last is all zeros, as a record that was never filled in.
  const std::vector<SYSTEMTIME> readings = {
      {2024, 13, 0, 1, 0, 0, 0, 0}, {2024, 0, 0, 1, 0, 0, 0, 0},  {2023, 2, 0, 29, 0, 0, 0, 0},
      {2024, 6, 0, 6, 24, 0, 0, 0}, {1600, 12, 0, 31, 0, 0, 0, 0}, {},
  };
  for (const SYSTEMTIME& reading : readings) {
    EXPECT_EQ(FormatSyncTime(reading), "Invalid DateTime") << reading.wYear << "-" << reading.wMonth << "-"
                                                           << reading.wDay << " " << reading.wHour;
  }
}

// The toolkit puts the user's locale into the C library at its start; the
// stamp must not follow it. Needs a French locale on the machine (LOCPATH
// may point at one made with localedef).
TEST(SyncTimeStamp, TheUsersLocaleDoesNotChangeTheMonthNames) {
  // Copied into a string at once, because a later setlocale call may overwrite the text the
  // returned pointer leads to.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  // A null result means that nothing was changed, so the skip has nothing to restore. It also
  // guards the next line, where std::locale would throw for a name the system does not know.
  if (std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr) GTEST_SKIP() << "no fr_FR.UTF-8 locale";
  // Both the C library and the C++ streams are switched, so a stamp made by either way of
  // formatting would show the French month name.
  const std::locale previousGlobal = std::locale::global(std::locale("fr_FR.UTF-8"));
  const std::string stamp = FormatSyncTime({2007, 7, 3, 4, 20, 15, 30, 0});
  // Setting a named global C++ locale also sets the C one, so the C locale is restored last and
  // ends up exactly as it was.
  std::locale::global(previousGlobal);
  std::setlocale(LC_ALL, before.c_str());
  EXPECT_EQ(stamp, "Jul 04,2007 20:15:30");
}

// Every reason a synchronisation read gives for its failure: the status line
// and the command line's line on standard error, when the read ended by
// itself and when the command's own time limit of 30 s ended it.
TEST(SyncFailureTexts, TheStrongestReasonAndWhatCame) {
  using enum TimeSentenceFault;
  // A run that made its twenty reads of 5120 bytes, changed by `change`.
  const auto failure = [](const auto& change) {
    SyncFailure made;
    made.kind = "$GPRMC";
    made.port = "COM3";
    made.reads = 20;
    made.attemptsUsedUp = true;
    made.bytes = 5120;
    made.namedNotOwn = std::chrono::hours(12) + std::chrono::seconds(3);
    made.burstsOwn = std::chrono::hours(12) + std::chrono::seconds(1);
    change(made);
    return made;
  };
  const auto passedOver = [](TimeSentenceFault fault, int count) {
    return [fault, count](SyncFailure& made) {
      made.strongest = fault;
      made.passedOver = count;
    };
  };
  const auto twin = [](const std::string& kind, bool trueTime, auto also) {
    return [kind, trueTime, also](SyncFailure& made) {
      also(made);
      made.twinKind = kind;
      made.twinHasTrueTime = trueTime;
    };
  };
  const auto nothingElse = [](SyncFailure&) {};
  struct Case {
    SyncFailure failure;
    std::string status;
    std::string line;
    std::string timedOutLine;
  };
  const std::string failed = "Synchronization failed. ";
  const std::string noValidTime = "The port COM3 sent 3 $GPRMC sentences in 20 reads, none with a valid time.";
  const std::string noValidTimeWithin = "The port COM3 sent 3 $GPRMC sentences within 30 s, none with a valid time.";
  const Case cases[] = {
      {failure([](SyncFailure& made) { made.bytes = 0; }), failed + "No $GPRMC sentence came in 20 reads.",
       "The port COM3 sent nothing in 20 reads.", "The port COM3 sent nothing within 30 s."},
      // A receiver that fell quiet ends the run before its twenty reads.
      {failure([](SyncFailure& made) {
         made.reads = 7;
         made.attemptsUsedUp = false;
       }), failed + "No $GPRMC sentence came in 7 reads.",
       "The port COM3 sent no $GPRMC sentence in 7 reads.", "The port COM3 sent no $GPRMC sentence within 30 s."},
      {failure([](SyncFailure& made) {
         made.reads = 0;
         made.attemptsUsedUp = false;
         made.bytes = 0;
       }), "Synchronization failed.", "The port COM3 sent nothing in 0 reads.",
       "The port COM3 sent nothing within 30 s."},
      {failure(passedOver(kNoFix, 3)), failed + "The receiver has no valid time yet.", noValidTime,
       noValidTimeWithin},
      {failure(passedOver(kBeforeBuildDate, 1)),
       failed + "The receiver's date lies before this program was built.",
       "The port COM3 sent 1 $GPRMC sentence in 20 reads, none with a valid time.",
       "The port COM3 sent 1 $GPRMC sentence within 30 s, none with a valid time."},
      {failure(passedOver(kNoSuchMoment, 3)), failed + "The receiver sent an impossible date or time.",
       noValidTime, noValidTimeWithin},
      {failure(passedOver(kLeapSecond, 3)), failed + "The receiver sent a leap second.", noValidTime,
       noValidTimeWithin},
      {failure(passedOver(kCutShort, 3)), failed + "The receiver sent time sentences cut short.",
       noValidTime, noValidTimeWithin},
      // Another talker's kind is named where nothing of the kind came, and
      // where the kind came only without a time or cut short beside that
      // talker's true times; not beside a date before the build.
      {failure(twin("$GNRMC", false, nothingElse)), failed + "The receiver sends $GNRMC, not $GPRMC: choose $GNRMC.",
       "The port COM3 sent no $GPRMC sentence in 20 reads but $GNRMC sentences: choose $GNRMC.",
       "The port COM3 sent no $GPRMC sentence within 30 s but $GNRMC sentences: choose $GNRMC."},
      {failure(twin("$INRMC", true, passedOver(kNoFix, 3))),
       failed + "The receiver sends $INRMC, not $GPRMC: choose $INRMC.", noValidTime, noValidTimeWithin},
      {failure(twin("$GARMC", true, passedOver(kCutShort, 3))),
       failed + "The receiver sends $GARMC, not $GPRMC; Meridane does not read $GARMC.", noValidTime,
       noValidTimeWithin},
      {failure(twin("$GNRMC", false, passedOver(kNoFix, 3))), failed + "The receiver has no valid time yet.",
       noValidTime, noValidTimeWithin},
      {failure(twin("$GNRMC", true, passedOver(kBeforeBuildDate, 3))),
       failed + "The receiver's date lies before this program was built.", noValidTime, noValidTimeWithin},
      // True times that name another second than their burst.
      {failure([&passedOver](SyncFailure& made) {
         passedOver(kNoFix, 3)(made);
         made.notBurstsOwn = 4;
       }),
       failed + "The receiver's $GPRMC names 12:00:03 in a burst of 12:00:01: it does not name the second its "
                "burst was sent in; choose another time sentence.",
       noValidTime, noValidTimeWithin},
      {failure([](SyncFailure& made) { made.notBurstsOwn = 4; }),
       failed + "The receiver's $GPRMC names 12:00:03 in a burst of 12:00:01: it does not name the second its "
                "burst was sent in; choose another time sentence.",
       "The port COM3 sent 4 $GPRMC sentences in 20 reads, none naming its burst's own second.",
       "The port COM3 sent 4 $GPRMC sentences within 30 s, none naming its burst's own second."},
      // True times that had all waited in a buffer before they came.
      {failure([](SyncFailure& made) { made.waited = 23; }),
       failed + "The port COM3 handed over 23 $GPRMC sentences at once that had waited in a buffer (a relay or an "
                "adapter that kept them while nothing read the port): when they were sent is not known.",
       "The port COM3 sent 23 $GPRMC sentences in 20 reads, all of them kept in a buffer before they came.",
       "The port COM3 sent 23 $GPRMC sentences within 30 s, all of them kept in a buffer before they came."},
      // An unplugged receiver outranks everything it sent before.
      {failure([&twin, &passedOver](SyncFailure& made) {
         twin("$GNRMC", true, passedOver(kNoFix, 3))(made);
         made.portFailed = true;
       }),
       failed + "The port COM3 failed during the read.", "The port COM3 failed during the read.",
       "The port COM3 failed during the read."},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(SyncFailedText(each.failure), each.status);
    EXPECT_EQ(SyncFailureLine(each.failure, 0), each.line) << each.status;
    EXPECT_EQ(SyncFailureLine(each.failure, 30), each.timedOutLine) << each.status;
  }
}

// What a synchronisation still reading has seen, and the reason once it is
// known: never before a true time has come that can still be dated.
TEST(SyncProgressTexts, WhatCameSoFarAndTheReasonOnceItIsKnown) {
  const auto seen = [](auto change) {
    SyncFailure made;
    made.kind = "$GPRMC";
    made.port = "COM3";
    made.bytes = 700;
    change(made);
    return made;
  };
  const std::string reading = "Reading COM3: ";
  const struct {
    SyncFailure seen;
    std::string text;
  } cases[] = {
      {seen([](SyncFailure& made) { made.bytes = 0; }), reading + "nothing has come yet."},
      {seen([](SyncFailure&) {}), reading + "700 bytes, no $GPRMC yet."},
      {seen([](SyncFailure& made) {
         made.twinKind = "$GNRMC";
         made.twinHasTrueTime = true;
       }),
       reading + "700 bytes, no $GPRMC yet. The receiver sends $GNRMC, not $GPRMC: choose $GNRMC."},
      {seen([](SyncFailure& made) {
         made.strongest = TimeSentenceFault::kNoFix;
         made.passedOver = 12;
       }),
       reading + "12 $GPRMC, none with a valid time yet. The receiver has no valid time yet."},
      {seen([](SyncFailure& made) {
         made.strongest = TimeSentenceFault::kNoFix;
         made.passedOver = 2;
         made.trueTimes = 2;
       }),
       reading + "4 $GPRMC, 2 with a valid time; comparing their bursts."},
      {seen([](SyncFailure& made) {
         made.trueTimes = 5;
         made.waited = 5;
       }),
       reading + "5 $GPRMC, 5 with a valid time that cannot set the clock. The port COM3 handed over 5 $GPRMC "
                 "sentences at once that had waited in a buffer (a relay or an adapter that kept them while nothing "
                 "read the port): when they were sent is not known."},
  };
  for (const auto& each : cases) EXPECT_EQ(SyncProgressText(each.seen), each.text);
}

}  // namespace
