// How exactly a synchronisation sets the clock, against this machine's own
// clock, with the receiver simulator as the receiver: each burst starts a
// fixed output delay D (plus a seeded jitter) after the epoch its sentences
// name, and D is never told to the program.
//
// For each line speed, sentence order, time sentence, byte grouping, source
// and receiver habit:
//   today's rule   the sentence's time plus the time since its CR arrived
//                  (from the simulator's own record of when it wrote the CR)
//   uncalibrated   the program as it runs, receiver delay 0: about -D, which
//                  shows that nothing peeks at the simulator
//   calibrated     the same syncs with the receiver delay that a calibration
//                  (the --calibrate measurement, on bursts of their own)
//                  found, rounded to a millisecond as it is stored
// Error = the clock value set - the true time at the moment of setting, in
// ms: median, 95th percentile of the absolute error, the largest error
// (the clock set furthest ahead: a burst dated before it began), and how
// long the synchronisations took. Targets: calibrated |error| p95 <= 3 ms;
// never more than 1 ms ahead; uncalibrated median within 1 ms of -D. With a
// receiver that jitters, each sync is off by as much as its bursts were, and
// a calibration on a few bursts too: the uncalibrated median within 1 ms of
// -D, give or take twice its standard error (shown beside it), is the
// target.
//
// Each case runs on the simulator's port, or through a gpsd of the
// harness's own reading that port; with the machine as it is, or under a
// load of the harness's own: two busy threads per core it may run on, at
// normal priority.
//
// The simulator's writer runs at real-time priority (it needs CAP_SYS_NICE;
// without it the figures include its lateness); the program's reader asks for
// the highest priority the process may take, as in the program.
#include "bench/busy_load.h"
#include "bench/receiver_on_time.h"
#include "bench/serial_timed_window.h"
#include "bench/setting_error.h"
#include "framework/message_box.h"
#include "nmea/named_time_of_day.h"
#include "nmea/receiver_delay.h"
#include "platform/simulated_clock.h"
#include "platform/system_clock.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"
#include "sim/simulator.h"
#include "sync/time_sync.h"
#include "tests/support/private_gpsd.h"


#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono;

constexpr const char* kUsage =
    "usage: sync_accuracy [--bauds 4800,9600,38400] [--orders rmc-first,rmc-last,zda-first,zda-last]\n"
    "                     [--sentences RMC,ZDA] [--grouping none,fifo16,usb16] [--sources port,gpsd]\n"
    "                     [--habits none] [--load none,busy] [--syncs 20] [--calibration 10]\n"
    "                     [--delay-us 37000] [--jitter-us 300] [--every 1] [--start-before-ms N]\n"
    "  orders: rmc-first, rmc-last, zda-first, zda-last, or rmc-only (RMC alone, a short burst)\n"
    "  grouping: none; fifoK (a UART that hands over K bytes at a time); usbT (a USB latency timer of T ms)\n"
    "  sources: port (the simulator's pseudo-terminal), gpsd (a private gpsd reading it)\n"
    "  habits: none; rate2, rate5, rate10 (bursts a second, each naming its own epoch; 5 and 10 send\n"
    "          RMC and GGA alone); pause60 (60 ms of silence after the burst's second sentence); ubx, ais\n"
    "          (a binary frame or an AIS line opens the burst); text193 (a 193-byte text sentence, then\n"
    "          the time sentence alone); jitter10, jitter30 (each burst's start drawn within +-10 or +-30 ms)\n"
    "  load: none (the machine as it is), busy (two busy threads per core the process may run on)\n"
    "  --every N: a burst every N seconds; --start-before-ms N: each sync starts N ms before a burst\n"
    "  (default: each starts when the previous one has ended)\n";

struct Config {
  int baud = 4800;
  std::string order;
  std::string sentence;  // RMC or ZDA
  std::string grouping;  // none, fifoK, usbT
  std::string source;    // port or gpsd
  std::string habit;
  std::string load;      // none or busy
};

