/*
 * Turns synchronization records into text and plot points: counts, drift, steps by hour and day,
 * and the wording of a single result. HistoryText builds the whole report from the caller's own
 * history and, where there is one, the boot task's, each with its own section and step tables. The
 * tables and the counts both come from Buckets, which groups records by age before `now`. Nothing
 * here reads the clock or keeps state: the caller passes `now`, and the records are expected
 * oldest first.
 */
#include "report/history_report.h"

#include "report/result_texts.h"
#include "sync/sync_result.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

using std::chrono::days;
using std::chrono::hours;

std::string Fixed(double value, int decimals, bool sign) {
  char text[64];
  std::snprintf(text, sizeof text, sign ? "%+.*f" : "%.*f", decimals, value);
  return text;
}

// Zero counts as a forward step, "+0"; to_string writes the minus itself.
std::string Signed(long long value) { return (value < 0 ? "" : "+") + std::to_string(value); }

// The time is left out only for a date without seconds: (true, true) gives "2024-05-03 07:08:09",
// (true, false) "2024-05-03" and (false, false) "07:08".
std::string UtcText(HistoryTime at, bool withDate, bool withSeconds) {
  const auto day = std::chrono::floor<days>(at);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{std::chrono::floor<std::chrono::seconds>(at - day)};
  char text[40];
  if (withDate) {
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  } else {
    text[0] = '\0';
  }
  std::string out = text;
  if (withSeconds || !withDate) {
    std::snprintf(text, sizeof text, withSeconds ? "%02d:%02d:%02d" : "%02d:%02d",
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    out += (out.empty() ? "" : " ") + std::string(text);
  }
  return out;
}

struct Tally {
  int synchronisations = 0;
  int failed = 0;
  // `least` and `most` are set together or not at all, so testing `least` is enough. They stay
  // empty when no record that set the clock has a known step.
  std::optional<long long> least;
  std::optional<long long> most;
};

// Gives, for example, "3 syncs, 1 failed, steps -12 to +40 ms", or "1 sync, step +5 ms" where both
// ends are equal.
std::string TallyText(const Tally& tally) {
  std::string text = std::to_string(tally.synchronisations) + (tally.synchronisations == 1 ? " sync" : " syncs");
  if (tally.failed > 0) text += ", " + std::to_string(tally.failed) + " failed";
  if (tally.least) {
    text += *tally.least == *tally.most ? ", step " + Signed(*tally.least) + " ms"
                                        : ", steps " + Signed(*tally.least) + " to " + Signed(*tally.most) + " ms";
  }
  return text;
}

// The history's lines of the last `count` buckets of `bucket` before `now`,
// by the bucket each began in.
std::map<HistoryTime, Tally> Buckets(const std::vector<SyncRecord>& history, HistoryTime now, hours bucket,
                                     int count) {
  std::map<HistoryTime, Tally> buckets;
  const HistoryTime from = now - bucket * count;
  for (const SyncRecord& record : history) {
    // A record exactly as old as the whole window is left out; one made at `now` is in.
    if (record.at <= from || record.at > now) continue;
    // Buckets are counted from `from`, not from the full hour; the division drops the fraction.
    // With hourly buckets at 14:30, a record of 13:50 falls in the one that began at 13:30, and
    // its key is rounded down to 13:00. Buckets without records get no entry.
    const HistoryTime start =
        from + std::chrono::floor<std::chrono::milliseconds>((record.at - from) / bucket * bucket);
    Tally& tally = buckets[std::chrono::floor<hours>(start)];
    ++tally.synchronisations;
    // Tested before the step, so a step that was measured but not applied stays out of the range.
    if (!record.SetTheClock()) {
      ++tally.failed;
      continue;
    }
    if (!record.stepMs) continue;
    tally.least = std::min(tally.least.value_or(*record.stepMs), *record.stepMs);
    tally.most = std::max(tally.most.value_or(*record.stepMs), *record.stepMs);
  }
  return buckets;
}

}  // namespace

