// How long after the wanted sentence's last byte leaves the receiver the
// window learns of it, in a synchronisation run against the receiver
// simulator sending RMC at each second boundary.
//
// The read rule ends a read when 256 bytes have arrived, or 1 s after the last
// byte: the time up to that moment is imposed by the rule. Whatever follows,
// until the found message is posted, is the program's own: the port's wake-up,
// the search of the chunk and the posting.
//
// Then the error of the clock the window would set on taking the message,
// against this machine's clock, whose second the simulator writes into each
// burst: set to the sentence's time alone, and with the found sentence's age
// added as the clock setter adds it.
//
//   serial_sync_latency [runs]     (default 30 runs at each rate)
#include "bench/receiver_on_time.h"
#include "bench/serial_timed_window.h"
#include "framework/message_box.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"
#include "sim/simulator.h"


#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono;

struct WrittenPiece {
  std::string bytes;
  system_clock::time_point lastByte;
};

// What the receiver wrote, as its observer reports it from the writer thread.
class WireLog {
 public:
  void Add(const std::string& piece, system_clock::time_point lastByte) {
    const std::lock_guard lock(m_mutex);
    m_pieces.push_back({piece, lastByte});
  }

  std::vector<WrittenPiece> Pieces() {
    const std::lock_guard lock(m_mutex);
    return m_pieces;
  }

 private:
  std::mutex m_mutex;
  std::vector<WrittenPiece> m_pieces;
};

struct Run {
  double totalMs = 0;
  double ruleMs = 0;
  double ownUs = 0;
  bool endedByGap = false;
  double sentenceTimeErrorMs = 0;
  double agedTimeErrorMs = 0;
};

// The moment an RMC's time field names, on the day that puts it nearest to
// `near`.
system_clock::time_point RmcTime(const std::string& sentence, system_clock::time_point near) {
  const std::size_t field = sentence.find(',') + 1;
  const auto digits = [&sentence, field](std::size_t at) { return std::stoi(sentence.substr(field + at, 2)); };
  const auto timeOfDay = hours{digits(0)} + minutes{digits(2)} + seconds{digits(4)};
  const auto time = floor<days>(near) + timeOfDay;
  if (time - near > 12h) return time - days{1};
  if (near - time > 12h) return time + days{1};
  return time;
}

// When the read that brought `chunk` ended by the rule: at the chunk's last
// byte when it is full, else 1 s after it. The pieces after the found one
// are walked until the chunk's bytes run out; a byte's time comes from its
// piece's last byte, ten bit times a byte earlier per byte still to come.
std::optional<system_clock::time_point> RuleEnd(const std::vector<WrittenPiece>& pieces, std::size_t found,
                                                std::size_t chunkBytesFromFound, int bytesReceived, int baud) {
  const duration<double> byteTime(10.0 / baud);
  std::size_t remaining = chunkBytesFromFound;
  for (std::size_t j = found; j < pieces.size(); ++j) {
    const std::size_t take = std::min(remaining, pieces[j].bytes.size());
    remaining -= take;
    if (remaining == 0) {
      const auto lastChunkByte =
          pieces[j].lastByte - duration_cast<system_clock::duration>(byteTime * double(pieces[j].bytes.size() - take));
      return bytesReceived < SYNC_CHUNK_SIZE ? lastChunkByte + 1s : lastChunkByte;
    }
  }
  return std::nullopt;
}