struct Settings {
  std::vector<int> bauds = {4800, 9600, 38400};
  std::vector<std::string> orders = {"rmc-first", "rmc-last", "zda-first", "zda-last"};
  std::vector<std::string> sentences = {"RMC", "ZDA"};
  std::vector<std::string> groupings = {"none", "fifo16", "usb16"};
  std::vector<std::string> sources = {"port", "gpsd"};
  std::vector<std::string> habits = {"none"};
  std::vector<std::string> loads = {"none", "busy"};
  int syncs = 20;
  int calibration = 10;
  microseconds delay{37000};
  microseconds jitter{300};
  int every = 1;
  std::optional<milliseconds> startBefore;
  bool help = false;
};

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    items.push_back(list.substr(start, comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

Settings ParseArguments(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--help" || name == "-h") {
      settings.help = true;
      return settings;
    }
    if (i + 1 == argc) throw std::invalid_argument("no value after " + name);
    const std::string value = argv[i + 1];
    if (name == "--bauds") {
      settings.bauds.clear();
      for (const std::string& baud : Split(value)) settings.bauds.push_back(std::stoi(baud));
    } else if (name == "--orders") {
      settings.orders = Split(value);
    } else if (name == "--sentences") {
      settings.sentences = Split(value);
    } else if (name == "--grouping") {
      settings.groupings = Split(value);
    } else if (name == "--syncs") {
      settings.syncs = std::stoi(value);
    } else if (name == "--calibration") {
      settings.calibration = std::stoi(value);
    } else if (name == "--delay-us") {
      settings.delay = microseconds(std::stoi(value));
    } else if (name == "--jitter-us") {
      settings.jitter = microseconds(std::stoi(value));
    } else if (name == "--sources") {
      settings.sources = Split(value);
    } else if (name == "--load") {
      settings.loads = Split(value);
    } else if (name == "--habits") {
      settings.habits = Split(value);
    } else if (name == "--every") {
      settings.every = std::stoi(value);
    } else if (name == "--start-before-ms") {
      settings.startBefore = milliseconds(std::stoi(value));
    } else {
      throw std::invalid_argument("unknown option " + name);
    }
  }
  return settings;
}

std::vector<nmeasim::SentenceKind> OrderNamed(const std::string& name) {
  if (name == "rmc-first") return nmeasim::RmcFirstOrder();
  if (name == "rmc-last") return nmeasim::RmcLastOrder();
  if (name == "zda-first") return nmeasim::ZdaFirstOrder();
  if (name == "zda-last") return nmeasim::ZdaLastOrder();
  if (name == "rmc-only") return {nmeasim::SentenceKind::RMC};
  throw std::invalid_argument("unknown order " + name);
}

// A habit of real receivers, on top of the order and jitter the settings
// give; false for a name that is none.
bool TakeHabit(const std::string& name, nmeasim::SimOptions& options) {
  if (name == "none") return true;
  if (name == "rate2" || name == "rate5" || name == "rate10") {
    options.burstsPerSecond = std::stoi(name.substr(4));
    if (options.burstsPerSecond >= 5) options.kinds = {nmeasim::SentenceKind::RMC, nmeasim::SentenceKind::GGA};
    return true;
  }
  if (name == "pause60") {
    options.faults.pauseMs = 60;
    options.faults.pauseAfterSentence = 2;
    return true;
  }
  if (name == "ubx" || name == "ais") {
    options.opening = name == "ubx" ? nmeasim::Opening::Ubx : nmeasim::Opening::AisOwnPosition;
    return true;
  }
  if (name == "text193") {
    options.textBytes = 193;
    return true;
  }
  if (name == "jitter10" || name == "jitter30") {
    options.jitter = milliseconds(std::stoi(name.substr(6)));
    return true;
  }
  return false;
}

nmeasim::Delivery DeliveryNamed(const std::string& name) {
  if (name == "none") return {};
  if (name.starts_with("fifo")) return {.fifoBytes = std::stoi(name.substr(4))};
  if (name.starts_with("usb")) return {.latencyTimerMs = std::stoi(name.substr(3))};
  throw std::invalid_argument("unknown grouping " + name);
}

// When the simulator handed over the last byte of each sentence it wrote.
class WireLog {
 public:
  void Add(const std::string& piece, system_clock::time_point lastByte) {
    const std::lock_guard lock(m_mutex);
    m_lastByte[piece] = lastByte;
  }
  std::optional<system_clock::time_point> LastByteOf(const std::string& piece) {
    const std::lock_guard lock(m_mutex);
    const auto found = m_lastByte.find(piece);
    if (found == m_lastByte.end()) return std::nullopt;
    return found->second;
  }

 private:
  std::mutex m_mutex;
  std::map<std::string, system_clock::time_point> m_lastByte;
};

// The moment the sentence's time field names, on the day that puts it
// nearest `near`.
system_clock::time_point MomentNamed(const std::string& sentence, system_clock::time_point near) {
  const auto timeOfDay = NamedTimeOfDay(sentence)->SinceMidnight();
  const auto nearTimeOfDay = near - floor<days>(near);
  return near + duration_cast<system_clock::duration>(TimeOfDayDifference(timeOfDay, nearTimeOfDay));
}

// Waits until `before` ahead of the next burst, which starts `delay` after a
// second boundary that `every` divides.
void WaitUntilBefore(milliseconds before, microseconds delay, int every) {
  const auto now = system_clock::now();
  auto burst = floor<seconds>(now) + delay;
  while (burst - before <= now || floor<seconds>(burst).time_since_epoch().count() % every != 0) burst += 1s;
  std::this_thread::sleep_until(burst - before);
}

