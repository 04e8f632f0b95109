// How long a synchronisation takes, and where the time of the window's side
// goes, with the receiver simulator sending its default bursts (GGA, GSA,
// three GSV, RMC, ZDA) on a pseudo-terminal; with the machine as it is and
// under a load of the bench's own (two busy threads per core the process may
// run on):
//   took          from the start of the read to the found message
//   delivery      from the simulator's write of a byte to the moment the
//                 port handed it to a reader (the kernel's part: a
//                 pseudo-terminal's bytes are pushed to its reader by a
//                 kernel worker at normal priority)
//   wake          from the reader's post of the found message to the moment
//                 the waiting thread (the window's, here the bench's main
//                 thread, at normal priority) runs again to take it
//   handling      the window thread's part of taking the found message: the
//                 value taken and the clock set (the simulated clock here)
//
//   sync_duration [syncs]     (default 20 a case)
#include "bench/busy_load.h"
#include "bench/receiver_on_time.h"
#include "bench/serial_timed_window.h"
#include "framework/message_box.h"
#include "platform/serial_device.h"
#include "platform/simulated_clock.h"
#include "platform/system_clock.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"
#include "sim/simulator.h"
#include "sync/time_sync.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(fraction * double(values.size()) + 0.999999);
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// When the simulator wrote the last byte of each piece, on the system clock.
class WireLog {
 public:
  void Add(const std::string& piece, system_clock::time_point lastByte) {
    const std::lock_guard lock(m_mutex);
    m_written.push_back({piece, lastByte});
  }
  std::vector<std::pair<std::string, system_clock::time_point>> Written() {
    const std::lock_guard lock(m_mutex);
    return m_written;
  }
  void Clear() {
    const std::lock_guard lock(m_mutex);
    m_written.clear();
  }

 private:
  std::mutex m_mutex;
  std::vector<std::pair<std::string, system_clock::time_point>> m_written;
};

// How late the port handed each sentence's last byte to a reader of its
// own, reading for about three seconds: of the sentences that name their
// epoch, and so come once.
std::vector<double> DeliveryMs(const std::string& device, WireLog& wire) {
  SerialOpenResult opened = OpenSerialDevice(device);
  std::vector<double> late;
  if (!opened.device) return late;
  SerialDevice& port = *opened.device;
  port.SetTimeouts({milliseconds(1000), milliseconds(0), milliseconds(3000), milliseconds(0), milliseconds(0)});
  port.Purge();
  wire.Clear();
  std::string bytes(8192, '\0');
  const int count = port.Read(bytes.data(), static_cast<int>(bytes.size()));
  const auto steadyNow = steady_clock::now();
  const auto systemNow = system_clock::now();
  if (count <= 0) return late;
  bytes.resize(static_cast<std::size_t>(count));
  for (const auto& [piece, written] : wire.Written()) {
    const std::size_t at = bytes.find(piece);
    if (at == std::string::npos || bytes.find(piece, at + 1) != std::string::npos) continue;
    const auto arrived = port.ArrivalTime(static_cast<int>(at + piece.size() - 1));
    if (!arrived) continue;
    const auto arrivedSystem = systemNow - duration_cast<system_clock::duration>(steadyNow - *arrived);
    late.push_back(duration<double, std::milli>(arrivedSystem - written).count());
  }
  return late;
}

void Measure(int baud, bool busy, int syncs) {
  WireLog wire;
  nmeasim::SimOptions options;
  options.baud = baud;
  options.observer = [&wire](const std::string& piece, system_clock::time_point lastByte) { wire.Add(piece, lastByte); };
  nmeasim::Simulator receiver(options);
  if (!StartReceiverOnTime(receiver)) {
    std::fprintf(stderr, "no real-time priority for the simulator: its lateness counts as delivery\n");
  }
  const BusyLoad load(busy);
  const std::string line = "baud=" + std::to_string(baud) + " parity=N data=8 stop=1";
  SerialTimedWindow window;
  std::vector<double> took, wake, handling;
  for (int i = 0; i < syncs; ++i) {
    SYSTEMTIME start;
    OsClockBackend().GetSystemTime(&start);
    CSimulatedClock clock(start);
    InstallClockBackend(&clock);
    CTimeSync timeSync;
    const auto started = system_clock::now();
    StartSyncRead("$GPZDA", receiver.DevicePath(), line, &window);
    const auto message = window.Take(30s);
    const auto woke = system_clock::now();
    const auto handlingFrom = steady_clock::now();
    const std::optional<FoundBurst> found = TakeFoundBurst();
    if (message && message->message == WM_PORT_SYNC_FOUND && found) {
      timeSync.Synchronize(*found, ZDA_PC_ZONE, false, 0);
      handling.push_back(duration<double, std::micro>(steady_clock::now() - handlingFrom).count());
      took.push_back(duration<double, std::milli>(message->posted - started).count());
      wake.push_back(duration<double, std::milli>(woke - message->posted).count());
    }
    ClosePort();
    InstallClockBackend(nullptr);
  }
  const std::vector<double> delivery = DeliveryMs(receiver.DevicePath(), wire);
  const auto at = [](const std::vector<double>& values, double fraction) {
    return values.empty() ? NAN : Percentile(values, fraction);
  };
  std::printf("| %d | %s | %zu | %.0f | %.0f | %.2f | %.2f | %.2f | %.2f | %.0f | %.0f |\n", baud, busy ? "busy" : "none",
              took.size(), at(took, 0.5), at(took, 1.0), at(delivery, 0.5), at(delivery, 0.95), at(wake, 0.5),
              at(wake, 0.95), at(handling, 0.5), at(handling, 0.95));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int syncs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  SetMessageBoxHook([](const std::string& text, UINT) {
    std::fprintf(stderr, "message box: %s\n", text.c_str());
    return IDOK;
  });
  std::printf("| baud | load | syncs | took median ms | took max ms | delivery median ms | delivery p95 ms | "
              "wake median ms | wake p95 ms | handling median us | handling p95 us |\n"
              "|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const int baud : {4800, 9600, 38400}) {
    for (const bool busy : {false, true}) Measure(baud, busy, syncs);
  }
  return 0;
}