std::string DriftText(const std::optional<DriftEstimate>& drift, std::chrono::seconds minimumSpan) {
  if (!drift) {
    // Whole minutes, but never 0: a minimum of 1800 s reads "30 min", one of 20 s "1 min".
    return "not known yet: it needs two synchronizations that set the clock, " +
           std::to_string(std::max<long long>(1, minimumSpan.count() / 60)) + " min or more apart";
  }
  const double spanDays = static_cast<double>(drift->span.count()) / 86400.0;
  const std::string over = spanDays >= 1 ? Fixed(spanDays, 1, false) + " days"
                                         : Fixed(spanDays * 24, 1, false) + " hours";
  // "loses" or "gains" carries the direction, so the seconds are written without a sign.
  return Fixed(drift->ppm, 1, true) + " ppm: the clock " + (drift->secondsPerDay < 0 ? "loses " : "gains ") +
         Fixed(std::abs(drift->secondsPerDay), 2, false) + " s a day (from " + std::to_string(drift->synchronisations) +
         " synchronizations over " + over + ")";
}

// Places each applied step on a 0 to 1 axis, with `now` at 1: over 24 hours, a step made 6 hours
// ago lies at 0.75. `span` is the divisor and must be above zero.
std::vector<PlottedStep> StepsWithin(const std::vector<SyncRecord>& history, HistoryTime now,
                                     std::chrono::seconds span) {
  std::vector<PlottedStep> steps;
  const HistoryTime from = now - span;
  for (const SyncRecord& record : history) {
    if (!record.SetTheClock() || !record.stepMs || record.at < from || record.at > now) continue;
    const double where = std::chrono::duration<double>(record.at - from) / std::chrono::duration<double>(span);
    steps.push_back({where, static_cast<double>(*record.stepMs)});
  }
  return steps;
}

std::string HistoryCountsText(const std::vector<SyncRecord>& history, HistoryTime now) {
  Tally day, week;
  for (const auto& [start, tally] : Buckets(history, now, hours(24), 1)) day = tally;
  // The week is the sum of its daily buckets; the step ranges are not carried over, as the
  // sentence gives counts only.
  for (const auto& [start, tally] : Buckets(history, now, hours(24), 7)) {
    week.synchronisations += tally.synchronisations;
    week.failed += tally.failed;
  }
  return "Last day: " + std::to_string(day.synchronisations) + " synchronizations, " + std::to_string(day.failed) +
         " failed. Last week: " + std::to_string(week.synchronisations) + ", " + std::to_string(week.failed) +
         " failed.";
}

// The smallest of 1, 2, 5, 10, 20, 50 and so on that holds the largest step in either direction:
// -37 gives 50, 120 gives 200. Starting at 1 keeps the range above zero when there are no steps or
// all are 0.
double StepRange(const std::vector<PlottedStep>& steps) {
  double largest = 1;
  for (const PlottedStep& step : steps) largest = std::max(largest, std::abs(step.stepMs));
  for (double scale = 1;; scale *= 10) {
    for (const double nice : {1.0, 2.0, 5.0}) {
      if (nice * scale >= largest) return nice * scale;
    }
  }
}

