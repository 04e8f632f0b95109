// The visible form of received bytes in the monitor.
#include "report/visible_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

TEST(VisibleBytes, TextStaysAndEveryOtherByteShowsAsItsHexadecimalValue) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"$GPRMC,,V,,,,,,,,,,N*53\r\n", "$GPRMC,,V,,,,,,,,,,N*53\r\n"},
      {"a\tb\rc\nd ~", "a\tb\rc\nd ~"},
      {"$GP\0RMC"s, "$GP\\x00RMC"},
      {"\0\0"s, "\\x00\\x00"},
      // A UBX frame's sync characters and class, DEL, the last byte.
      {"\xB5\x62\x0A\x04", "\\xB5b\n\\x04"},
      {"\x7F\x80\xFF\x1F", "\\x7F\\x80\\xFF\\x1F"},
      // A backslash received stays one: the form is for the eye only.
      {"\\x00", "\\x00"},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(VisibleBytes(each.bytes), each.shown) << each.shown;
  }
}

}  // namespace
