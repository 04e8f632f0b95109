#include "platform/gpsd_stream.h"

std::string GpsdWatchRequest(const GpsdAddress& address) {
  std::string request = R"(?WATCH={"enable":true,"raw":1)";
  // The address's checks keep quotes and backslashes out of the path.
  if (!address.device.empty()) request += R"(,"device":")" + address.device + "\"";
  return request + "}\n";
}

std::optional<std::string> GpsdReplyField(std::string_view line, std::string_view name) {
  const std::string key = "\"" + std::string(name) + "\":\"";
  const std::size_t start = line.find(key);
  if (start == std::string_view::npos) return std::nullopt;
  std::string text;
  for (std::size_t at = start + key.size(); at < line.size(); ++at) {
    const char c = line[at];
    if (c == '"') return text;
    if (c == '\\' && at + 1 < line.size()) {
      const char escaped = line[++at];
      text += escaped == 'n' || escaped == 'r' || escaped == 't' ? ' ' : escaped;
      continue;
    }
    text += c;
  }
  return std::nullopt;
}

int GpsdNmeaFilter::Filter(char* data, int size) {
  int kept = 0;
  for (int at = 0; at < size; ++at) {
    const char c = data[at];
    if (m_line == Line::Start) m_line = c == '{' ? Line::Gpsd : Line::Receiver;
    if (m_line == Line::Receiver) data[kept++] = c;
    if (c == '\n') m_line = Line::Start;
  }
  return kept;
}
