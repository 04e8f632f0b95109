// Throughput of the sentence tools on the sizes the program meets: the
// framing of a synchronisation read's 256 bytes, one 80-character sentence
// (the NMEA maximum, CR LF excluded), and the reader's work after each read
// of a whole synchronisation: dating every burst of 20 reads' 5120 bytes and
// choosing, as it does after its last read.
#include "nmea/build_date.h"
#include "nmea/sentence.h"
#include "nmea/stream_framer.h"
#include "nmea/sync_stream.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::string kRmc = "$GPRMC,123519.00,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*5A\r\n";
const std::string kGsv = "$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74\r\n";

std::string ChunkWithSentenceAtEnd() {
  std::string chunk;
  while (chunk.size() + kGsv.size() + kRmc.size() <= 256) chunk += kGsv;
  chunk.append(256 - chunk.size() - kRmc.size(), 'x');
  return chunk + kRmc;
}

void BM_StreamFramer_256ByteChunk(benchmark::State& state) {
  const std::string chunk = ChunkWithSentenceAtEnd();
  for (auto _ : state) {
    StreamFramer framer;
    framer.Add(chunk);
    benchmark::DoNotOptimize(framer.Take());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(chunk.size()));
}
BENCHMARK(BM_StreamFramer_256ByteChunk);

// Twenty reads of a receiver at 9600 baud whose bursts of 7 sentences come
// each second, handed over a byte at a time.
void BM_SyncStreamChoose_TwentyReads(benchmark::State& state) {
  using namespace std::chrono;
  const SteadyTime listening{};
  std::string bytes;
  std::vector<ArrivedPiece> pieces;
  const nanoseconds byteTime(1'041'667);
  for (int second = 0; bytes.size() < 5120; ++second) {
    SteadyTime at = listening + milliseconds(1000 * second + 100);
    for (int sentence = 0; sentence < 7; ++sentence) {
      for (const char c : sentence == 6 ? kRmc : kGsv) {
        bytes += c;
        at += byteTime;
        pieces.push_back({bytes.size(), at});
      }
    }
  }
  LinePace pace;
  pace.byteTime = byteTime;
  for (auto _ : state) {
    SyncFailure seen;
    SyncStream run("$GPRMC", kBuildDate, listening);
    run.Add(bytes, pieces, seen);
    benchmark::DoNotOptimize(run.Choose(pace, pieces.back().at, false, seen));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_SyncStreamChoose_TwentyReads);

// The body is 76 characters; '$', '*' and two checksum digits bring the sentence to 80.
void BM_IsChecksumValid_80Chars(benchmark::State& state) {
  const std::string body = "GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00,07,08,12,45";
  std::uint8_t sum = 0;
  // The checksum is the XOR of the characters between '$' and '*', so the body is held without
  // either.
  for (const char c : body) sum = static_cast<std::uint8_t>(sum ^ static_cast<std::uint8_t>(c));
  static const char kHex[] = "0123456789ABCDEF";
  const std::string sentence = "$" + body + "*" + kHex[sum >> 4] + kHex[sum & 15];
  for (auto _ : state) {
    benchmark::DoNotOptimize(IsChecksumValid(sentence));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(sentence.size()));
  state.counters["length"] = static_cast<double>(sentence.size());
}
BENCHMARK(BM_IsChecksumValid_80Chars);

}  // namespace