std::optional<Run> MeasureOne(nmeasim::Simulator& receiver, WireLog& wire, SerialTimedWindow& window, int baud) {
  const std::string line = "baud=" + std::to_string(baud) + " parity=N data=8 stop=1";
  StartSyncRead("$GPRMC", receiver.DevicePath(), line, &window);
  const auto message = window.Take(30s);
  // The window sets the clock as it takes the message.
  const auto setAt = system_clock::now();
  const milliseconds age = GetFoundSentenceAge();
  const std::string found = GetFoundSentence();
  const std::string chunk = GetReceivedText();
  const int bytesReceived = GetBytesReceived();
  ClosePort();
  if (!message || message->message != WM_PORT_SYNC_FOUND) return std::nullopt;

  // The chunk may end inside a sentence whose end the observer has yet to
  // report: wait for it.
  std::this_thread::sleep_for(400ms);
  const std::vector<WrittenPiece> pieces = wire.Pieces();
  std::size_t index = pieces.size();
  while (index > 0 && pieces[index - 1].bytes != found + "\r\n") --index;
  if (index == 0) return std::nullopt;
  const std::size_t foundIndex = index - 1;
  const std::size_t chunkBytesFromFound = chunk.size() - chunk.find(found);
  const auto ruleEnd = RuleEnd(pieces, foundIndex, chunkBytesFromFound, bytesReceived, baud);
  if (!ruleEnd) return std::nullopt;

  const auto lastByte = pieces[foundIndex].lastByte;
  const auto told = RmcTime(found, setAt);
  return Run{duration<double, std::milli>(message->posted - lastByte).count(),
             duration<double, std::milli>(*ruleEnd - lastByte).count(),
             duration<double, std::micro>(message->posted - *ruleEnd).count(),
             bytesReceived < SYNC_CHUNK_SIZE,
             duration<double, std::milli>(told - setAt).count(),
             duration<double, std::milli>(told + age - setAt).count()};
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(fraction * double(values.size()) + 0.999999);
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// The error farthest from zero, with its sign.
double Worst(const std::vector<double>& errors) {
  return *std::max_element(errors.begin(), errors.end(),
                           [](double a, double b) { return std::abs(a) < std::abs(b); });
}

void Report(int baud, const std::vector<Run>& runs) {
  std::vector<double> total, rule, own, sentenceTime, aged;
  int byGap = 0;
  for (const Run& run : runs) {
    total.push_back(run.totalMs);
    rule.push_back(run.ruleMs);
    own.push_back(run.ownUs);
    byGap += run.endedByGap ? 1 : 0;
    sentenceTime.push_back(run.sentenceTimeErrorMs);
    aged.push_back(run.agedTimeErrorMs);
  }
  std::printf("%6d baud, %zu runs (%d ended by the 1 s gap, %zu by 256 bytes)\n", baud, runs.size(), byGap,
              runs.size() - static_cast<std::size_t>(byGap));
  std::printf("  last byte to found message   median %8.1f ms   95th %8.1f ms\n", Percentile(total, 0.5),
              Percentile(total, 0.95));
  std::printf("  imposed by the read rule     median %8.1f ms   95th %8.1f ms\n", Percentile(rule, 0.5),
              Percentile(rule, 0.95));
  std::printf("  own processing               median %8.1f us   95th %8.1f us\n", Percentile(own, 0.5),
              Percentile(own, 0.95));
  std::printf("  clock set to sentence time   median %8.1f ms   worst %7.1f ms\n", Percentile(sentenceTime, 0.5),
              Worst(sentenceTime));
  std::printf("  ... plus the sentence's age  median %8.1f ms   worst %7.1f ms\n", Percentile(aged, 0.5),
              Worst(aged));
}

}  // namespace

int main(int argc, char** argv) {
  const int runsPerRate = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  SetMessageBoxHook([](const std::string& text, UINT) {
    std::fprintf(stderr, "message box: %s\n", text.c_str());
    return IDOK;
  });

  for (const int baud : {4800, 9600}) {
    WireLog wire;
    nmeasim::SimOptions options;
    options.kinds = {nmeasim::SentenceKind::RMC};
    options.baud = baud;
    options.observer = [&wire](const std::string& piece, system_clock::time_point lastByte) {
      wire.Add(piece, lastByte);
    };
    nmeasim::Simulator receiver(options);
    if (!StartReceiverOnTime(receiver)) {
      std::fprintf(stderr, "no real-time priority for the simulator: its lateness counts as own processing\n");
    }
    SerialTimedWindow window;
    std::vector<Run> runs;
    int failures = 0;
    while (static_cast<int>(runs.size()) < runsPerRate && failures < runsPerRate) {
      if (const auto run = MeasureOne(receiver, wire, window, baud)) {
        runs.push_back(*run);
      } else {
        ++failures;
      }
    }
    if (runs.empty()) {
      std::fprintf(stderr, "%d baud: no run found its sentence\n", baud);
      return 1;
    }
    Report(baud, runs);
  }
  return 0;
}
