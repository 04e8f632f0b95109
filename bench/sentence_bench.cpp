// Throughput of the sentence tools on the sizes the program meets: a
// synchronisation chunk of 256 bytes whose wanted sentence arrives last, and
// one 80-character sentence (the NMEA maximum, CR LF excluded).
#include "nmea/sentence.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

// Whole GSV sentences go in while the RMC still fits, and 'x' fills the rest, so the RMC's LF is
// byte 256. With 70 bytes a GSV and 73 the RMC, two GSV make 140, a third would need 283, and 43
// 'x' are added.
std::string ChunkWithSentenceAtEnd() {
  const std::string rmc = "$GPRMC,123519.00,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*5A\r\n";
  const std::string gsv = "$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74\r\n";
  std::string chunk;
  while (chunk.size() + gsv.size() + rmc.size() <= 256) chunk += gsv;
  chunk.append(256 - chunk.size() - rmc.size(), 'x');
  return chunk + rmc;
}

void BM_FindSentence_256ByteChunk(benchmark::State& state) {
  const std::string chunk = ChunkWithSentenceAtEnd();
  for (auto _ : state) {
    // Keeps the optimiser from dropping a search whose result is unused.
    benchmark::DoNotOptimize(FindSentence("$GPRMC", chunk));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(chunk.size()));
}
BENCHMARK(BM_FindSentence_256ByteChunk);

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
