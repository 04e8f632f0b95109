/*
 * Simulates what a reader gets, and when, from bursts sent over a serial line, for tests that need
 * arrival times without hardware. Receive first times each byte on the line, then works out when
 * the port hands it over, then applies any backlog from before listening began, and last either
 * passes the bytes on or regroups them into whole lines as gpsd does. Each stage reads the times
 * the one before it left, so their order matters. The functions after it build the sentences and
 * binary frames that bursts are made of.
 */
#include "tests/nmea/receiver_arrivals.h"

#include "sim/sentence_builder.h"
#include "tests/support/after_build.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace arrivals {

using namespace std::chrono;

nanoseconds Ms(double ms) { return duration_cast<nanoseconds>(duration<double, std::milli>(ms)); }

namespace {

std::string WithLineEnd(const std::string& body) { return FramedAfterBuild(body) + "\r\n"; }

// The XOR covers the body only, not the first character or the '*'. The cast to unsigned char
// keeps the sum within one byte, so two hex digits are enough and the buffer cannot overflow.
std::string Checked(char first, const std::string& body) {
  unsigned sum = 0;
  for (const char c : body) sum ^= static_cast<unsigned char>(c);
  char digits[4];
  std::snprintf(digits, sizeof digits, "%02X", sum);
  return std::string(1, first) + body + "*" + digits + "\r\n";
}

struct LineByte {
  char byte;
  SteadyTime offTheLine;  // its stop bit
  // Index into the bursts sent; the gpsd stage uses it to restart its line count.
  std::size_t burst;
};

}  // namespace

// Bursts should be given in time order, since the later stages walk the bytes in sequence. A
// negative startMs puts bytes on the line before listening began.
ReceivedStream Receive(const std::vector<SentBurst>& bursts, const PortModel& port) {
  // Ten bits a byte: start, eight data and stop. At 4800 baud that is 2,083,333 ns.
  const nanoseconds byteTime = nanoseconds(10'000'000'000LL / port.baud);
  std::vector<LineByte> line;
  for (std::size_t b = 0; b < bursts.size(); ++b) {
    const SentBurst& burst = bursts[b];
    SteadyTime at = kListening + Ms(burst.startMs);
    for (std::size_t p = 0; p < burst.pieces.size(); ++p) {
      for (const char c : burst.pieces[p]) {
        at += byteTime;
        line.push_back({c, at, b});
      }
      // When pauses are given at all, there must be one for each piece. The one after the last
      // piece has no effect, as the next burst sets its own start.
      if (!burst.pauseAfterMs.empty()) at += Ms(burst.pauseAfterMs[p]);
    }
  }
  // When each byte reaches the reader: with the rest of its hand-over group.
  std::vector<SteadyTime> handed(line.size());
  constexpr std::size_t kUsbPacket = 62;
  // With a latency timer, a group goes up at the next tick or as soon as it is full. The timer
  // test in the condition makes this loop and the next one exclusive.
  for (std::size_t first = 0; port.latencyTimerMs > 0 && first < line.size();) {
    const nanoseconds tick = Ms(port.latencyTimerMs);
    const SteadyTime origin = kListening + Ms(port.latencyTickOriginMs);
    // Rounds up to the next tick. With a 16 ms tick, a byte 20 ms after the origin goes at 32 ms,
    // while one exactly on 16 ms goes at 16 ms, thanks to the 1 ns taken off.
    const auto ticks = (line[first].offTheLine - origin + tick - nanoseconds(1)) / tick;
    const SteadyTime flush = origin + ticks * tick;
    std::size_t end = first + 1;
    while (end < line.size() && end - first < kUsbPacket && line[end].offTheLine <= flush) ++end;
    const SteadyTime at = end - first == kUsbPacket ? line[end - 1].offTheLine : flush;
    for (std::size_t i = first; i < end; ++i) handed[i] = at + Ms(port.lateMs);
    first = end;
  }
  // Without a timer, a group goes up when handOver bytes are in, or four byte times after its last
  // byte if the line falls idle. With handOver 14, a run of 20 bytes gives 14 at once and the
  // other 6 after the idle wait.
  for (std::size_t first = 0; port.latencyTimerMs <= 0 && first < line.size();) {
    std::size_t end = first + 1;
    while (end < line.size() && end - first < port.handOver &&
           line[end].offTheLine - line[end - 1].offTheLine <= 4 * byteTime) {
      ++end;
    }
    const SteadyTime at = end - first == port.handOver ? line[end - 1].offTheLine
                                                        : line[end - 1].offTheLine + 4 * byteTime;
    for (std::size_t i = first; i < end; ++i) handed[i] = at + Ms(port.lateMs);
    first = end;
  }
  if (port.backlogMs > 0) {
    const nanoseconds drain = port.backlogAtLinePace ? byteTime : nanoseconds::zero();
    // Starting one drain step early makes the first kept byte due exactly 1 ms after listening
    // began.
    SteadyTime last = kListening + Ms(1) - drain;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i].offTheLine < kListening - Ms(port.backlogMs)) continue;
      // No byte may overtake the one before it, so live bytes queue behind the backlog until it
      // has drained. At line pace they are also kept at least one byte time apart.
      handed[i] = std::max(handed[i], last + drain);
      last = handed[i];
    }
  }

  ReceivedStream stream;
  stream.listeningSince = kListening;
  const auto add = [&stream](const std::string& bytes, SteadyTime at) {
    if (at < kListening) return;  // purged
    stream.bytes += bytes;
    // Bytes with the same time count as one read, so the last piece is extended; its end is a
    // position in the whole stream.
    if (!stream.pieces.empty() && stream.pieces.back().at == at) {
      stream.pieces.back().end = stream.bytes.size();
    } else {
      stream.pieces.push_back({stream.bytes.size(), at});
    }
  };
  if (!port.throughGpsd) {
    for (std::size_t i = 0; i < line.size(); ++i) add(std::string(1, line[i].byte), handed[i]);
    return stream;
  }
  // gpsd passes on the lines that are sentences, whole, when it has them.
  std::string current;
  std::size_t lineOfBurst = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i > 0 && line[i].burst != line[i - 1].burst) lineOfBurst = 0;
    // Everything up to the next '$' is dropped, so sentences starting with '!' do not get through
    // here.
    if (current.empty() && line[i].byte != '$') continue;
    current += line[i].byte;
    if (line[i].byte == '\n') {
      // A line takes the time of its '\n', so one begun before listening still arrives whole if it
      // ends afterwards. Only the second line passed on in each burst gets the extra delay.
      const SteadyTime at = handed[i] + (lineOfBurst++ == 1 ? Ms(port.secondLineLateMs) : nanoseconds::zero());
      if (port.linesInTwoPieces) {
        add(current.substr(0, current.size() / 2), at);
        add(current.substr(current.size() / 2), at + Ms(0.05));
      } else {
        add(current, at);
      }
      current.clear();
    }
  }
  return stream;
}

