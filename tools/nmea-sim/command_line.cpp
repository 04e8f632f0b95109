/*
 * Turns the nmea-sim arguments into a CommandLine and supplies the help text. ParseCommandLine()
 * walks the arguments once, left to right, and hands an option's text to a small converter where
 * it needs a number, a name, a list or a time. Converters and parser alike refuse input through
 * Reject(), whose exception leaves the caller without a half-filled result. Limits and forbidden
 * pairs are checked after the last argument, so they do not depend on the order of the options.
 * Where two options write the same field, as --kinds and --order do, the later one stands.
 */
#include "tools/nmea-sim/command_line.h"

#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <stdexcept>

namespace nmeasim {

using namespace std::chrono;

namespace {

// Builds the message that main() prints, such as "--rate 25: must be 1 to 20". Because it never
// returns, the converters below can end with a call to it and need no return value after it.
[[noreturn]] void Reject(const std::string& option, const std::string& value, const std::string& why) {
  throw std::invalid_argument(option + " " + value + ": " + why);
}

// The whole text must be a number: from_chars stops at the first character it cannot use, so "10x"
// fails because stop is not at the end. Empty text and numbers too large for an int come back as
// errors. It does accept a minus sign, hence the separate test for negative numbers.
int Count(const std::string& option, const std::string& value) {
  int number = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, number);
  if (error != std::errc() || stop != end || number < 0) Reject(option, value, "not a whole number of 0 or more");
  return number;
}

// Names are matched exactly, so "rmc" is refused.
SentenceKind Kind(const std::string& option, const std::string& name) {
  if (name == "RMC") return SentenceKind::RMC;
  if (name == "ZDA") return SentenceKind::ZDA;
  if (name == "GGA") return SentenceKind::GGA;
  if (name == "GSA") return SentenceKind::GSA;
  if (name == "GSV") return SentenceKind::GSV;
  Reject(option, name, "not one of RMC, ZDA, GGA, GSA, GSV");
}

Talker TalkerOf(const std::string& option, const std::string& name) {
  if (name == "GP") return Talker::GP;
  if (name == "GN") return Talker::GN;
  if (name == "IN") return Talker::IN;
  Reject(option, name, "not GP, GN or IN");
}

// Splits at the commas and keeps order and duplicates. For "RMC,ZDA" the first comma is at 3,
// giving "RMC" and a start of 4. Then find() returns npos, and substr() cuts the huge count npos -
// 4 down to the rest, "ZDA". An empty piece, as in "RMC,", reaches Kind() as "" and is refused, so
// the result is never empty.
std::vector<SentenceKind> Kinds(const std::string& option, const std::string& list) {
  std::vector<SentenceKind> kinds;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    kinds.push_back(Kind(option, list.substr(start, comma - start)));
    if (comma == std::string::npos) return kinds;
    start = comma + 1;
  }
}

std::vector<SentenceKind> Order(const std::string& option, const std::string& name) {
  if (name == "rmc-first") return RmcFirstOrder();
  if (name == "rmc-last") return RmcLastOrder();
  if (name == "zda-first") return ZdaFirstOrder();
  if (name == "zda-last") return ZdaLastOrder();
  Reject(option, name, "not one of rmc-first, rmc-last, zda-first, zda-last");
}

Opening OpeningOf(const std::string& option, const std::string& name) {
  if (name == "ubx") return Opening::Ubx;
  if (name == "ais") return Opening::AisOwnPosition;
  Reject(option, name, "not ubx or ais");
}

