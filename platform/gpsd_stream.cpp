/*
 * Builds the watch request and separates gpsd's JSON lines from the receiver's sentences. The
 * filter drops the JSON from the caller's buffer, collects it across calls, and hands each
 * finished line to Learn, which looks for the receiver's line settings. Fields are found by
 * searching the text for a quoted key, not by parsing JSON, so a DEVICES line is first cut into
 * one piece per receiver.
 */
#include "platform/gpsd_stream.h"

#include <utility>
#include <vector>

std::string GpsdWatchRequest(const std::string& device) {
  // IsGpsdDevicePath keeps quotes and backslashes out of the path.
  return R"(?WATCH={"enable":true,"raw":1,"device":")" + device + "\"}\n";
}

std::optional<std::string> GpsdReplyField(std::string_view line, std::string_view name) {
  // The key ends with the value's opening quote, so a member holding a number or an object does
  // not match.
  const std::string key = "\"" + std::string(name) + "\":\"";
  const std::size_t start = line.find(key);
  if (start == std::string_view::npos) return std::nullopt;
  std::string text;
  for (std::size_t at = start + key.size(); at < line.size(); ++at) {
    const char c = line[at];
    if (c == '"') return text;
    if (c == '\\' && at + 1 < line.size()) {
      const char escaped = line[++at];
      // Escaped line breaks and tabs become blanks, which keeps the text on one line; any other
      // escaped character stands for itself, as in \" and \/.
      text += escaped == 'n' || escaped == 'r' || escaped == 't' ? ' ' : escaped;
      continue;
    }
    text += c;
  }
  // The closing quote never came, so a value cut off midway is not passed on as whole.
  return std::nullopt;
}

namespace {

// The whole number after "name": in `object`, if any.
std::optional<long> NumberField(std::string_view object, std::string_view name) {
  const std::string key = "\"" + std::string(name) + "\":";
  const std::size_t start = object.find(key);
  if (start == std::string_view::npos) return std::nullopt;
  long value = 0;
  std::size_t at = start + key.size();
  const std::size_t digits = at;
  // The bound admits at most nine digits, so the value stays below 1,000,000,000 and fits a 32-bit
  // long. A fraction is left unread: 1.00 gives 1.
  for (; at < object.size() && object[at] >= '0' && object[at] <= '9' && value < 100'000'000; ++at) {
    value = value * 10 + (object[at] - '0');
  }
  if (at == digits) return std::nullopt;
  return value;
}

// Fills in what the object states; a missing or zero speed gives no line at all, while an unknown
// parity or a stop bit count other than 2 leaves that setting unset.
std::optional<LineParams> LineOfDevice(std::string_view object) {
  const std::optional<long> bps = NumberField(object, "bps");
  if (!bps || *bps <= 0) return std::nullopt;
  LineParams line;
  line.baudRate = static_cast<std::uint32_t>(*bps);
  line.dataBits = 8;
  const std::optional<std::string> parity = GpsdReplyField(object, "parity");
  if (parity == "E") line.parity = Parity::Even;
  if (parity == "O") line.parity = Parity::Odd;
  if (parity == "N") line.parity = Parity::None;
  if (NumberField(object, "stopbits") == 2) line.stopBits = StopBits::Two;
  return line;
}

// Each receiver's object of a DEVICE or DEVICES line, which starts with its
// class in both.
std::vector<std::string_view> DeviceObjects(std::string_view line) {
  // The quote after DEVICE keeps the outer object of a DEVICES line from matching.
  constexpr std::string_view kDeviceObject = R"({"class":"DEVICE",)";
  std::vector<std::string_view> objects;
  if (!line.starts_with('{')) return objects;
  for (std::size_t at = line.find(kDeviceObject); at != std::string_view::npos;) {
    const std::size_t next = line.find(kDeviceObject, at + 1);
    // Each piece ends where the next object begins, so a field missing from one receiver is not
    // taken from its neighbour. The pieces are views into the line and are valid only as long as
    // it is.
    objects.push_back(line.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
    at = next;
  }
  return objects;
}

}  // namespace

std::optional<LineParams> GpsdReportedLine(std::string_view line, std::string_view device) {
  const std::vector<std::string_view> objects = DeviceObjects(line);
  if (device.empty()) {
    // With several receivers and no device named, there is no telling whose settings are meant.
    if (objects.size() != 1) return std::nullopt;
    return LineOfDevice(objects.front());
  }
  for (const std::string_view object : objects) {
    if (GpsdReplyField(object, "path") == device) return LineOfDevice(object);
  }
  return std::nullopt;
}

std::vector<std::string> GpsdDevicePaths(std::string_view line) {
  std::vector<std::string> paths;
  for (const std::string_view object : DeviceObjects(line)) {
    // An object without a path is passed over, so there may be fewer paths than objects.
    if (std::optional<std::string> path = GpsdReplyField(object, "path")) paths.push_back(std::move(*path));
  }
  return paths;
}

void GpsdNmeaFilter::Learn(std::string_view gpsdLine) {
  // A line that reports no settings for the receiver, such as VERSION, leaves the last known ones
  // in place.
  if (std::optional<LineParams> line = GpsdReportedLine(gpsdLine, m_device)) m_reported = line;
}

int GpsdNmeaFilter::Filter(char* data, int size) {
  // Longer than any DEVICES line of a few receivers; a longer one is not read.
  constexpr std::size_t kLongestGpsdLine = 16384;
  // Counts the bytes kept so far; it never exceeds the read position, so writing into the same
  // buffer overwrites no byte still to be read.
  int kept = 0;
  for (int at = 0; at < size; ++at) {
    const char c = data[at];
    // Only a line's first byte decides, and the verdict outlives the call: after a piece ending in
    // {"cla, the next piece ss":"WATCH"}, a newline and $GP returns 3, for $GP alone.
    if (m_line == Line::Start) m_line = c == '{' ? Line::Gpsd : Line::Receiver;
    if (m_line == Line::Receiver) data[kept++] = c;
    // Bytes beyond the limit are not stored, but they are still kept out of the receiver's data.
    if (m_line == Line::Gpsd && m_gpsdLine.size() < kLongestGpsdLine) m_gpsdLine += c;
    // Tested after the byte is handled, so a sentence keeps its own line feed.
    if (c == '\n') {
      if (m_line == Line::Gpsd) Learn(m_gpsdLine);
      m_gpsdLine.clear();
      m_line = Line::Start;
    }
  }
  return kept;
}
