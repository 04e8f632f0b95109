// How close chrony comes to the true time when Zentrik --feed-chrony (its
// SOCK refclock) or Zentrik --feed-shm (its SHM refclock, NTP's shared
// memory) feeds it: a simulated receiver on a pseudo-terminal, running on
// this machine's clock and starting each burst D = 37 ms (jitter ±0.3 ms)
// after its second, is read by the installed-to-be program with
// --receiver-delay 37, which feeds a chronyd of the harness's own (-x: the
// clock is never touched, refclock polled every 16 s as by default). The
// truth is this machine's clock, so every figure below is an error:
//   sample   each sample as chronyd took it (its refclocks log), true minus
//            system time: the dating of one burst;
//   chrony   chronyd's estimate of the clock's error ("System time" of
//            tracking) once it has selected the receiver, read every 4 s:
//            what chrony would correct the clock by.
//
//   chrony_feed_offset [minutes] [none|busy]
//     (default 3 minutes at each baud rate for each feed; busy: under the
//     harness's own load, two busy threads per core)
#include "bench/busy_load.h"
#include "bench/receiver_on_time.h"
#include "nmea/receiver_delay.h"
#include "tests/app/program_run.h"
#include "tests/support/ntp_shm_reader.h"
#include "tests/support/private_chronyd.h"
#include "sim/simulator.h"

#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono;

std::vector<double> Absolute(std::vector<double> values) {
  for (double& value : values) value = std::abs(value);
  return values;
}

// The raw offsets of chronyd's refclocks log, in ms: the seventh column of
// each sample's line ("date time refid DP L P raw-offset cooked-offset disp").
std::vector<double> LoggedSamples(const std::filesystem::path& log) {
  std::vector<double> samples;
  std::ifstream file(log);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string date, time, refid, dp, leap, pulse, raw;
    if (!(fields >> date >> time >> refid >> dp >> leap >> pulse >> raw) || refid != "GPS" || dp == "-") continue;
    samples.push_back(std::stod(raw) * 1000.0);
  }
  return samples;
}

void PrintRow(const char* feed, const char* what, int baud, const std::vector<double>& ms) {
  if (ms.empty()) {
    std::printf("| %5d | %s | %-6s | none |\n", baud, feed, what);
    return;
  }
  std::printf("| %5d | %s | %-6s | %4zu | %+8.2f | %7.2f | %7.2f |\n", baud, feed, what, ms.size(),
              Percentile(ms, 0.5), Percentile(Absolute(ms), 0.95), Percentile(ms, 0.95) - Percentile(ms, 0.05));
}

enum class Feed { kSock, kShm };

void MeasureAt(int baud, minutes length, Feed feed) {
  // A unit of the harness's own, made by chronyd and removed after.
  std::optional<NtpShmReader> unit;
  if (feed == Feed::kShm) unit.emplace();
  PrivateChronyd chronyd("", true, unit ? std::optional<int>(unit->Unit()) : std::nullopt);
  nmeasim::SimOptions options;
  options.baud = baud;
  options.outputDelay = 37ms;
  options.jitter = 300us;
  nmeasim::Simulator receiver(options);
  if (!StartReceiverOnTime(receiver)) {
    std::fprintf(stderr, "note: no real-time priority for the simulator's writer; its lateness counts as error\n");
  }

  std::vector<double> estimates;
  std::vector<std::string> arguments = {"--port", receiver.DevicePath(), "--baud", std::to_string(baud),
                                        "--sentence", "GPRMC", "--receiver-delay", "37"};
  if (unit) {
    arguments.insert(arguments.begin(), {"--feed-shm", std::to_string(unit->Unit())});
  } else {
    arguments.insert(arguments.begin(), {"--feed-chrony", chronyd.RefclockSocket()});
  }
  const ProgramRun run = RunProgram(
      ZENTRIK_PROGRAM, arguments,
      duration_cast<seconds>(length) + 60s, [&](int pid) {
        const auto end = steady_clock::now() + length;
        while (steady_clock::now() < end) {
          if (const auto error = chronyd.SystemClockError()) estimates.push_back(*error * 1000.0);
          std::this_thread::sleep_for(4s);
        }
        kill(pid, SIGTERM);
      });
  if (!run.err.empty()) std::fprintf(stderr, "%s", run.err.c_str());
  const char* name = unit ? "SHM " : "SOCK";
  PrintRow(name, "sample", baud, LoggedSamples(chronyd.RefclockLog()));
  PrintRow(name, "chrony", baud, estimates);
}

}  // namespace

int main(int argc, char** argv) {
  const minutes length{argc > 1 ? std::atoi(argv[1]) : 3};
  const std::string load = argc > 2 ? argv[2] : "none";
  if (length.count() < 1 || (load != "none" && load != "busy")) {
    std::fprintf(stderr, "usage: chrony_feed_offset [minutes] [none|busy]\n");
    return 2;
  }
  const BusyLoad busy(load == "busy");
  std::printf("| baud | feed | figure | count | median ms | p95 of abs ms | spread 5th-95th ms |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const int baud : {4800, 9600, 38400}) {
    for (const Feed feed : {Feed::kSock, Feed::kShm}) MeasureAt(baud, length, feed);
  }
  return 0;
}
