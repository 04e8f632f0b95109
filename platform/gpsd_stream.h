// gpsd's side of a watch connection: the request that asks for the
// receiver's own sentences, and the stream that answers it. gpsd sends its
// replies and notices as lines of JSON, one object a line, and relays each
// sentence from the receiver as the receiver sent it, CR LF and all:
//   {"class":"VERSION","release":"3.22",...}
//   {"class":"WATCH","enable":true,...,"raw":1}
//   $GPZDA,093453.00,16,12,2026,00,00*6C
#pragma once

#include "platform/line_params.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// ?WATCH asking for raw NMEA (the receiver's sentences as they came, of any
// talker) from the receiver at `device` alone, a path that IsGpsdDevicePath
// takes: a watch of every receiver would interleave their sentences.
std::string GpsdWatchRequest(const std::string& device);

// The text of the string member `name` of one JSON object line from gpsd,
// unescaped as far as gpsd escapes; nullopt when the line has no such member.
std::optional<std::string> GpsdReplyField(std::string_view line, std::string_view name);

// The line gpsd has set up for a receiver, from one of its DEVICE or
// DEVICES lines:
//   {"class":"DEVICES","devices":[{"class":"DEVICE","path":"/dev/ttyACM0",
//    "driver":"NMEA0183",...,"bps":4800,"parity":"N","stopbits":1,"cycle":1.00}]}
// the receiver at `device`, or, for an empty `device`, the only one the line
// names. Nullopt when the line names no such receiver, several for an empty
// `device`, or one whose speed gpsd does not know yet.
std::optional<LineParams> GpsdReportedLine(std::string_view line, std::string_view device);

// The device paths that one DEVICES line of gpsd's lists, in its order.
std::vector<std::string> GpsdDevicePaths(std::string_view line);

// Takes gpsd's lines out of the stream and leaves the receiver's bytes. A
// line that begins with '{' is gpsd's; every other line is the receiver's.
// The stream may be cut anywhere: a line split over two pieces is judged by
// its first byte whichever piece brought it. gpsd's own lines tell the line
// it has set up for the receiver.
class GpsdNmeaFilter {
 public:
  // For the receiver at `device` (see GpsdReportedLine).
  explicit GpsdNmeaFilter(std::string device = {}) : m_device(std::move(device)) {}

  // Keeps the receiver's bytes of data[0, size) at its start, in order, and
  // returns their count.
  int Filter(char* data, int size);

  // Learns from one whole line of gpsd's, such as the DEVICES reply that the
  // watch request brings before the stream starts.
  void Learn(std::string_view gpsdLine);

  // The receiver's line as gpsd last reported it; nullopt until it has.
  const std::optional<LineParams>& ReportedLine() const { return m_reported; }

 private:
  enum class Line { Start, Receiver, Gpsd };
  Line m_line = Line::Start;
  std::string m_device;
  std::string m_gpsdLine;
  std::optional<LineParams> m_reported;
};
