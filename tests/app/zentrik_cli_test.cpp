// The program's command line as a user meets it: the Zentrik executable run
// in a process of its own with the test's private home, settings directory
// and zone file, and without the right to set the clock.
#include "tests/app/program_run.h"
#include "tests/support/other_program.h"
#include "tests/support/private_gpsd.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/two_gpsd_receivers.h"
#include "nmea/build_date.h"
#include "sim/simulator.h"
#include "sync/sync_history.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace {

// Waits RunProgram's default 30 seconds at most; a run killed at that point keeps exitCode -1 and
// so fails the checks of the code.
ProgramRun Zentrik(const std::vector<std::string>& arguments) { return RunProgram(ZENTRIK_PROGRAM, arguments); }

// Looks the directory up at each call, so it follows the environment that the child inherits.
// XDG_CONFIG_HOME must be set: a path cannot be made from a null pointer.
std::filesystem::path SettingsFile() {
  return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "Tarnwick" / "Zentrik.conf";
}

// Binary, so that carriage returns and every other byte can be compared; a file that cannot be
// opened reads as "".
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The newline in front makes the match a whole line, so at least one line must come before it:
// "a\nb\n" ends with line "b", but "b\n" alone does not.
bool EndsWithLine(const std::string& out, const std::string& line) { return out.ends_with("\n" + line + "\n"); }

