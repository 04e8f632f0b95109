/*
 * Fits a straight line to the offset the clock would have had without its synchronisations. One
 * pass over the history builds a run of points, starting again at each break, and only the last
 * run is fitted, by least squares about its means.
 */
#include "sync/drift_estimate.h"

#include <cmath>

namespace {

struct Point {
  double seconds;  // since the first of the run
  double offset;   // the clock's offset left alone, in seconds
};

}  // namespace

std::optional<DriftEstimate> EstimateDrift(const std::vector<SyncRecord>& history, std::chrono::seconds minimumSpan,
                                           std::chrono::sys_time<std::chrono::milliseconds> now) {
  using Seconds = std::chrono::duration<double>;
  std::vector<Point> run;
  std::chrono::sys_time<std::chrono::milliseconds> first{};
  std::chrono::sys_time<std::chrono::milliseconds> last{};
  for (const SyncRecord& record : history) {
    if (!record.SetTheClock() || !record.stepMs || record.at < now - kDriftWindow || record.at > now) continue;
    const double step = static_cast<double>(*record.stepMs) / 1000.0;
    if (!run.empty()) {
      // After one hour the limit of 500 ppm allows 1.8 s, so a 2 s step (about 556 ppm) clears the
      // run. Its record then becomes the new zero point and its step is not counted.
      const double since = Seconds(record.at - last).count();
      // Out of order, or too large a step for a clock's drift: start anew.
      if (since <= 0 || std::abs(step) / since * 1e6 > kLargestDriftPpm) run.clear();
    }
    if (run.empty()) {
      first = record.at;
      run.push_back({0, 0});
    } else {
      // A step of -0.5 s a day after the first record gives the point (86400, +0.5): the clock had
      // gained, about 5.8 ppm.
      run.push_back({Seconds(record.at - first).count(), run.back().offset - step});
    }
    last = record.at;
  }
  if (run.size() < 2 || last - first < minimumSpan) return std::nullopt;
  double meanT = 0, meanY = 0;
  for (const Point& p : run) {
    meanT += p.seconds;
    meanY += p.offset;
  }
  meanT /= static_cast<double>(run.size());
  meanY /= static_cast<double>(run.size());
  double sTT = 0, sTY = 0;
  for (const Point& p : run) {
    sTT += (p.seconds - meanT) * (p.seconds - meanT);
    sTY += (p.seconds - meanT) * (p.offset - meanY);
  }
  if (sTT <= 0) return std::nullopt;
  const double rate = sTY / sTT;
  DriftEstimate estimate;
  estimate.ppm = rate * 1e6;
  estimate.secondsPerDay = rate * 86400.0;
  estimate.synchronisations = static_cast<int>(run.size());
  estimate.span = std::chrono::duration_cast<std::chrono::seconds>(last - first);
  return estimate;
}