// "2007-07-14T12:34:56", UTC.
sys_seconds UtcTime(const std::string& option, const std::string& text) {
  int year = 0;
  unsigned month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int length = 0;
  // %n stores how many characters were read and is not counted in the result; length stays 0 if
  // the scan stops earlier. Both tests below are needed: "2007-07-14T12:34:56Z" yields six fields
  // but a length of 19 out of 20. The widths are upper limits, so "2007-7-4T1:2:3" is accepted.
  const int parsed =
      std::sscanf(text.c_str(), "%4d-%2u-%2uT%2u:%2u:%2u%n", &year, &month, &day, &hour, &minute, &second, &length);
  // An impossible date such as 2023-02-29 can be built without harm; ok() then reports it. It has
  // to be asked before the date is converted to days.
  const year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
  if (parsed != 6 || static_cast<std::size_t>(length) != text.size() || !date.ok() || hour > 23 || minute > 59 ||
      second > 59) {
    Reject(option, text, "not a UTC time of the form 2007-07-14T12:34:56");
  }
  // The time of day is added to midnight UTC of the date: 12:34:56 adds 43200 + 2040 + 56 = 45296
  // seconds.
  return sys_days(date) + hours(hour) + minutes(minute) + seconds(second);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine commandLine;
  // References into the result, so that each assignment in the chain below lands in what is
  // returned.
  SimOptions& sim = commandLine.simulator;
  SimFaults& faults = sim.faults;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    // Takes the next argument and moves i onto it, so the loop goes on behind it. Only branches
    // that need a value call this, so plain flags consume nothing. The value is taken whatever it
    // looks like: after "--zone", even "--echo" becomes the zone.
    const auto value = [&]() -> const std::string& {
      if (i + 1 == arguments.size()) Reject(option, "", "needs a value");
      return arguments[++i];
    };

    // --help does not end the walk: a bad argument after it still throws, and main() then reports
    // the error instead of printing plain help. A repeated option overwrites its earlier value.
    if (option == "--help") commandLine.help = true;
    else if (option == "--echo") commandLine.echo = true;
    else if (option == "--duration") commandLine.durationSeconds = Count(option, value());
    else if (option == "--kinds") sim.kinds = Kinds(option, value());
    else if (option == "--talker") sim.talker = TalkerOf(option, value());
    else if (option == "--zq") sim.zdaTalkerZQ = true;
    else if (option == "--zone") sim.zdaZone = value();
    else if (option == "--start") sim.startUtc = UtcTime(option, value());
    else if (option == "--order") sim.kinds = Order(option, value());
    else if (option == "--baud") sim.baud = Count(option, value());
    else if (option == "--no-fix") sim.noFixSeconds = Count(option, value());
    else if (option == "--delay-us") sim.outputDelay = microseconds(Count(option, value()));
    else if (option == "--every") sim.everySeconds = Count(option, value());
    else if (option == "--rate") sim.burstsPerSecond = Count(option, value());
    else if (option == "--opening") sim.opening = OpeningOf(option, value());
    else if (option == "--text-bytes") sim.textBytes = Count(option, value());
    else if (option == "--fix-lost-after") sim.fixLostAfterBursts = Count(option, value());
    else if (option == "--jitter-us") sim.jitter = microseconds(Count(option, value()));
    else if (option == "--seed") sim.jitterSeed = static_cast<unsigned>(Count(option, value()));
    else if (option == "--fifo") sim.delivery.fifoBytes = Count(option, value());
    else if (option == "--latency-timer") sim.delivery.latencyTimerMs = Count(option, value());
    else if (option == "--bad-checksum-every") faults.badChecksumEvery = Count(option, value());
    else if (option == "--lower-case") faults.lowerCase = true;
    else if (option == "--nul-after") faults.nulAfterSentence = Count(option, value());
    else if (option == "--missing-star-every") faults.missingStarEvery = Count(option, value());
    else if (option == "--pause-ms") faults.pauseMs = Count(option, value());
    else if (option == "--pause-after") faults.pauseAfterSentence = Count(option, value());
    else if (option == "--silent") faults.silent = true;
    else if (option == "--hang-up-after") faults.hangUpAfterSeconds = Count(option, value());
    else if (option == "--replay") sim.replayFile = value();
    else Reject(option, "", "unknown option (see --help)");
  }
  // From here on the final values are judged, defaults included. Count() has already refused
  // negative numbers, so only 0 can fail the two checks against 1.
  if (sim.baud < 1) Reject("--baud", std::to_string(sim.baud), "must be 1 or more");
  if (sim.everySeconds < 1) Reject("--every", std::to_string(sim.everySeconds), "must be 1 or more");
  if (sim.burstsPerSecond < 1 || sim.burstsPerSecond > 20) {
    Reject("--rate", std::to_string(sim.burstsPerSecond), "must be 1 to 20");
  }
  // Only values above 1 conflict, so "--rate 5 --every 1" is accepted.
  if (sim.burstsPerSecond > 1 && sim.everySeconds > 1) {
    Reject("--rate", std::to_string(sim.burstsPerSecond), "cannot go with --every");
  }
  // Here 0 means that the option is off, so "--fifo 0 --latency-timer 16" passes; two values above
  // 0 would set two rules for handing over the same bytes.
  if (sim.delivery.fifoBytes > 0 && sim.delivery.latencyTimerMs > 0) {
    Reject("--fifo", std::to_string(sim.delivery.fifoBytes), "cannot go with --latency-timer");
  }
  return commandLine;
}

