/*
 * Follows a gpsd receiver from its name to its bytes. A name is parsed into host, port and device,
 * and can be written back in a form that parses to the same address. The watch request then names
 * the device to gpsd, whose answer mixes its own JSON lines with the receiver's sentences.
 * GpsdNmeaFilter parts the two and remembers the line settings it meets on the way; the helpers
 * for single lines are also tried directly.
 */
#include "platform/gpsd_address.h"
#include "platform/gpsd_stream.h"
#include "platform/port_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

struct AddressCase {
  std::string name;
  // No value means that the name must be refused.
  std::optional<std::string> hostPort;  // FormatHostPort of the address
  std::string device;
};

TEST(ParseGpsdAddress, TakesTheNameFormsAndRefusesEverythingMalformed) {
  // A missing host becomes localhost and a missing port 2947, but a port that is begun must be
  // good: 1 to 65535, with no sign or leading zero, and not empty after the colon. Brackets are
  // for IPv6 addresses alone, so [host] fails. A slash must have a device path behind it, and the
  // scheme counts only in lower case.
  const AddressCase cases[] = {
      {"gpsd://", "localhost:2947", ""},
      {"gpsd://127.0.0.1:2947", "127.0.0.1:2947", ""},
      {"gpsd://pi.local", "pi.local:2947", ""},
      {"gpsd://gps-1.example.org:65535", "gps-1.example.org:65535", ""},
      {"gpsd://[::1]:4000", "[::1]:4000", ""},
      {"gpsd://[fe80::1]", "[fe80::1]:2947", ""},
      {"gpsd://localhost:2947/dev/ttyUSB0", "localhost:2947", "/dev/ttyUSB0"},
      {"gpsd:///dev/serial/by-id/usb-u-blox_GNSS-if00", "localhost:2947", "/dev/serial/by-id/usb-u-blox_GNSS-if00"},
      {"gpsd://localhost:0", std::nullopt, ""},
      {"gpsd://localhost:65536", std::nullopt, ""},
      {"gpsd://localhost:02947", std::nullopt, ""},
      {"gpsd://localhost:+2947", std::nullopt, ""},
      {"gpsd://localhost:", std::nullopt, ""},
      {"gpsd://:2947", std::nullopt, ""},
      {"gpsd://local host", std::nullopt, ""},
      {"gpsd://-host", std::nullopt, ""},
      {"gpsd://host.", std::nullopt, ""},
      {"gpsd://a..b", std::nullopt, ""},
      {"gpsd://user@host", std::nullopt, ""},
      {"gpsd://host;rm -rf", std::nullopt, ""},
      {"gpsd://[::1", std::nullopt, ""},
      {"gpsd://[::1]x", std::nullopt, ""},
      {"gpsd://[host]", std::nullopt, ""},
      {"gpsd://localhost/", std::nullopt, ""},
      {"gpsd://localhost/dev/tty\"USB0", std::nullopt, ""},
      {"gpsd://localhost/dev/tty\\USB0", std::nullopt, ""},
      {"gpsd://localhost/dev/tty USB0", std::nullopt, ""},
      {"gpsd://localhost/dev/tty\nUSB0", std::nullopt, ""},
      {"gpsd:/localhost", std::nullopt, ""},
      {"GPSD://localhost", std::nullopt, ""},
      {"/dev/ttyUSB0", std::nullopt, ""},
  };
  for (const AddressCase& c : cases) {
    const auto address = ParseGpsdAddress(c.name);
    // Has to stop the test on a mismatch, since the lines below read both optionals.
    ASSERT_EQ(address.has_value(), c.hostPort.has_value()) << c.name;
    if (!address) continue;
    EXPECT_EQ(FormatHostPort(*address), *c.hostPort) << c.name;
    EXPECT_EQ(address->device, c.device) << c.name;
  }
}

TEST(ParseGpsdAddress, GpsdNamesOpenAsTheyAreWhetherGivenOrMapped) {
  // An empty string is this map's answer for a name it does not know.
  const PortMap userMap = [](const std::string& name) -> std::string {
    return name == "COM1" ? "gpsd://localhost:2947" : "";
  };
  EXPECT_EQ(ResolvePortName("COM1", userMap), "gpsd://localhost:2947");
  // A malformed one too: opening it says what is wrong with it.
  EXPECT_EQ(ResolvePortName("gpsd://bad host", userMap), "gpsd://bad host");
}