struct Figures {
  double median = 0;
  double p95Abs = 0;
  double mostAhead = 0;
};

Figures FiguresOf(const std::vector<double>& errors) {
  std::vector<double> absolute;
  for (const double error : errors) absolute.push_back(std::abs(error));
  return {Percentile(errors, 0.5), Percentile(absolute, 0.95), *std::max_element(errors.begin(), errors.end())};
}

// The standard error of the median of `values`, from their spread.
double MedianStandardError(const std::vector<double>& values) {
  double mean = 0;
  for (const double value : values) mean += value;
  mean /= static_cast<double>(values.size());
  double squares = 0;
  for (const double value : values) squares += (value - mean) * (value - mean);
  const double deviation = std::sqrt(squares / static_cast<double>(std::max<std::size_t>(values.size() - 1, 1)));
  return 1.2533 * deviation / std::sqrt(static_cast<double>(values.size()));
}

struct Outcome {
  std::vector<double> todays, uncalibrated, tookMs;
  double calibratedDelay = 0;
  int fromSentenceEnd = 0;
  int failed = 0;
};

Outcome Measure(const Config& config, const Settings& settings) {
  WireLog wire;
  nmeasim::SimOptions options;
  options.baud = config.baud;
  options.kinds = OrderNamed(config.order);
  options.outputDelay = settings.delay;
  options.jitter = settings.jitter;
  options.delivery = DeliveryNamed(config.grouping);
  options.everySeconds = settings.every;
  if (!TakeHabit(config.habit, options)) throw std::invalid_argument("unknown habit " + config.habit);
  options.observer = [&wire](const std::string& piece, system_clock::time_point lastByte) { wire.Add(piece, lastByte); };
  nmeasim::Simulator receiver(options);
  if (!StartReceiverOnTime(receiver)) {
    std::fprintf(stderr, "no real-time priority for the simulator: its lateness counts as error\n");
  }
  // gpsd is told the simulator's speed: on a pseudo-terminal, which carries
  // any speed, its own search would settle on whichever it tried first.
  std::unique_ptr<PrivateGpsd> gpsd;
  if (config.source == "gpsd") {
    gpsd = std::make_unique<PrivateGpsd>(receiver.DevicePath(), config.baud);
    gpsd->WaitUntilRelaying();
  }
  const std::string port = gpsd ? gpsd->Address() : receiver.DevicePath();
  const BusyLoad load(config.load == "busy");
  const std::string line = "baud=" + std::to_string(config.baud) + " parity=N data=8 stop=1";
  const std::string kind = "$GP" + config.sentence;
  SerialTimedWindow window;
  Outcome outcome;

  std::vector<double> delays;
  for (int i = 0; i < settings.calibration; ++i) {
    if (settings.startBefore) WaitUntilBefore(*settings.startBefore, settings.delay, settings.every);
    StartSyncRead(kind, port, line, &window);
    const auto message = window.Take(30s);
    const std::optional<FoundBurst> found = TakeFoundBurst();
    if (message && message->message == WM_PORT_SYNC_FOUND && found) {
      const auto steadyNow = steady_clock::now();
      const auto systemNow = system_clock::now();
      if (const auto delay = ReceiverDelayOf(found->sentence, found->timing, steadyNow, systemNow)) {
        delays.push_back(delay->count());
      }
    }
    ClosePort();
  }
  outcome.calibratedDelay = delays.empty() ? 0 : std::round(Percentile(delays, 0.5));

  for (int i = 0; i < settings.syncs; ++i) {
    SYSTEMTIME start;
    OsClockBackend().GetSystemTime(&start);
    CSimulatedClock clock(start);
    InstallClockBackend(&clock);
    CTimeSync timeSync;
    if (settings.startBefore) WaitUntilBefore(*settings.startBefore, settings.delay, settings.every);
    const auto started = system_clock::now();
    StartSyncRead(kind, port, line, &window);
    const auto message = window.Take(30s);
    const std::optional<FoundBurst> taken = TakeFoundBurst();
    bool counted = false;
    if (message && message->message == WM_PORT_SYNC_FOUND && taken) {
      outcome.tookMs.push_back(duration<double, std::milli>(message->posted - started).count());
      const TimedSetting setting = SynchronizeAndMeasure(timeSync, clock, *taken);
      const std::string& found = taken->sentence;
      if (taken->timing.basis == TimingBasis::SentenceEnd) ++outcome.fromSentenceEnd;
      if (setting.errorMs) {
        outcome.uncalibrated.push_back(*setting.errorMs);
        std::this_thread::sleep_for(50ms);
        if (const auto lastByte = wire.LastByteOf(found + "\r\n")) {
          // Today's rule: the time named plus the time since the CR, one
          // byte before the last.
          const auto cr = *lastByte - nanoseconds(10'000'000'000LL / config.baud);
          outcome.todays.push_back(duration<double, std::milli>(MomentNamed(found, cr) - cr).count());
        }
        counted = true;
      }
    }
    ClosePort();
    InstallClockBackend(nullptr);
    if (!counted) ++outcome.failed;
  }
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  try {
    settings = ParseArguments(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sync_accuracy: %s\n%s", error.what(), kUsage);
    return 2;
  }
  if (settings.help) {
    std::printf("%s", kUsage);
    return 0;
  }
  SetMessageBoxHook([](const std::string& text, UINT) {
    std::fprintf(stderr, "message box: %s\n", text.c_str());
    return IDOK;
  });
  const double delayMs = duration<double, std::milli>(settings.delay).count();
  std::printf("Output delay D = %.1f ms, jitter +-%.1f ms; %d syncs a case, calibration on %d bursts of its own; "
              "a burst every %d s; %s\n\n",
              delayMs, duration<double, std::milli>(settings.jitter).count(), settings.syncs, settings.calibration,
              settings.every,
              settings.startBefore ? ("each sync starts " + std::to_string(settings.startBefore->count()) +
                                      " ms before a burst").c_str()
                                   : "each sync starts when the previous one has ended");
  std::printf("| baud | order | sentence | grouping | source | habit | load | today's rule median | "
              "uncalibrated median | calibrated delay | calibrated median | calibrated p95 abs | most ahead | "
              "timed from sentence end | sync took median | sync took max |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  std::vector<Config> configs;
  for (const int baud : settings.bauds) {
    for (const std::string& order : settings.orders) {
      for (const std::string& sentence : settings.sentences) {
        for (const std::string& grouping : settings.groupings) {
          for (const std::string& source : settings.sources) {
            for (const std::string& habit : settings.habits) {
              for (const std::string& load : settings.loads) {
                configs.push_back({baud, order, sentence, grouping, source, habit, load});
              }
            }
          }
        }
      }
    }
  }
  bool allWithin = true;
  for (const Config& config : configs) {
    const Outcome outcome = Measure(config, settings);
    std::printf("| %d | %s | %s | %s | %s | %s | %s | ", config.baud, config.order.c_str(), config.sentence.c_str(),
                config.grouping.c_str(), config.source.c_str(), config.habit.c_str(), config.load.c_str());
    if (outcome.uncalibrated.empty()) {
      std::printf("no sync succeeded |\n");
      allWithin = false;
      continue;
    }
    std::vector<double> calibrated;
    for (const double error : outcome.uncalibrated) calibrated.push_back(error + outcome.calibratedDelay);
    const Figures uncal = FiguresOf(outcome.uncalibrated);
    const Figures cal = FiguresOf(calibrated);
    const double todays = outcome.todays.empty() ? NAN : Percentile(outcome.todays, 0.5);
    const bool jitters = config.habit.starts_with("jitter");
    // A receiver that jitters sets the clock as early or late as its bursts
    // came, and a calibration on a few bursts of its own is off by as much:
    // what shows whether the rule is biased is the uncalibrated median,
    // within 1 ms of -D give or take twice its standard error.
    const double standardError = jitters ? MedianStandardError(outcome.uncalibrated) : 0;
    const bool uncalibratedWithin = std::abs(uncal.median + delayMs) <= 1.0 + 2 * standardError;
    const bool within = jitters || (cal.p95Abs <= 3.0 && cal.mostAhead <= 1.0);
    allWithin = allWithin && within && uncalibratedWithin && outcome.failed == 0;
    char give[24] = "";
    if (jitters) std::snprintf(give, sizeof give, " +-%.1f", standardError);
    std::printf("%.1f | %.1f%s%s | %.0f | %.2f | %.2f | %.2f%s | %d of %zu%s | %.0f | %.0f |\n", todays, uncal.median,
                give, uncalibratedWithin ? "" : " (over target)", outcome.calibratedDelay, cal.median, cal.p95Abs,
                cal.mostAhead, within ? "" : " (over target)", outcome.fromSentenceEnd, outcome.uncalibrated.size(),
                outcome.failed > 0 ? (", " + std::to_string(outcome.failed) + " failed").c_str() : "",
                Percentile(outcome.tookMs, 0.5), *std::max_element(outcome.tookMs.begin(), outcome.tookMs.end()));
    std::fflush(stdout);
  }
  std::printf("\n%s\n", allWithin ? "Every case within its target." : "Some cases over their target.");
  return allWithin ? 0 : 1;
}