std::string UsageText() {
  // The text starts right behind the opening parenthesis so that no blank line comes first. Its
  // defaults and limits are written by hand, so a change to an option in ParseCommandLine() or to
  // a default in SimOptions has to be repeated here.
  return R"(Usage: nmea-sim [options]
Simulates a GPS receiver on a pseudo-terminal: prints the device path to open,
then sends a burst of NMEA sentences at the start of every second.

  --kinds LIST              sentences of a burst, in order, from RMC,ZDA,GGA,GSA,GSV
                            (default GGA,GSA,GSV,RMC,ZDA; GSV is a group of three;
                            a burst longer than a second delays the next one)
  --order NAME              a real receiver's order: rmc-first (RMC,GGA,GSA,GSV,ZDA),
                            rmc-last (GGA,GSA,GSV,ZDA,RMC), zda-first
                            (ZDA,GGA,GSA,GSV,RMC) or zda-last (the default)
  --talker GP|GN|IN         talker of the sentences, ZDA's too (default GP)
  --zq                      send ZDA as $ZQZDA
  --zone HH,MM              ZDA local zone fields (default 00,00)
  --start UTC               time of the first burst, e.g. 2007-07-14T12:34:56,
                            one second more each burst (default: the system clock)
  --baud N                  line speed, ten bits a byte (default 4800)
  --delay-us N              start each burst N microseconds after its second
                            (the receiver's output delay; default 0)
  --every N                 a burst every N seconds only, as a receiver set to a
                            slower output rate (default 1)
  --rate N                  N bursts a second (1 to 20), each naming its own epoch
                            with its fraction, as a receiver set to 2, 5 or 10 Hz
  --opening ubx|ais         open each burst with a u-blox binary frame (NAV-PVT)
                            or an AIS unit's own position (!AIVDO)
  --text-bytes N            a text sentence ($GPTXT) of N bytes first in each
                            burst: any burst length
  --fix-lost-after N        lose the fix after N bursts with one
  --jitter-us N             vary each burst's start by up to N microseconds either way
  --seed N                  seed of the jitter (default 1)
  --fifo K                  hand bytes over K at a time, as a UART's FIFO does
  --latency-timer T         hand bytes over every T ms or 62 at a time, as a USB
                            adapter does
  --no-fix SECONDS          no fix for this long first: void RMC, ZDA from the
                            default date 1999-08-22, empty GGA, GSA, GSV
  --replay FILE             send a capture file's lines, one burst a second
  --duration SECONDS        stop after this long (default 0: until SIGINT/SIGTERM)
  --echo                    print each sentence on stdout as it is sent
  --help                    this text

Faults:
  --bad-checksum-every N    a wrong checksum on every Nth sentence
  --lower-case              sentences and checksums in lower case
  --nul-after K             a NUL byte after the K-th sentence of each burst
  --missing-star-every N    no '*' before the checksum on every Nth sentence
  --pause-ms N              a pause after the first byte of each burst
  --pause-after K           ... after the K-th piece of each burst instead
  --silent                  send nothing
  --hang-up-after SECONDS   close the device at the first second boundary after this long
)";
}

}  // namespace nmeasim
