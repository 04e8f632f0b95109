/*
 * Runs a private chronyd and questions it through chronyc. The constructor writes a configuration
 * into a new temporary directory, starts the daemon on it and returns once the sockets it needs
 * exist, so Ask can be used straight away. RefclockSource and SystemClockError both go through Ask
 * and pick fields by position from its comma-separated lines, looking for the reference id GPS
 * that the configuration sets. The log stays readable after Stop, until destruction deletes the
 * directory.
 */
#include "tests/support/private_chronyd.h"

#include "tests/support/daemon_process.h"
#include "tests/support/scoped_environment.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Where Debian's chrony package puts them.
constexpr const char* CHRONYD_PROGRAM = "/usr/sbin/chronyd";
constexpr const char* CHRONYC_PROGRAM = "/usr/bin/chronyc";

std::string ThisUser() {
  const passwd* const user = getpwuid(geteuid());
  if (user == nullptr) throw std::runtime_error("this process's user has no name");
  return user->pw_name;
}

// Empty fields in the middle are kept, so positions hold: "a,,b" gives three fields. A trailing
// comma adds none, and an empty line gives an empty list.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream stream(line);
  std::string field;
  while (std::getline(stream, field, ',')) fields.push_back(field);
  return fields;
}

}  // namespace

PrivateChronyd::PrivateChronyd(const std::string& refclockOptions, bool logRefclocks, std::optional<int> shmUnit)
    : m_directory(MakeTempDirectory("meridane-chronyd")) {
  if (access(CHRONYD_PROGRAM, X_OK) != 0 || access(CHRONYC_PROGRAM, X_OK) != 0) {
    throw std::runtime_error("chronyd or chronyc is missing; scripts/setup installs them");
  }
  // chronyd takes a command socket only in a directory that no one else may
  // enter: the private directory is this user's alone.
  std::ofstream config(m_directory / "chrony.conf");
  const std::string driver = shmUnit ? "SHM " + std::to_string(*shmUnit) : "SOCK " + RefclockSocket();
  config << "refclock " << driver << " refid GPS " << refclockOptions << "\n"
         << "bindcmdaddress " << (m_directory / "chronyd.sock").string() << "\n"
         << "cmdport 0\n"
         << "port 0\n"
         << "pidfile " << (m_directory / "chronyd.pid").string() << "\n";
  if (logRefclocks) {
    std::filesystem::create_directory(m_directory / "log");
    config << "logdir " << (m_directory / "log").string() << "\nlog refclocks\n";
  }
  // Flushes the buffered text, so that chronyd finds the whole configuration when it starts.
  config.close();

  // -x: the clock is never touched, whatever chronyd measures.
  std::vector<std::string> arguments = {CHRONYD_PROGRAM, "-x", "-d", "-f", (m_directory / "chrony.conf").string(),
                                        "-u", ThisUser()};
  // chronyd refuses to start without root privileges unless -U turns that check off.
  if (geteuid() != 0) arguments.push_back("-U");
  m_pid = StartDaemon(arguments, (m_directory / "chronyd.log").string());

  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // With shared memory there is no reference-clock socket to wait for, only the command socket.
  while ((!shmUnit && !std::filesystem::exists(RefclockSocket())) ||
         !std::filesystem::exists(m_directory / "chronyd.sock")) {
    if (HasEnded(m_pid) || std::chrono::steady_clock::now() > deadline) {
      m_pid = -1;
      throw std::runtime_error("chronyd made no sockets: " + Log());
    }
    std::this_thread::sleep_for(20ms);
  }
}

PrivateChronyd::~PrivateChronyd() {
  // Stopped first, so that chronyd is not still using the directory as it is deleted; the error
  // code keeps a failed deletion from throwing out of the destructor.
  Stop();
  std::error_code ignored;
  std::filesystem::remove_all(m_directory, ignored);
}

std::vector<std::vector<std::string>> PrivateChronyd::Ask(const std::string& command) const {
  const std::string commandLine =
      std::string(CHRONYC_PROGRAM) + " -n -c -h " + (m_directory / "chronyd.sock").string() + " " + command;
  // pclose waits for chronyc to end. Its exit status is not looked at, so a chronyc that prints
  // nothing gives an empty list rather than an exception.
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(commandLine.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("chronyc could not be started");
  std::string answer;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr) answer += buffer.data();
  std::vector<std::vector<std::string>> lines;
  std::istringstream stream(answer);
  std::string line;
  while (std::getline(stream, line)) lines.push_back(SplitFields(line));
  return lines;
}

std::optional<std::vector<std::string>> PrivateChronyd::RefclockSource() const {
  for (const std::vector<std::string>& source : Ask("sources")) {
    if (source.size() > 2 && source[2] == "GPS") return source;
  }
  return std::nullopt;
}

std::optional<double> PrivateChronyd::SystemClockError() const {
  // One line is expected; no answer, or one with too few fields, gives none just as an unselected
  // source does.
  const std::vector<std::vector<std::string>> tracking = Ask("tracking");
  // Reference id, name, stratum, reference time, system time, ...; the name
  // of the selected source, or empty before there is one.
  if (tracking.size() != 1 || tracking[0].size() < 5 || tracking[0][1] != "GPS") return std::nullopt;
  return std::stod(tracking[0][4]);
}

std::string PrivateChronyd::Log() const {
  std::ifstream file(m_directory / "chronyd.log");
  return {std::istreambuf_iterator<char>(file), {}};
}

// StopDaemon sets m_pid to -1, so the destructor's call after an earlier Stop does nothing.
void PrivateChronyd::Stop() { StopDaemon(m_pid); }
