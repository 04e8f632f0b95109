// gpsd's side of a watch connection: the request that asks for the
// receiver's own sentences, and the stream that answers it. gpsd sends its
// replies and notices as lines of JSON, one object a line, and relays each
// sentence from the receiver as the receiver sent it, CR LF and all:
//   {"class":"VERSION","release":"3.22",...}
//   {"class":"WATCH","enable":true,...,"raw":1}
//   $GPZDA,093453.00,16,12,2026,00,00*6C
#pragma once

#include "platform/gpsd_address.h"

#include <optional>
#include <string>
#include <string_view>

// ?WATCH asking for raw NMEA (the receiver's sentences as they came, of any
// talker) from every receiver, or from the address's device only.
std::string GpsdWatchRequest(const GpsdAddress& address);

// The text of the string member `name` of one JSON object line from gpsd,
// unescaped as far as gpsd escapes; nullopt when the line has no such member.
std::optional<std::string> GpsdReplyField(std::string_view line, std::string_view name);

// Takes gpsd's lines out of the stream and leaves the receiver's bytes. A
// line that begins with '{' is gpsd's; every other line is the receiver's.
// The stream may be cut anywhere: a line split over two pieces is judged by
// its first byte whichever piece brought it.
class GpsdNmeaFilter {
 public:
  // Keeps the receiver's bytes of data[0, size) at its start, in order, and
  // returns their count.
  int Filter(char* data, int size);

 private:
  enum class Line { Start, Receiver, Gpsd };
  Line m_line = Line::Start;
};
