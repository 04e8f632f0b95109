// How exactly a synchronisation on a COM port sets the clock, for the Windows
// build under Wine: scripts/windows-bench runs the receiver simulator on the
// Linux side of the port, where it starts each burst a fixed output delay
// after the second that its sentences name, by the same system clock that
// Wine gives this program. The program is not told the delay.
//
// First a calibration finds the receiver's delay from bursts of its own (as
// --calibrate does); then each synchronisation sets the simulated clock, and
// its error is the value set, corrected by that delay, minus the true time
// at the moment of setting. Printed in ms: the calibrated delay, and the
// error's median, 95th percentile of its absolute value, spread (5th to
// 95th percentile) and the largest absolute value, which at 20 syncs the
// percentiles leave out. Target without byte grouping: p95 <= 3 ms.
//
// With --load busy, calibration and synchronisations run under a load of the
// benchmark's own, two busy threads per core at normal priority, as
// sync_accuracy's does on Linux.
//
//   com_port_accuracy --port COM5 --baud 4800 --sentence RMC [--syncs 20] [--calibration 10] [--load none|busy]
#include "bench/busy_load.h"
#include "bench/serial_timed_window.h"
#include "bench/setting_error.h"
#include "framework/message_box.h"
#include "nmea/receiver_delay.h"
#include "sync/time_sync.h"
#include "platform/simulated_clock.h"
#include "platform/system_clock.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

struct Settings {
  std::string port = "COM5";
  int baud = 4800;
  std::string sentence = "RMC";
  int syncs = 20;
  int calibration = 10;
  bool busy = false;
};

bool LoadNamed(const std::string& value) {
  if (value != "none" && value != "busy") throw std::invalid_argument("--load takes none or busy, not " + value);
  return value == "busy";
}

Settings ParseArguments(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--port") settings.port = value;
    else if (name == "--baud") settings.baud = std::stoi(value);
    else if (name == "--sentence") settings.sentence = value;
    else if (name == "--syncs") settings.syncs = std::stoi(value);
    else if (name == "--calibration") settings.calibration = std::stoi(value);
    else if (name == "--load") settings.busy = LoadNamed(value);
    else throw std::invalid_argument("unknown option " + name);
  }
  return settings;
}

// The receiver's delay by the calibration's rule: the median of the bursts
// that could be dated from their start, rounded to a millisecond as stored.
std::optional<double> CalibratedDelay(const Settings& settings, const std::string& kind, const std::string& line) {
  SerialTimedWindow window;
  std::vector<double> delays;
  for (int i = 0; i < settings.calibration; ++i) {
    StartSyncRead(kind, settings.port, line, &window);
    const auto message = window.Take(30s);
    const std::optional<FoundBurst> found = TakeFoundBurst();
    if (message && message->message == WM_PORT_SYNC_FOUND && found) {
      if (const auto delay = ReceiverDelayOf(found->sentence, found->timing, steady_clock::now(), system_clock::now())) {
        delays.push_back(delay->count());
      }
    }
    ClosePort();
  }
  if (delays.empty()) return std::nullopt;
  return std::round(Percentile(delays, 0.5));
}

// One synchronisation's error without the receiver's delay, in ms; nullopt
// when it set no clock.
std::optional<double> UncalibratedError(const Settings& settings, const std::string& kind, const std::string& line) {
  SerialTimedWindow window;
  SYSTEMTIME start;
  OsClockBackend().GetSystemTime(&start);
  CSimulatedClock clock(start);
  InstallClockBackend(&clock);
  CTimeSync timeSync;
  StartSyncRead(kind, settings.port, line, &window);
  const auto message = window.Take(30s);
  const std::optional<FoundBurst> found = TakeFoundBurst();
  std::optional<double> error;
  if (message && message->message == WM_PORT_SYNC_FOUND && found) {
    error = SynchronizeAndMeasure(timeSync, clock, *found).errorMs;
  }
  ClosePort();
  InstallClockBackend(nullptr);
  return error;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  try {
    settings = ParseArguments(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "com_port_accuracy: %s\n", error.what());
    return 2;
  }
  SetMessageBoxHook([](const std::string& text, UINT) {
    std::fprintf(stderr, "message box: %s\n", text.c_str());
    return IDOK;
  });
  const std::string kind = "$GP" + settings.sentence;
  const std::string line = "baud=" + std::to_string(settings.baud) + " parity=N data=8 stop=1";
  const char* loadName = settings.busy ? "busy" : "none";
  const BusyLoad load(settings.busy);
  const std::optional<double> delay = CalibratedDelay(settings, kind, line);
  if (!delay) {
    std::printf("| %s | %d | %s | %s | no burst could be dated |\n", settings.port.c_str(), settings.baud,
                settings.sentence.c_str(), loadName);
    return 1;
  }
  std::vector<double> errors;
  std::vector<double> absolute;
  for (int i = 0; i < settings.syncs; ++i) {
    if (const auto error = UncalibratedError(settings, kind, line)) {
      errors.push_back(*error + *delay);
      absolute.push_back(std::abs(errors.back()));
    }
  }
  if (errors.empty()) {
    std::printf("| %s | %d | %s | %s | no sync succeeded |\n", settings.port.c_str(), settings.baud,
                settings.sentence.c_str(), loadName);
    return 1;
  }
  const double p95 = Percentile(absolute, 0.95);
  std::printf("| %s | %d | %s | %s | %.0f | %.2f | %.2f%s | %.2f | %.2f | %zu of %d |\n", settings.port.c_str(),
              settings.baud, settings.sentence.c_str(), loadName, *delay, Percentile(errors, 0.5), p95,
              p95 <= 3.0 ? "" : " (over target)", Percentile(errors, 0.95) - Percentile(errors, 0.05),
              *std::max_element(absolute.begin(), absolute.end()), errors.size(), settings.syncs);
  return 0;
}
