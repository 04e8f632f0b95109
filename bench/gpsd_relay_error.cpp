// What reading the receiver through gpsd adds to the clock's error, measured
// side by side: two simulated receivers with the same sentences at the same
// baud rate, one read directly on its port and one through a gpsd of this
// harness's own (on a free port of 127.0.0.1), synchronised in turn.
//
// For each synchronisation, its error: the clock the window would set on
// taking the found message (the sentence's time plus the time since its
// burst began, as the clock setter adds it) against this machine's clock,
// whose second the simulator writes into each burst and starts it on. What
// gpsd adds is the difference between the two sources' errors.
//
//   gpsd_relay_error [runs]     (default 30 runs a source at each rate)
#include "bench/receiver_on_time.h"
#include "bench/serial_timed_window.h"
#include "framework/message_box.h"
#include "nmea/named_time_of_day.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"
#include "tests/support/private_gpsd.h"
#include "sim/simulator.h"


#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono;

// A simulated receiver, its writer at real-time priority where the system
// allows, so that its pace is the wire's.
struct Receiver {
  explicit Receiver(int baud) {
    nmeasim::SimOptions options;
    options.baud = baud;
    simulator = std::make_unique<nmeasim::Simulator>(options);
  }

  void Start() {
    if (!StartReceiverOnTime(*simulator)) {
      std::fprintf(stderr, "no real-time priority for the simulator: its lateness counts as error\n");
    }
  }

  std::unique_ptr<nmeasim::Simulator> simulator;
};

// The moment an RMC's time field names, on the day that puts it nearest to
// `near`.
system_clock::time_point RmcTime(const std::string& sentence, system_clock::time_point near) {
  const auto timeOfDay = NamedTimeOfDay(sentence)->SinceMidnight();
  return near + duration_cast<system_clock::duration>(TimeOfDayDifference(timeOfDay, near - floor<days>(near)));
}

// The error of one synchronisation, in ms.
std::optional<double> MeasureOne(const std::string& port, int baud, SerialTimedWindow& window) {
  const std::string line = "baud=" + std::to_string(baud) + " parity=N data=8 stop=1";
  StartSyncRead("$GPRMC", port, line, &window);
  const auto message = window.Take(30s);
  const auto setAt = system_clock::now();
  const std::optional<FoundBurst> taken = TakeFoundBurst();
  const auto age = taken ? round<milliseconds>(steady_clock::now() - taken->timing.secondBegan) : milliseconds(0);
  ClosePort();
  if (!message || message->message != WM_PORT_SYNC_FOUND || !taken) return std::nullopt;
  return duration<double, std::milli>(RmcTime(taken->sentence, setAt) + age - setAt).count();
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(fraction * double(values.size()) + 0.999999);
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

void Report(const char* source, const std::vector<double>& errors) {
  std::printf("  %-6s %2zu runs   error median %5.2f ms  5th %5.2f ms  95th %5.2f ms\n", source, errors.size(),
              Percentile(errors, 0.5), Percentile(errors, 0.05), Percentile(errors, 0.95));
}

}  // namespace

int main(int argc, char** argv) {
  const int runsPerSource = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  SetMessageBoxHook([](const std::string& text, UINT) {
    std::fprintf(stderr, "message box: %s\n", text.c_str());
    return IDOK;
  });

  for (const int baud : {4800, 9600, 38400}) {
    Receiver direct(baud);
    Receiver shared(baud);
    const PrivateGpsd gpsd(shared.simulator->DevicePath());
    direct.Start();
    shared.Start();
    SerialTimedWindow window;
    std::vector<double> directRuns, gpsdRuns;
    int failures = 0;
    while ((static_cast<int>(directRuns.size()) < runsPerSource || static_cast<int>(gpsdRuns.size()) < runsPerSource) &&
           failures < runsPerSource) {
      const auto viaPort = MeasureOne(direct.simulator->DevicePath(), baud, window);
      const auto viaGpsd = MeasureOne(gpsd.Address(), baud, window);
      if (viaPort) directRuns.push_back(*viaPort);
      if (viaGpsd) gpsdRuns.push_back(*viaGpsd);
      failures += (viaPort ? 0 : 1) + (viaGpsd ? 0 : 1);
    }
    if (directRuns.empty() || gpsdRuns.empty()) {
      std::fprintf(stderr, "%d baud: no run found its sentence\n", baud);
      return 1;
    }
    std::printf("%d baud, RMC after GGA, GSA and three GSV, ZDA after it\n", baud);
    Report("port", directRuns);
    Report("gpsd", gpsdRuns);
  }
  return 0;
}
