// The line-parameter text ("baud=4800 parity=N data=8 stop=1") on any text:
// whatever it accepts is within the port's settings, and the settings written
// back in the text's own form read as the same settings.
#include "platform/line_params.h"
#include "tests/fuzz/fuzz_checks.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

std::string Text(const LineParams& params) {
  std::string text;
  if (params.baudRate) {
    // A two-digit rate such as 11 would read back as the rate it abbreviates
    // (110); a leading zero keeps it the decimal rate it is.
    const std::string rate = std::to_string(*params.baudRate);
    text += " baud=" + (rate.size() == 2 ? "0" + rate : rate);
  }
  if (params.parity) text += std::string(" parity=") + "NOEMS"[static_cast<int>(*params.parity)];
  if (params.dataBits) text += " data=" + std::to_string(*params.dataBits);
  if (params.stopBits) {
    constexpr const char* kStops[] = {"1", "1.5", "2"};
    text += std::string(" stop=") + kStops[static_cast<int>(*params.stopBits)];
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<LineParams> params = ParseLineParams(std::string(reinterpret_cast<const char*>(data), size));
  if (!params) return 0;
  FUZZ_CHECK(params->baudRate || params->parity || params->dataBits || params->stopBits);
  FUZZ_CHECK(!params->baudRate || *params->baudRate != 0);
  FUZZ_CHECK(!params->dataBits || (*params->dataBits >= 5 && *params->dataBits <= 8));
  FUZZ_CHECK(ParseLineParams(Text(*params)) == params);
  return 0;
}