TEST(ZentrikCommandLine, HelpListsCommandsOptionsAndExitCodes) {
  const ProgramRun run = Zentrik({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  // The last entry ties the number 6 to its meaning, which the tests of ports that cannot be
  // opened rely on.
  for (const char* word : {"--sync-once", "--read-port", "--simulate", "--dry-run", "--save[=FILE]", "StartUp", "--version",
                           "6  the port could not be opened or configured"}) {
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  }
  EXPECT_EQ(run.err, "");
}

// The build date is the day of the source, the floor for receivers' dates.
TEST(ZentrikCommandLine, VersionIsOneLineWithTheBuildDate) {
  const std::chrono::year_month_day built{kBuildDate};
  // Room for the ten characters of a date such as 2024-06-05 and the ending null; the zero padding
  // keeps the length the same for one-digit months and days.
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(built.year()),
                static_cast<unsigned>(built.month()), static_cast<unsigned>(built.day()));
  const ProgramRun run = Zentrik({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "Zentrik (Meridane) 1.05.00, build date " + std::string(date) + "\n");
  EXPECT_EQ(run.err, "");
}

TEST(ZentrikCommandLine, OneDashHelpIsHelp) {
  const ProgramRun run = Zentrik({"-h"});
  EXPECT_EQ(run.exitCode, 0);
  // Compared with a second run instead of a fixed text, so the help can change without this test.
  EXPECT_EQ(run.out, Zentrik({"--help"}).out);
}

TEST(ZentrikCommandLine, AWrongOptionOrValueIsOneLineAndCodeTwo) {
  // In turn: an unknown long option, an unknown short one, an empty argument, a buffer size that
  // is refused, and the window's switch mixed with a command-line option. Each must be refused
  // before anything reaches standard output.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--bogus"},
                                                    {"-x"},
                                                    {""},
                                                    {"--read-port", "--buffer-size", "1"},
                                                    {"--port", "COM2", "StartUp"}}) {
    const ProgramRun run = Zentrik(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments[0];
    EXPECT_TRUE(run.err.starts_with("Zentrik: ")) << run.err;
    // The first newline is also the last character, which means exactly one line. Empty output
    // would pass this too, as size() - 1 wraps round to npos; the check of the prefix above rules
    // that out.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(ZentrikCommandLine, TheWindowWithoutADisplayIsOneLineAndCodeEight) {
  const auto platform = EnvironmentValue("QT_QPA_PLATFORM");
  const auto display = EnvironmentValue("DISPLAY");
  const auto wayland = EnvironmentValue("WAYLAND_DISPLAY");
  // The child takes its environment from this process, so the display is hidden here and given
  // back right after the run. Qt's xcb plugin needs an X display, and with DISPLAY unset it has
  // none to connect to.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  const ProgramRun run = Zentrik({"StartUp"});
  RestoreEnvironment("QT_QPA_PLATFORM", platform);
  RestoreEnvironment("DISPLAY", display);
  RestoreEnvironment("WAYLAND_DISPLAY", wayland);

  EXPECT_EQ(run.exitCode, 8) << run.err;
  EXPECT_TRUE(run.err.starts_with("Zentrik: no display to show the window on (")) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

TEST(ZentrikCommandLine, TheDemonstrationSynchronisesAndCapturesAndStoresNothing) {
  // No port is named: the simulated receiver stands on COM1, as the closing line says.
  const ProgramRun sync = Zentrik({"--simulate", "--sync-once"});
  EXPECT_EQ(sync.exitCode, 0) << sync.out << sync.err;
  EXPECT_NE(sync.out.find("\nLast status:      Synchronization OK.\n"), std::string::npos) << sync.out;
  EXPECT_NE(sync.out.find("\nBuffer content:   $GPRMC,"), std::string::npos) << sync.out;
  EXPECT_TRUE(EndsWithLine(sync.out, "Demonstration: a simulated receiver on COM1 and a simulated clock; the "
                                     "computer's clock was not changed."))
      << sync.out;

  const std::filesystem::path capture = std::filesystem::path(std::getenv("HOME")) / "demo.log";
  const ProgramRun read = Zentrik({"--simulate", "--read-port", "--save=" + capture.string()});
  EXPECT_EQ(read.exitCode, 0) << read.out << read.err;
  EXPECT_NE(read.out.find("$PGZDA detected:  Yes\n"), std::string::npos) << read.out;
  // The save file begins with the header line, ended by CR LF, and the captured bytes follow it
  // directly. The run gives no buffer size, so 1024 is the default one.
  EXPECT_TRUE(ReadFile(capture).starts_with("========= Bytes Recieved: 1024 =========\r\n$GP"));
  EXPECT_FALSE(std::filesystem::exists(SettingsFile())) << "the demonstration's port is not stored";
}

// The demonstration's receiver runs on this computer's clock, so it serves
// as its own truth whether or not NTP keeps the clock.
TEST(ZentrikCommandLine, TheDemonstrationsReceiverCalibratesToAboutNoDelay) {
  const ProgramRun run = Zentrik({"--simulate", "--calibrate", "--bursts", "3"});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  double median = 1000;
  const std::size_t at = run.out.find("Receiver delay:   median ");
  ASSERT_NE(at, std::string::npos) << run.out;
  median = std::stod(run.out.substr(at + 25));
  EXPECT_LT(std::abs(median), 20.0) << run.out;
  EXPECT_NE(run.out.find(" over 3 bursts"), std::string::npos) << run.out;
  // What the quiet wait is for and how long it takes, before it begins.
  EXPECT_TRUE(run.err.starts_with("Zentrik: measuring the receiver's delay on 3 bursts of $GPRMC from COM1, one "
                                  "synchronisation read each: about 12 s"))
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(SettingsFile())) << "nothing is stored";
}

TEST(ZentrikCommandLine, ADryRunReadsTheStoredPortThroughThePortMap) {
  // The speed must equal the stored sBaud below. Neither port nor speed is given as an argument,
  // so the run can succeed only with the stored ones.
  nmeasim::SimOptions options;
  options.baud = 115200;
  nmeasim::Simulator receiver(options);
  receiver.Start();
  std::filesystem::create_directories(SettingsFile().parent_path());
  // COM5 is only a name; the [Ports] section leads it to the simulator's terminal. With nTimeCmd=1
  // stored the buffer must hold a GPZDA sentence, where the demonstration without stored settings
  // shows GPRMC.
  const std::string settings = "[Options]\nsPort=COM5\nsBaud=115200\nnTimeCmd=1\n\n[Ports]\nCOM5=" +
                               receiver.DevicePath() + "\n";
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before the child reads it.
  std::ofstream(SettingsFile()) << settings;

  const ProgramRun run = Zentrik({"--sync-once", "--dry-run"});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("\nBuffer content:   $GPZDA,"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\n$PGZDA detected:  Yes\n"), std::string::npos) << run.out;
  EXPECT_TRUE(EndsWithLine(run.out, "Dry run: a simulated clock; the computer's clock was not changed.")) << run.out;
  // Compares the whole text, so a value rewritten in another form or order would show too.
  EXPECT_EQ(ReadFile(SettingsFile()), settings) << "nothing is stored";
  // Other tests here expect no settings file at this path, so it must not outlive this one.
  std::filesystem::remove(SettingsFile());
}

// A stored value that the window's lists lack is named with the settings
// file, and its default runs the command.
TEST(ZentrikCommandLine, AnUnlistedStoredValueIsNamedWithItsFile) {
  nmeasim::SimOptions options;
  options.baud = 115200;
  nmeasim::Simulator receiver(options);
  receiver.Start();
  std::filesystem::create_directories(SettingsFile().parent_path());
  // Only nBuffSize is unlisted; port and speed are good, so the run still reaches the receiver and
  // shows which size it used.
  std::ofstream(SettingsFile()) << "[Options]\nsPort=COM5\nsBaud=115200\nnBuffSize=100\n\n[Ports]\nCOM5=" +
                                       receiver.DevicePath() + "\n";
  const ProgramRun run = Zentrik({"--read-port"});
  std::filesystem::remove(SettingsFile());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  // 1024 instead of the stored 100 shows that the default took its place. The note goes to
  // standard error and leaves the exit code at 0.
  EXPECT_NE(run.out.find("Bytes Recieved: 1024 "), std::string::npos) << "the default size: " << run.out;
  EXPECT_NE(run.err.find("Zentrik: The stored nBuffSize=100 in " + SettingsFile().string() +
                         " is not among the choices; the default is used.\n"),
            std::string::npos)
      << run.err;
}

// Whether the terminal device is marked for exclusive use. Root opens it
// all the same, which lets the test look.
bool IsExclusive(const std::string& device) {
  // O_NOCTTY keeps the terminal from becoming this process's controlling one, and O_NONBLOCK keeps
  // the open from waiting for a carrier.
  const int fd = open(device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int exclusive = 0;
  // TIOCGEXCL only reads the mark and does not change it. A device that cannot be opened or asked
  // gives false.
  const bool known = ioctl(fd, TIOCGEXCL, &exclusive) == 0;
  close(fd);
  return known && exclusive != 0;
}

// Whether process `pid` has `device` open; looked up without opening the
// device, which the program would take for another program using its port.
bool HasOpen(int pid, const std::string& device) {
  // Takes the errors of a process that has ended or a descriptor closed since the listing: the
  // listing is then empty, or the link reads as an empty path, and neither matches.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    // Each entry is a link to the path of an open file, so `device` must be the terminal's own
    // path, not a symbolic link to it.
    if (std::filesystem::read_symlink(entry.path(), error) == device) return true;
  }
  return false;
}

TEST(ZentrikCommandLine, AnEndingSignalClosesThePortFirst) {
  nmeasim::SimOptions options;
  options.faults.silent = true;
  nmeasim::Simulator receiver(options);
  receiver.Start();
  for (const std::string command : {"--sync-once", "--read-port", "--feed-chrony"}) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(command + " " + strsignal(signal));
      std::vector<std::string> arguments{command, "--port", receiver.DevicePath(), "--timeout", "60"};
      if (command == "--sync-once") arguments.push_back("--dry-run");
      if (command == "--feed-chrony") arguments.insert(arguments.begin() + 1, "/tmp/meridane-no-chronyd.sock");
      bool held = false;
      const ProgramRun run = RunProgram(ZENTRIK_PROGRAM, arguments, std::chrono::seconds(30), [&](int pid) {
            for (int i = 0; i < 500 && !held; ++i) {
              std::this_thread::sleep_for(std::chrono::milliseconds(10));
              held = HasOpen(pid, receiver.DevicePath());
            }
            kill(pid, signal);
          });
      EXPECT_TRUE(held) << "the command had the port open";
      // A feed stopped is a service stopped as asked; any other command
      // ends by the signal, as a shell expects.
      if (command == "--feed-chrony") {
        EXPECT_EQ(run.signal, 0) << run.out << run.err;
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
      } else {
        EXPECT_EQ(run.signal, signal) << run.out << run.err;
      }
      // The simulator keeps its end open, as a receiver's driver would.
      EXPECT_FALSE(IsExclusive(receiver.DevicePath()));
    }
  }
}

// A save file that is a FIFO takes the capture once a program reads it.
// Without one the wait ends at the timeout, or at a signal, which ends the
// program as it would have.
TEST(ZentrikCommandLine, ASaveToAFifoNobodyReadsEndsAtTheTimeoutOrASignal) {
  // Five bursts a second: the 512 bytes come within the 2 s of the timeout
  // wherever the read begins in the receiver's second.
  nmeasim::SimOptions options;
  options.baud = 38400;
  options.burstsPerSecond = 5;
  nmeasim::Simulator receiver{options};
  receiver.Start();
  const std::filesystem::path fifo = std::filesystem::path(std::getenv("HOME")) / "capture-fifo";
  std::filesystem::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::vector<std::string> arguments{"--read-port", "--port", receiver.DevicePath(), "--buffer-size", "512",
                                           "--save=" + fifo.string(), "--timeout", "4"};
  const ProgramRun timedOut = RunProgram(ZENTRIK_PROGRAM, arguments, std::chrono::seconds(30));
  EXPECT_EQ(timedOut.exitCode, 7) << timedOut.out << timedOut.err;
  EXPECT_EQ(timedOut.err, "Error of file " + fifo.string() + " saving!\n" + fifo.string() +
                              ": no program opened it for reading in time\n");

  // The port closed, the program is waiting for a reader of the FIFO.
  std::vector<std::string> waiting = arguments;
  waiting.back() = "60";
  bool saving = false;
  const ProgramRun signalled = RunProgram(ZENTRIK_PROGRAM, waiting, std::chrono::seconds(30), [&](int pid) {
    bool held = false;
    for (int i = 0; i < 1000 && !saving; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const bool holds = HasOpen(pid, receiver.DevicePath());
      saving = held && !holds;
      held = held || holds;
    }
    kill(pid, SIGTERM);
  });
  std::filesystem::remove(fifo);
  EXPECT_TRUE(saving) << "the capture was read and the port closed before the signal";
  EXPECT_EQ(signalled.signal, SIGTERM) << signalled.out << signalled.err;
}

TEST(ZentrikCommandLine, UnreadableSettingsAreNotedAndTheDefaultsUsed) {
  std::filesystem::create_directories(SettingsFile());  // a folder where the file belongs
  // The port does not exist, so the run ends soon after the settings were read, and both messages
  // are in one output.
  const ProgramRun run = Zentrik({"--sync-once", "--dry-run", "--port", "/dev/meridane-no-such-port"});
  std::filesystem::remove(SettingsFile());
  EXPECT_EQ(run.exitCode, 6);
  // The order is part of the check: the note on the settings comes before the port's failure, and
  // the exit code is the port's.
  EXPECT_EQ(run.err, "Zentrik: the stored settings in " + SettingsFile().string() +
                         " cannot be read; what cannot be read takes its default\n"
                         "The port /dev/meridane-no-such-port initiation failure!\n"
                         "/dev/meridane-no-such-port: no such device\n");
}

TEST(ZentrikCommandLine, APortThatCannotBeOpenedIsCodeSix) {
  const ProgramRun run = Zentrik({"--sync-once", "--dry-run", "--port", "/dev/meridane-no-such-port"});
  EXPECT_EQ(run.exitCode, 6);
  // The whole of standard error is compared, so a missing settings file, unlike an unreadable one,
  // must cause no note.
  EXPECT_EQ(run.err,
            "The port /dev/meridane-no-such-port initiation failure!\n"
            "/dev/meridane-no-such-port: no such device\n");
}

TEST(ZentrikCommandLine, TwoRunsShareOneReceiverThroughGpsd) {
  // At 9600 baud a burst fills about half of its second: the silence after it
  // stays far below the 1 s that would end a read, however late gpsd relays.
  nmeasim::SimOptions options;
  options.baud = 9600;
  nmeasim::Simulator receiver(options);
  // gpsd gets the device and its speed before the receiver starts to send. The wait comes last,
  // since there is nothing to relay until then.
  const PrivateGpsd gpsd(receiver.DevicePath(), options.baud);
  receiver.Start();
  gpsd.WaitUntilRelaying();
  const std::string note = "Zentrik: " + gpsd.Address() +
                           " reads the receiver through gpsd; the line settings do not apply, gpsd sets up the "
                           "receiver's line.\n";

  const ProgramRun sync = Zentrik({"--sync-once", "--dry-run", "--sentence", "GPZDA", "--port", gpsd.Address()});
  EXPECT_EQ(sync.exitCode, 0) << sync.out << sync.err;
  EXPECT_NE(sync.out.find("\nLast status:      Synchronization OK.\n"), std::string::npos) << sync.out;
  EXPECT_NE(sync.out.find("\nBuffer content:   $GPZDA,"), std::string::npos) << sync.out;
  // Equality, not a search: reading through gpsd gives this note once and no other message.
  EXPECT_EQ(sync.err, note);

  // Two captures at once, which a port held by one program cannot give.
  const auto capture = [&] { return Zentrik({"--read-port", "--buffer-size", "1024", "--port", gpsd.Address()}); };
  // launch::async makes this run start at once in a thread of its own. A deferred one would start
  // only at get(), after the second capture had ended, and the two would never share the receiver.
  auto first = std::async(std::launch::async, capture);
  const ProgramRun second = capture();
  for (const ProgramRun& read : {first.get(), second}) {
    EXPECT_EQ(read.exitCode, 0) << read.out << read.err;
    EXPECT_NE(read.out.find("========= Bytes Recieved: 1024 =========\r\n"), std::string::npos) << read.out;
    // Each capture must be whole: if gpsd split the stream between its clients, sentences would be
    // broken and errors counted.
    EXPECT_NE(read.out.find("\nErrors:           0 %\n"), std::string::npos) << read.out;
    EXPECT_NE(read.out.find("$PGZDA detected:  Yes\n"), std::string::npos) << read.out;
    EXPECT_EQ(read.err, note);
  }
}

TEST(ZentrikCommandLine, AGpsdThatDoesNotAnswerIsAPortError) {
  // A port that was free a moment ago has no listener, so the connection is refused at once
  // instead of timing out.
  const std::string port = std::to_string(FreeLocalPort());
  const std::string address = "gpsd://127.0.0.1:" + port;
  const ProgramRun run = Zentrik({"--read-port", "--port", address});
  EXPECT_EQ(run.exitCode, 6);
  // Only the end is compared, because other lines may come before it; the newline in front makes
  // the failure start on a line of its own.
  EXPECT_TRUE(run.err.ends_with("\nThe port " + address + " initiation failure!\ngpsd at 127.0.0.1:" + port +
                                ": connection refused; is gpsd running there?\n"))
      << run.err;
}

// Minutes into the UTC day that an RMC sentence names: "$GPRMC,hhmmss.ss,...".
int RmcMinuteOfDay(const std::string& sentence) {
  // "$GPRMC," takes positions 0 to 6, so the hour is at 7 and the minute at 9: "$GPRMC,151240.00"
  // gives 15 * 60 + 12 = 912.
  return std::stoi(sentence.substr(7, 2)) * 60 + std::stoi(sentence.substr(9, 2));
}

int MinuteOfDay(std::chrono::system_clock::time_point when) {
  // Flooring to days gives midnight UTC, the same day that RMC counts in. Seconds are cut off, as
  // they are for the sentence: 15:12:40 gives 912.
  const auto sinceMidnight = when - std::chrono::floor<std::chrono::days>(when);
  return static_cast<int>(std::chrono::duration_cast<std::chrono::minutes>(sinceMidnight).count());
}

// This computer's gpsd, as a run sees it, serves two receivers.
TEST(ZentrikCommandLine, AGpsdWithTwoReceiversKeepsItsDevicesAndARunReadsOneOfThem) {
  const TwoGpsdReceivers receivers;
  const PrivateGpsd& gpsd = receivers.gpsd;
  const nmeasim::Simulator& onTime = receivers.onTime;
  const nmeasim::Simulator& ahead = receivers.ahead;
  const std::optional<std::string> previous = EnvironmentValue("MERIDANE_GPSD");
  // The first run names a plain device, so it can learn of this gpsd only through the variable it
  // inherits.
  setenv("MERIDANE_GPSD", gpsd.Address().c_str(), 1);

  const ProgramRun held = Zentrik({"--read-port", "--port", ahead.DevicePath()});
  EXPECT_EQ(held.exitCode, 6);
  // The advice is an address that works: the device's path appended to that of gpsd picks this one
  // of the two receivers.
  EXPECT_EQ(held.err, "The port " + ahead.DevicePath() + " initiation failure!\ngpsd is using " +
                          ahead.DevicePath() + ": use " + gpsd.Address() + ahead.DevicePath() + "\n");

  const ProgramRun sync = Zentrik({"--sync-once", "--dry-run", "--sentence", "GPRMC", "--port", gpsd.Address()});
  // Put back before the first ASSERT, which would leave the test early and pass the private gpsd's
  // address on to later tests.
  RestoreEnvironment("MERIDANE_GPSD", previous);
  EXPECT_EQ(sync.exitCode, 0) << sync.out << sync.err;
  const std::string choice = "Zentrik: gpsd at 127.0.0.1:" + std::to_string(gpsd.Port()) + " serves 2 receivers: ";
  const std::string readAhead = gpsd.Address() + ahead.DevicePath();
  const std::string readOnTime = gpsd.Address() + onTime.DevicePath();
  // Which receiver sends first is not fixed, so either choice is right. The answer is kept because
  // it decides which time the sentence must carry.
  const bool choseAhead =
      sync.err.find(choice + "this run read " + readAhead + ", the first that sent; name one to choose it: " +
                    readOnTime + "\n") != std::string::npos;
  EXPECT_TRUE(choseAhead || sync.err.find(choice + "this run read " + readOnTime +
                                          ", the first that sent; name one to choose it: " + readAhead + "\n") !=
                                std::string::npos)
      << sync.err;
  // The sentence is the chosen receiver's: its time is that receiver's.
  const std::string label = "\nBuffer content:   ";
  const std::size_t at = sync.out.find(label);
  ASSERT_NE(at, std::string::npos) << sync.out;
  // The label itself starts with a newline, so the search for the line's end begins one character
  // later. With `at` 100, a label of 19 characters and the next newline at 180, the sentence is
  // the 61 characters from 119.
  const std::string sentence = sync.out.substr(at + label.size(), sync.out.find('\n', at + 1) - at - label.size());
  const int expected = MinuteOfDay(std::chrono::system_clock::now() + (choseAhead ? TwoGpsdReceivers::kAhead : std::chrono::minutes(0)));
  const int apart = std::abs(RmcMinuteOfDay(sentence) - expected);
  // A minute may turn between the sentence and the clock reading. Across midnight that looks like
  // almost a day: 23:59 is 1439 and 00:00 is 0, so 1439 apart also means one minute.
  EXPECT_TRUE(apart <= 1 || apart >= 24 * 60 - 1) << sentence << (choseAhead ? " read ahead" : " read on time");
}

// Users bring a network or shared receiver to serial-port programs through a
// pseudo-terminal that socat makes (here relaying the simulator's) and keeps
// open at both ends.
TEST(ZentrikCommandLine, ReadsAPseudoTerminalThatSocatMakesAndRefusesASecondReader) {
  nmeasim::SimOptions options;
  options.baud = 9600;
  nmeasim::Simulator receiver(options);
  const std::string link = (std::filesystem::path(std::getenv("HOME")) / "socat-gps").string();
  // socat puts a symbolic link to its new terminal at `link`, a fixed path to pass as the port.
  // "rawer" turns off the terminals' own processing, which could otherwise change line ends or
  // echo bytes back.
  OtherProgram socat({"socat", "pty,rawer,link=" + link, "open:" + receiver.DevicePath() + ",rawer"},
                     {link, receiver.DevicePath()});
  receiver.Start();

  const ProgramRun sync = Zentrik({"--sync-once", "--dry-run", "--baud", "9600", "--port", link});
  EXPECT_EQ(sync.exitCode, 0) << sync.out << sync.err;
  EXPECT_NE(sync.out.find("\nLast status:      Synchronization OK.\n"), std::string::npos) << sync.out;
  const ProgramRun read = Zentrik({"--read-port", "--buffer-size", "512", "--baud", "9600", "--port", link});
  EXPECT_EQ(read.exitCode, 0) << read.out << read.err;
  EXPECT_NE(read.out.find("========= Bytes Recieved: 512 =========\r\n"), std::string::npos) << read.out;

  // Opens the same terminal for reading and keeps it, as a second program using the receiver
  // would.
  OtherProgram cat({"cat", link}, {link});
  const ProgramRun refused = Zentrik({"--read-port", "--port", link});
  EXPECT_EQ(refused.exitCode, 6);
  // The refusal must name cat and its process id, not socat, which has the terminal open as well
  // but serves it.
  EXPECT_EQ(refused.err, "The port " + link + " initiation failure!\n" + link +
                             ": held by another program: " + cat.NameAndPid() + "\n");
}

// A simulator or replay may keep its terminal's far end open beside the
// master; this test process does so for the simulator it runs.
TEST(ZentrikCommandLine, ReadsASimulatorsPseudoTerminalWhoseFarEndItHoldsToo) {
  nmeasim::Simulator receiver(nmeasim::SimOptions{});
  // Held open for the whole run. Unlike cat above, this holder also has the master end, so it must
  // not be taken for another program using the port.
  const int farEnd = open(receiver.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(farEnd, 0);
  receiver.Start();
  const ProgramRun run = Zentrik({"--sync-once", "--dry-run", "--port", receiver.DevicePath()});
  // Closed only after the run has ended, or the program would not have met the held terminal at
  // all.
  close(farEnd);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("\nLast status:      Synchronization OK.\n"), std::string::npos) << run.out;
}

}  // namespace

