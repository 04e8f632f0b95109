// The program's start against a bare toolkit dialog with a tray icon, all
// started by this runner in the same run on the same display: time from
// launch to the window on screen, resident memory once started, and CPU time
// used while idle. The program is zentrik_start_probe (Zentrik's start-up on
// the simulated clock); the yardsticks are bare_tray_dialog at the same
// window size, empty and with one label, since a window that shows no text
// never loads a font. All lie beside this runner. The target: within 1.2
// times the bare dialog on each.
//
//   xvfb-run -a window_start_bench [starts] [idle seconds]   (default 20, 60)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono;

struct Started {
  pid_t pid = -1;
  double startMs = 0;
  int width = 0;
  int height = 0;
};

// Launches the program and waits for it to report its window exposed.
Started Launch(const std::filesystem::path& program, const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe");
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  setenv("MERIDANE_BENCH_SHOWN_FD", std::to_string(fds[1]).c_str(), 1);
  std::vector<std::string> argvText{program.string()};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argvText) argv.push_back(arg.data());
  argv.push_back(nullptr);

  Started started;
  const auto launched = steady_clock::now();
  if (posix_spawn(&started.pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + program.string());
  }
  close(fds[1]);
  pollfd shown{fds[0], POLLIN, 0};
  if (poll(&shown, 1, 30000) != 1) throw std::runtime_error(program.string() + " showed no window");
  started.startMs = duration<double, std::milli>(steady_clock::now() - launched).count();
  char line[64] = {};
  const ssize_t got = read(fds[0], line, sizeof line - 1);
  close(fds[0]);
  if (got <= 0 || std::sscanf(line, "%d %d", &started.width, &started.height) != 2) {
    throw std::runtime_error(program.string() + " reported no window size");
  }
  return started;
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

double ResidentMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  throw std::runtime_error("no VmRSS");
}

// CPU time of the process so far, threads that have ended included, in
// the kernel's clock ticks (10 ms here).
double CpuMs(pid_t pid) {
  std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
  // Fields after the command name, which is in parentheses and may hold blanks.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14 || number == 15) ticks += std::stod(field);
  }
  return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Contender {
  const char* name;
  std::filesystem::path path;
  std::vector<std::string> args;
  std::vector<double> startMs;
  std::vector<double> residentMiB;
  double idleCpuMs = 0;
};

void Report(const char* what, const char* unit, double program, const std::vector<double>& yardsticks) {
  std::printf("%-28s %10.3f", (std::string(what) + " (" + unit + ")").c_str(), program);
  for (const double yardstick : yardsticks) {
    const char* verdict = program <= 1.2 * yardstick ? "ok" : "OVER";
    if (yardstick > 0) {
      std::printf(" %10.3f %6.2f %-5s", yardstick, program / yardstick, verdict);
    } else {
      std::printf(" %10.3f %6s %-5s", yardstick, "-", verdict);
    }
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const int starts = argc > 1 ? std::atoi(argv[1]) : 20;
  const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 60;
  const std::filesystem::path here = std::filesystem::read_symlink("/proc/self/exe").parent_path();

  // The program's settings go to a store of this run's own.
  std::string home = (std::filesystem::temp_directory_path() / "meridane-bench-XXXXXX").string();
  if (mkdtemp(home.data()) == nullptr) throw std::runtime_error("mkdtemp");
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);

  // A first start of each fills the file caches; its figures are dropped.
  const Started warm = Launch(here / "zentrik_start_probe", {});
  Stop(warm.pid);
  const std::string width = std::to_string(warm.width);
  const std::string height = std::to_string(warm.height);
  std::vector<Contender> contenders = {
      {"Zentrik", here / "zentrik_start_probe", {}, {}, {}},
      {"bare", here / "bare_tray_dialog", {width, height}, {}, {}},
      {"bare+text", here / "bare_tray_dialog", {width, height, "Synchronized at:"}, {}, {}},
  };
  for (Contender& contender : contenders) Stop(Launch(contender.path, contender.args).pid);

  for (int i = 0; i < starts; ++i) {
    for (Contender& contender : contenders) {
      const Started started = Launch(contender.path, contender.args);
      std::this_thread::sleep_for(1s);
      contender.startMs.push_back(started.startMs);
      contender.residentMiB.push_back(ResidentMiB(started.pid));
      Stop(started.pid);
    }
  }

  std::vector<Started> idle;
  for (const Contender& contender : contenders) idle.push_back(Launch(contender.path, contender.args));
  std::this_thread::sleep_for(2s);
  std::vector<double> cpuBefore;
  for (const Started& started : idle) cpuBefore.push_back(CpuMs(started.pid));
  std::this_thread::sleep_for(seconds(idleSeconds));
  for (std::size_t i = 0; i < idle.size(); ++i) {
    contenders[i].idleCpuMs = CpuMs(idle[i].pid) - cpuBefore[i];
    Stop(idle[i].pid);
  }
  std::filesystem::remove_all(home);

  std::printf("window %d x %d px, %d starts each (medians), %d s idle\n", warm.width, warm.height, starts, idleSeconds);
  std::printf("%-28s %10s %10s %6s %-5s %10s %6s\n", "", contenders[0].name, contenders[1].name, "ratio", "",
              contenders[2].name, "ratio");
  const auto medians = [&](auto member) {
    std::vector<double> values;
    for (std::size_t i = 1; i < contenders.size(); ++i) values.push_back(Median(contenders[i].*member));
    return values;
  };
  Report("start to window shown", "ms", Median(contenders[0].startMs), medians(&Contender::startMs));
  Report("resident memory", "MiB", Median(contenders[0].residentMiB), medians(&Contender::residentMiB));
  Report("CPU while idle", "ms", contenders[0].idleCpuMs, {contenders[1].idleCpuMs, contenders[2].idleCpuMs});
  return 0;
}