namespace {

// Where a history is, how many it holds and its last line.
std::string SectionText(const std::string& label, const HistorySource& source, HistoryTime now) {
  std::string text = label + (source.path.empty() ? std::string("(no state folder)") : source.path) + "\n";
  if (source.records.empty()) return text + "Synchronizations: none yet\n";
  text += "Synchronizations: " + HistoryCountsText(source.records, now) + "\n";
  // Taken from the end without comparing times, so the records must be in order; the empty case
  // has returned above.
  const SyncRecord& last = source.records.back();
  text += "Last:             " + UtcText(last.at, true, true) + " UTC, " + last.result + ", " + last.sentence +
          " on " + last.port;
  if (last.stepMs) {
    text += (last.SetTheClock() ? ", clock set by " : ", would have moved by ") + Signed(*last.stepMs) + " ms";
  }
  if (last.mayBeLateMs) text += ", may be late by up to " + std::to_string(*last.mayBeLateMs) + " ms";
  return text + "\n";
}

// An empty history gives no headings at all; one with only old records gives headings without
// lines.
std::string StepsText(const std::vector<SyncRecord>& history, HistoryTime now) {
  if (history.empty()) return {};
  std::string text = "Steps over the last day, by hour (UTC):\n";
  for (const auto& [start, tally] : Buckets(history, now, hours(1), 24)) {
    text += "  " + UtcText(start, false, false) + "             " + TallyText(tally) + "\n";
  }
  // The days run from the present time of day, not from midnight, so the heading names it: at
  // 14:30, a record of 09:00 today is listed under yesterday's date.
  text += "Steps over the last week, by day (UTC, from " + UtcText(now, false, false) + "):\n";
  for (const auto& [start, tally] : Buckets(history, now, hours(24), 7)) {
    text += "  " + UtcText(start, true, false) + "        " + TallyText(tally) + "\n";
  }
  return text;
}

}  // namespace

std::string HistoryText(const HistorySource& own, const std::optional<HistorySource>& bootTask, HistoryTime now,
                        std::chrono::seconds minimumSpan) {
  std::string text = SectionText("History:          ", own, now);
  // Drift is worked out over both histories together, as the boot task sets the clock too; the
  // step tables stay separate.
  const std::vector<SyncRecord> all = bootTask ? MergedHistory(own.records, bootTask->records) : own.records;
  if (!all.empty()) {
    text += "Drift:            " + DriftText(EstimateDrift(all, minimumSpan, now), minimumSpan) + "\n";
  }
  text += StepsText(own.records, now);
  if (bootTask) text += SectionText("Boot task:        ", *bootTask, now) + StepsText(bootTask->records, now);
  return text;
}

// Translates the word stored in the history back to the result code and takes the status wording
// from there, so the history and a live result read alike. A port error needs the record's port as
// well.
std::string HistoryResultStatus(const SyncRecord& record) {
  const auto status = [](int result) { return DescribeSyncResult(result, "", "").status; };
  if (record.result == kHistoryOk) return status(SYNC_OK);
  if (record.result == kHistoryChecksumIgnored) return status(SYNC_OK_CHECKSUM_IGNORED);
  if (record.result == kHistoryChecksumError) return status(SYNC_CHECKSUM_ERROR);
  if (record.result == kHistorySetTimeError) return status(SYNC_SET_TIME_ERROR);
  if (record.result == kHistoryPortError) return PortInitiationFailureText(record.port, "");
  if (record.result == kHistoryFailed) return kSyncFailedText;
  // A word of a later version's, as it is written.
  return record.result;
}

std::string BootTaskResultText(const SyncRecord& last, const SYSTEMTIME& madeAt, const SYSTEMTIME& today) {
  char time[24];
  std::snprintf(time, sizeof time, "%02u:%02u:%02u", static_cast<unsigned>(madeAt.wHour),
                static_cast<unsigned>(madeAt.wMinute), static_cast<unsigned>(madeAt.wSecond));
  // All three fields must match, or the same day of another month would pass for today. `madeAt`
  // and `today` must be in the same time zone for this to hold.
  const bool sameDay =
      madeAt.wYear == today.wYear && madeAt.wMonth == today.wMonth && madeAt.wDay == today.wDay;
  std::string text = "The boot task sets the clock: " + HistoryResultStatus(last) + " " +
                     (sameDay ? std::string(time) : FormatSyncTime(madeAt));
  if (last.SetTheClock() && last.stepMs) text += ", clock set by " + Signed(*last.stepMs) + " ms";
  return text + ".";
}
