#include "nmea/relay_pace.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <tuple>
#include <vector>

namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr std::array<int, 9> kStandardBauds = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};
constexpr std::array<std::size_t, 7> kFifoGroups = {1, 4, 8, 14, 16, 32, 56};

// Fewer lines that say anything than this, and nothing can be told apart.
constexpr std::size_t kFewestTellingLines = 6;
// A fit told by this many lines holds for the rest of a run: three bursts
// worth of a receiver that sends six lines a burst.
constexpr std::size_t kSettlingLines = 18;
// Lines later than this on average, whatever the pace, came in clumps.
constexpr milliseconds kClumped{5};
// A FIFO's groups end where its byte count says, so under the right grouping
// every line comes as its group ends, give or take gpsd's own moment (tens
// of microseconds on a busy machine). A grouping that fits only as loosely
// as this is none: a USB adapter's latency timer hands its bytes over at
// its ticks, which a group size can match for a line or two but not for a
// run, and dating by a group that is not there dates bursts early.
constexpr std::chrono::microseconds kTightGroups{500};
// On the port's own speed, each byte as it came, no line can be dated
// before it was sent; lines later than this on average at that speed are
// more than a latency timer's ticks explain.
constexpr milliseconds kLatencyTimerAtMost{12};

// How late the prompt lines came: the mean of the lowest three quarters, so
// that gpsd's own moments of lateness on a busy machine weigh little.
// None at all where the pace finds no burst to judge by.
nanoseconds Lateness(std::vector<nanoseconds> slack) {
  if (slack.empty()) return nanoseconds::max();
  std::sort(slack.begin(), slack.end());
  const std::size_t kept = std::max<std::size_t>(1, slack.size() * 3 / 4);
  nanoseconds sum{0};
  for (std::size_t i = 0; i < kept; ++i) sum += slack[i];
  return sum / static_cast<nanoseconds::rep>(kept);
}

struct Candidate {
  LinePace pace;
  nanoseconds lateness{0};
  // How many lines it judged by.
  std::size_t lines = 0;
};

}  // namespace

LinePace ReportedRelayPace(const std::optional<LineParams>& reported) {
  return {reported ? ByteTime(*reported) : nanoseconds::zero(), true, 1};
}

std::optional<RelayPaceFit> FitRelayedLinePace(const ReceivedStream& stream, const std::optional<LineParams>& reported) {
  const nanoseconds reportedTime = reported ? ByteTime(*reported) : nanoseconds::zero();
  // Only the runs matter here: no sentence is named.
  const std::vector<Frame> none;
  const auto judge = [&](const LinePace& pace) {
    const std::vector<nanoseconds> slack = BurstDating(stream, none, pace).Slack();
    return Candidate{pace, Lateness(slack), slack.size()};
  };
  std::vector<Candidate> candidates;
  LineParams framing = reported.value_or(LineParams{});
  for (const int baud : kStandardBauds) {
    framing.baudRate = baud;
    for (const std::size_t group : kFifoGroups) candidates.push_back(judge({ByteTime(framing), true, group}));
  }
  if (reportedTime > nanoseconds::zero()) {
    for (const std::size_t group : kFifoGroups) candidates.push_back(judge({reportedTime, true, group}));
  }
  const Candidate arrivals = judge({nanoseconds::zero(), true, 1});
  // A pace judged by a few lines may fit them by chance, and a pace that
  // cuts a stream differently sees other lines: each is judged only by as
  // many as tell something, and no line count is held against another.
  std::erase_if(candidates, [](const Candidate& candidate) {
    return candidate.lines < kFewestTellingLines ||
           (candidate.pace.handOverBytes > 1 && candidate.lateness > kTightGroups);
  });
  const bool arrivalsTell = arrivals.lines >= kFewestTellingLines;
  const auto byArrivals = [&]() -> std::optional<RelayPaceFit> {
    if (!arrivalsTell) return std::nullopt;
    return RelayPaceFit{arrivals.pace, arrivals.lines};
  };
  if (candidates.empty()) return byArrivals();

  const auto best = std::min_element(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.lateness < b.lateness;
  });
  if (arrivalsTell && arrivals.lateness < best->lateness) return byArrivals();
  if (best->lateness > kClumped) {
    // Behind a latency timer, a real port's lines come late by up to its
    // tick whatever the speed; dated at the speed gpsd set the port to,
    // each byte as it came, none is early.
    const auto atReportedSpeed = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& candidate) {
      return candidate.pace.handOverBytes == 1 && candidate.pace.byteTime == reportedTime;
    });
    if (reportedTime > nanoseconds::zero() && atReportedSpeed != candidates.end() &&
        atReportedSpeed->lateness <= kLatencyTimerAtMost) {
      return RelayPaceFit{atReportedSpeed->pace, atReportedSpeed->lines};
    }
    // No speed explains the lines yet: with clumps seen, nothing is dated
    // back; otherwise the stream has yet to tell.
    return byArrivals();
  }

  // Of those that fit about as well, the safest: the smallest group, the
  // reported speed, the fastest line, each of which dates a burst later
  // rather than earlier if it is wrong.
  const nanoseconds tolerance = std::max<nanoseconds>(std::chrono::microseconds(250), best->lateness / 5);
  const Candidate* chosen = nullptr;
  for (const Candidate& candidate : candidates) {
    if (candidate.lateness > best->lateness + tolerance) continue;
    const auto rank = [reportedTime](const LinePace& pace) {
      return std::make_tuple(pace.handOverBytes, pace.byteTime != reportedTime, pace.byteTime);
    };
    if (!chosen || rank(candidate.pace) < rank(chosen->pace)) chosen = &candidate;
  }
  return RelayPaceFit{chosen->pace, chosen->lines};
}

LinePace RelayPaceOfRun::Of(const ReceivedStream& stream, const std::optional<LineParams>& reported) {
  if (m_settled) return *m_settled;
  const std::optional<RelayPaceFit> fit = FitRelayedLinePace(stream, reported);
  if (!fit) return ReportedRelayPace(reported);
  if (fit->lines >= kSettlingLines) m_settled = fit->pace;
  return fit->pace;
}