// The names the program offers in its messages, such as "use gpsd:///dev/ttyUSB0".
TEST(FormatGpsdName, IsTheShortestNameThatReadsTheSameReceiver) {
  // Host and port are dropped only when they are localhost and 2947 together. With another host
  // the port is written out even if the name left it to the default, as [::1] shows.
  const struct {
    const char* name;
    const char* shortest;
  } cases[] = {
      {"gpsd://", "gpsd://"},
      {"gpsd://localhost:2947/dev/ttyUSB0", "gpsd:///dev/ttyUSB0"},
      {"gpsd://localhost/dev/serial/by-id/usb-u-blox_GNSS-if00", "gpsd:///dev/serial/by-id/usb-u-blox_GNSS-if00"},
      {"gpsd://127.0.0.1:2947/dev/ttyACM0", "gpsd://127.0.0.1:2947/dev/ttyACM0"},
      {"gpsd://localhost:3000/dev/ttyACM0", "gpsd://localhost:3000/dev/ttyACM0"},
      {"gpsd://[::1]/dev/ttyACM0", "gpsd://[::1]:2947/dev/ttyACM0"},
  };
  for (const auto& c : cases) {
    const auto address = ParseGpsdAddress(c.name);
    ASSERT_TRUE(address.has_value()) << c.name;
    EXPECT_EQ(FormatGpsdName(*address), c.shortest) << c.name;
    // The name offered must lead back to the same receiver, so it is parsed again and compared
    // part by part.
    const auto again = ParseGpsdAddress(FormatGpsdName(*address));
    ASSERT_TRUE(again.has_value()) << c.name;
    EXPECT_EQ(FormatHostPort(*again), FormatHostPort(*address)) << c.name;
    EXPECT_EQ(again->device, address->device) << c.name;
  }
}

TEST(GpsdWatchRequest, AsksForTheRawSentencesOfOneReceiver) {
  // The newline ends the request. The path stands inside a JSON string, where a quote, a backslash
  // or a newline would change its meaning; ParseGpsdAddress refuses device paths with any of
  // these.
  EXPECT_EQ(GpsdWatchRequest("/dev/ttyACM0"), "?WATCH={\"enable\":true,\"raw\":1,\"device\":\"/dev/ttyACM0\"}\n");
}

TEST(GpsdReplyField, ReadsStringMembersOfGpsdsLines) {
  const std::string error = R"({"class":"ERROR","message":"No such device as \"/dev/x\""})";
  EXPECT_EQ(GpsdReplyField(error, "class"), "ERROR");
  // The escaped quotes come back as plain ones and do not end the value early.
  EXPECT_EQ(GpsdReplyField(error, "message"), "No such device as \"/dev/x\"");
  EXPECT_EQ(GpsdReplyField(error, "release"), std::nullopt);
  // A value whose closing quote has not arrived is not given in part as VERS.
  EXPECT_EQ(GpsdReplyField(R"({"class":"VERS)", "class"), std::nullopt);
}

TEST(GpsdNmeaFilter, KeepsTheReceiversBytesWhereverTheStreamIsCut) {
  const std::string stream =
      "{\"class\":\"VERSION\",\"release\":\"3.22\"}\r\n"
      "$GPZDA,093453.00,16,12,2026,00,00*6C\r\n"
      "{\"class\":\"DEVICE\",\"path\":\"/dev/pts/1\",\"activated\":0}\r\n"
      "{\"class\":\"WATCH\",\"enable\":true}\r\n"
      "$GPRMC,093453.00,A,5232.1040,N,01324.4560,E,0.0,0.0,161226,,,A*56\r\n"
      "\r\n"
      "$GPGGA,093454.00,5232.1040,N";
  // What must be left once gpsd's JSON lines are gone, line ends included. The empty line belongs
  // to the receiver and stays, and the unfinished GGA at the end is passed on without waiting for
  // the rest of it.
  const std::string receiver =
      "$GPZDA,093453.00,16,12,2026,00,00*6C\r\n"
      "$GPRMC,093453.00,A,5232.1040,N,01324.4560,E,0.0,0.0,161226,,,A*56\r\n"
      "\r\n"
      "$GPGGA,093454.00,5232.1040,N";
  // Tries each position for the first cut, both ends included, which also gives empty pieces. The
  // second cut is either at the same place, leaving the middle piece empty, or halfway from there
  // to the end.
  for (std::size_t first = 0; first <= stream.size(); ++first) {
    for (const std::size_t second : {first, (first + stream.size()) / 2}) {
      std::string pieces[3] = {stream.substr(0, first), stream.substr(first, second - first), stream.substr(second)};
      // A new filter for each pair of cuts, because it carries the state of an unfinished line
      // from one call to the next.
      GpsdNmeaFilter filter;
      std::string kept;
      for (std::string& piece : pieces) {
        // Filter works in the buffer it is given and returns how many bytes at its front are to be
        // kept; what lies behind them is no longer of use.
        kept.append(piece.data(), static_cast<std::size_t>(filter.Filter(piece.data(), static_cast<int>(piece.size()))));
      }
      ASSERT_EQ(kept, receiver) << "cut at " << first << " and " << second;
    }
  }
}

