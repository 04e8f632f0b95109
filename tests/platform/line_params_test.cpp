/*
 * Checks ParseLineParams against two tables, one of texts with the settings they must give and one
 * of texts that must give nothing. Settings that a text leaves out must stay empty rather than
 * take a default, and PrintTo shows those as a dash when a comparison fails. The loops print the
 * text with each failure, which tells the cases apart.
 */
#include "platform/line_params.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

// GoogleTest finds the printer beside the type, in the global namespace.
void PrintTo(const LineParams& params, std::ostream* out) {
  *out << "baud " << (params.baudRate ? std::to_string(*params.baudRate) : "-");
  *out << " parity " << (params.parity ? std::to_string(static_cast<int>(*params.parity)) : "-");
  *out << " data " << (params.dataBits ? std::to_string(*params.dataBits) : "-");
  *out << " stop " << (params.stopBits ? std::to_string(static_cast<int>(*params.stopBits)) : "-");
}

namespace {

struct ParseCase {
  std::string text;
  LineParams expected;
};

TEST(ParseLineParams, ReadsTheWindowsForm) {
  // The later rows pin the finer rules: keys may come in another order or in capitals, blanks may
  // surround them, two leading digits can stand for a rate (96 gives 9600, 11 gives 110), and a
  // repeated key keeps its last value.
  const ParseCase cases[] = {
      {"baud=4800 parity=N data=8 stop=1", {4800, Parity::None, 8, StopBits::One}},
      // every rate the window offers, the two without a termios constant included
      {"baud=7200 parity=N data=8 stop=1", {7200, Parity::None, 8, StopBits::One}},
      {"baud=14400 parity=N data=7 stop=2", {14400, Parity::None, 7, StopBits::Two}},
      {"baud=115200 parity=N data=8 stop=1", {115200, Parity::None, 8, StopBits::One}},
      {"stop=2 data=7 parity=e baud=9600", {9600, Parity::Even, 7, StopBits::Two}},
      {"BAUD=19200 PARITY=O DATA=5 STOP=1.5", {19200, Parity::Odd, 5, StopBits::OneAndHalf}},
      {"parity=M", {std::nullopt, Parity::Mark, std::nullopt, std::nullopt}},
      {"parity=s data=6", {std::nullopt, Parity::Space, 6, std::nullopt}},
      {"  baud=38400\tdata=8  ", {38400, std::nullopt, 8, std::nullopt}},
      {"baud=96", {9600, std::nullopt, std::nullopt, std::nullopt}},
      {"baud=19", {19200, std::nullopt, std::nullopt, std::nullopt}},
      {"baud=11", {110, std::nullopt, std::nullopt, std::nullopt}},
      {"baud=4800 baud=9600", {9600, std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const ParseCase& c : cases) {
    const auto parsed = ParseLineParams(c.text);
    // Has to be an ASSERT: the next line dereferences the result, which is undefined when it is
    // empty.
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.expected) << c.text;
  }
}

TEST(ParseLineParams, RejectsWhatTheFormDoesNotKnow) {
  // One bad part rejects the whole text, even beside valid settings. 4294967296 is 2^32, which
  // would wrap to 0 if cut to 32 bits.
  const std::string cases[] = {
      "baud=4800 parity=Y data=8 stop=1",  // the window offers Y; no parity letter is Y
      "baud=4800 parity=N data=8 stop=1 xon=on",
      "baud=4800 parity=NO",
      "data=4", "data=9", "data=08",
      "stop=3", "stop=1.0", "stop=",
      "baud=", "baud=0", "baud=fast", "baud=-4800", "baud=4294967296",
      "baud4800", "baud=4800,parity=N", "=4800",
      "", "   ",
  };
  for (const std::string& text : cases) {
    EXPECT_FALSE(ParseLineParams(text).has_value()) << text;
  }
}

}  // namespace