namespace {

std::filesystem::path HistoryFile() {
  return std::filesystem::path(std::getenv("XDG_STATE_HOME")) / "meridane" / "history.tsv";
}

}  // namespace

// Neither the demonstration nor a dry run sets a clock that a history could
// speak of; a synchronisation that fails at the port leaves its line, and
// --history prints what the file holds with the drift.
TEST(ZentrikCommandLine, SynchronisationsLeaveTheirLinesInTheHistoryThatHistoryPrints) {
  std::filesystem::remove(HistoryFile());
  const ProgramRun demonstration = Zentrik({"--simulate", "--sync-once"});
  EXPECT_EQ(demonstration.exitCode, 0) << demonstration.err;
  const ProgramRun none = Zentrik({"--history"});
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_EQ(none.out, "History:          " + HistoryFile().string() + "\nSynchronizations: none yet\n");

  EXPECT_EQ(Zentrik({"--sync-once", "--port", "/dev/meridane-no-such-port"}).exitCode, 6);
  const std::string line = ReadFile(HistoryFile());
  EXPECT_NE(line.find("\t/dev/meridane-no-such-port\t$GPRMC\tport-error\t\t\n"), std::string::npos) << line;

  // Three settings two hours apart that each took 24 ms off: 3.3 ppm.
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  std::ofstream history(HistoryFile(), std::ios::app);
  for (int hoursAgo : {6, 4, 2}) {
    history << FormatHistoryTime(now - std::chrono::hours(hoursAgo)) << "\tCOM1\t$GPRMC\tok\t"
            << (hoursAgo == 6 ? 0 : -24) << "\t\n";
  }
  history.close();
  const ProgramRun printed = Zentrik({"--history"});
  EXPECT_EQ(printed.exitCode, 0);
  EXPECT_NE(printed.out.find("\nSynchronizations: Last day: 4 synchronizations, 1 failed. Last week: 4, 1 failed.\n"),
            std::string::npos)
      << printed.out;
  EXPECT_NE(printed.out.find("\nDrift:            +3.3 ppm: the clock gains 0.29 s a day (from 3 synchronizations "
                             "over 4.0 hours)\n"),
            std::string::npos)
      << printed.out;
  EXPECT_NE(printed.out.find("\nLast:             "), std::string::npos);
  EXPECT_NE(printed.out.find("UTC, ok, $GPRMC on COM1, clock set by -24 ms\n"), std::string::npos) << printed.out;
  EXPECT_EQ(Zentrik({"--history", "--port", "COM1"}).exitCode, 2);
  std::filesystem::remove(HistoryFile());
}