// Counts from 12:35:00, so 56.2 gives 123556.20 and 61 gives 123601.00. floor keeps times before
// that minute right: -0.5 gives 123459.50. The 1e-9 stops a value a hair under a whole second from
// losing that second.
std::string TimeField(double seconds) {
  const double whole = std::floor(seconds + 1e-9);
  const int hundredths = static_cast<int>(std::lround((seconds - whole) * 100));
  const int total = 12 * 3600 + 35 * 60 + static_cast<int>(whole);
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d%02d.%02d", total / 3600 % 24, total / 60 % 60, total % 60, hundredths);
  return text;
}

// The braces are passed to FramedAfterBuild as written. Day and month are the same as in Zda, so
// the two agree on the date.
std::string Rmc(const std::string& time, const std::string& talker) {
  return WithLineEnd(talker + "RMC," + time + ",A,5232.1040,N,01324.4560,E,0.0,0.0,1507{YY},,,A");
}
std::string Zda(const std::string& time, const std::string& talker) {
  return WithLineEnd(talker + "ZDA," + time + ",15,07,{YYYY},00,00");
}
std::string Gga(const std::string& time) {
  return WithLineEnd("GPGGA," + time + ",5232.1040,N,01324.4560,E,1,08,0.9,45.3,M,46.9,M,,");
}
std::string Gll(const std::string& time) { return WithLineEnd("GPGLL,5232.1040,N,01324.4560,E," + time + ",A,A"); }
std::string Gsa() { return WithLineEnd("GPGSA,A,3,04,05,09,12,24,25,29,31,,,,,1.8,0.9,1.5"); }
std::string Gsv(int part) {
  return WithLineEnd("GPGSV,3," + std::to_string(part) + ",12,04,62,283,44,05,37,058,41,09,24,134,38,12,71,201,46");
}
std::string VoidRmc() { return WithLineEnd("GPRMC,,V,,,,,,,,,,N"); }
// length is the size of the whole sentence, line end included: 80 leaves 59 filler characters
// after 15 of head and 6 of framing. Anything under 21 gives 21, where a plain subtraction would
// wrap round.
std::string Txt(std::size_t length) {
  const std::string head = "GPTXT,01,01,02,";
  // $, body, *hh, CR LF
  const std::size_t text = length > head.size() + 6 ? length - head.size() - 6 : 0;
  return WithLineEnd(head + std::string(text, 'x'));
}
// The payload is the same on each run. Once it reaches 251 bytes it holds every value from 0 to
// 250, '$' and '\n' among them.
std::string Ubx(std::size_t payload) {
  std::string bytes;
  for (std::size_t i = 0; i < payload; ++i) bytes += static_cast<char>(i * 37 % 251);
  return nmeasim::UbxFrame(0x01, 0x07, bytes);
}
std::string Aivdo() { return Checked('!', "AIVDO,1,1,,,B3P<iP000Fs<8@mMRCA5?wP0000,0"); }
std::string Aivdm() { return Checked('!', "AIVDM,1,1,,B,15M67FC000G?ufbE`FepT@3n00Sa,0"); }

}  // namespace arrivals
