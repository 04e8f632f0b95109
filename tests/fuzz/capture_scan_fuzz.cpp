// The monitor's analysis of a capture, on any received text: the error share
// is a percentage, the errors never outnumber the recognised sentences, every
// kind listed was seen as a recognised sentence, and the ZDA answer is yes or
// no.
#include "nmea/capture_scan.h"
#include "tests/fuzz/fuzz_checks.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string capture(reinterpret_cast<const char*>(data), size);
  std::set<std::string> kinds;
  const CaptureTally tally = TallyCapture(capture, MonitorPrefixes(), kinds);
  FUZZ_CHECK(tally.recognised >= 0 && tally.checksumErrors >= 0);
  FUZZ_CHECK(tally.checksumErrors <= tally.recognised);
  FUZZ_CHECK(kinds.size() <= static_cast<std::size_t>(tally.recognised));
  for (const std::string& kind : kinds) FUZZ_CHECK(kind.starts_with('$'));
  const int percent = ChecksumErrorPercent(tally);
  FUZZ_CHECK(percent >= 0 && percent <= 100);
  FUZZ_CHECK(tally.checksumErrors != 0 || percent == 0);
  const int zda = IsZdaDetected(FormatKindList(kinds), capture);
  FUZZ_CHECK(zda == 0 || zda == 1);
  return 0;
}