TEST(GpsdReportedLine, IsTheLineGpsdSetUpForTheReceiver) {
  const std::string one =
      R"({"class":"DEVICES","devices":[{"class":"DEVICE","path":"/dev/pts/0","driver":"NMEA0183",)"
      R"("activated":"2026-12-16T17:46:58.374Z","flags":1,"native":0,"bps":4800,"parity":"N","stopbits":1,)"
      R"("cycle":1.00}]})";
  const std::string two =
      R"({"class":"DEVICES","devices":[{"class":"DEVICE","path":"/dev/ttyACM0","bps":9600,"parity":"N",)"
      R"("stopbits":1},{"class":"DEVICE","path":"/dev/ttyUSB0","bps":38400,"parity":"E","stopbits":2}]})";
  const std::string unknownSpeed = R"({"class":"DEVICE","path":"/dev/ttyUSB0","activated":0})";
  // One stop bit is reported as no value and two as StopBits::Two. The 8 is expected although the
  // lines have no member for it. With two receivers listed and none asked for, there is no telling
  // whose settings are meant, so nothing is reported.
  const struct {
    const char* what;
    std::string line;
    const char* device;
    std::optional<LineParams> reported;
  } cases[] = {
      {"the only receiver", one, "", LineParams{4800, Parity::None, 8, std::nullopt}},
      {"the receiver asked for", one, "/dev/pts/0", LineParams{4800, Parity::None, 8, std::nullopt}},
      {"another receiver", one, "/dev/ttyUSB0", std::nullopt},
      {"the second of two", two, "/dev/ttyUSB0", LineParams{38400, Parity::Even, 8, StopBits::Two}},
      {"two receivers and none asked for", two, "", std::nullopt},
      {"a speed gpsd does not know yet", unknownSpeed, "", std::nullopt},
      {"a receiver's sentence", "$GPRMC,093453.00,A,5232.1040,N,01324.4560,E,0.0,0.0,161226,,,A*56", "",
       std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(GpsdReportedLine(c.line, c.device), c.reported) << c.what;
}

TEST(GpsdDevicePaths, AreTheReceiversADevicesLineLists) {
  // gpsd 3.22 with two receivers it has opened, and with one it has not.
  EXPECT_EQ(GpsdDevicePaths(R"({"class":"DEVICES","devices":[{"class":"DEVICE","path":"/dev/pts/1","driver":)"
                            R"("NMEA0183","bps":9600,"parity":"N","stopbits":1,"cycle":1.00},{"class":"DEVICE",)"
                            R"("path":"/dev/pts/2","driver":"NMEA0183","bps":9600,"parity":"N","stopbits":1}]})"),
            (std::vector<std::string>{"/dev/pts/1", "/dev/pts/2"}));
  EXPECT_EQ(GpsdDevicePaths(R"({"class":"DEVICES","devices":[{"class":"DEVICE","path":"/dev/ttyUSB0"}]})"),
            std::vector<std::string>{"/dev/ttyUSB0"});
  EXPECT_TRUE(GpsdDevicePaths(R"({"class":"DEVICES","devices":[]})").empty());
  // The JSON here sits inside a receiver's sentence, and such a line must not add a device.
  EXPECT_TRUE(GpsdDevicePaths(R"($GPTXT,01,01,02,{"class":"DEVICE","path":"/dev/x"}*00)").empty());
}

TEST(GpsdNmeaFilter, LearnsTheLineFromGpsdsLinesCutAnywhere) {
  std::string stream =
      "$GPZDA,093453.00,16,12,2026,00,00*6C\r\n"
      "{\"class\":\"DEVICE\",\"path\":\"/dev/pts/1\",\"bps\":9600,\"parity\":\"N\",\"stopbits\":1}\r\n"
      "$GPZDA,093454.00,16,12,2026,00,00*6B\r\n";
  GpsdNmeaFilter filter("/dev/pts/1");
  // Steps of 7 bytes spread the DEVICE line over several calls, so its members have to be put
  // together across them. The min keeps the last step within the text.
  for (std::size_t at = 0; at < stream.size(); at += 7) {
    filter.Filter(stream.data() + at, static_cast<int>(std::min<std::size_t>(7, stream.size() - at)));
  }
  // The settings outlast the line that brought them: a sentence follows it, and the filter still
  // reports them.
  EXPECT_EQ(filter.ReportedLine(), (LineParams{9600, Parity::None, 8, std::nullopt}));
}

}  // namespace
