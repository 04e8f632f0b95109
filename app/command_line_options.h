// The program's own command-line options: the demonstration switch, and the
// commands that do one job without a window. Window start-up itself keeps to
// its "StartUp" rule (startup_switch.h), which reads the whole command line.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

enum class RunMode {
  Window,    // the window, as always
  SyncOnce,  // --sync-once: one synchronisation, printed
  ReadPort,  // --read-port: one monitor capture, printed
  Calibrate, // --calibrate: the receiver's output delay, measured
  FeedChrony, // --feed-chrony: samples for chrony, until stopped
  FeedShm,   // --feed-shm: samples for NTP's shared memory, until stopped
  Find,      // --find: the serial ports searched for a receiver
  History,   // --history: the synchronisations so far and the clock's drift
  Help,      // --help
  Version,   // --version
};

// What the command line asks for. Every setting left out here comes from the
// stored settings (headless_settings.h).
struct CommandLineOptions {
  RunMode mode = RunMode::Window;
  bool simulate = false;
  bool dryRun = false;
  std::optional<std::string> port;
  std::optional<std::string> sentence;  // one of kTimeSentenceKinds, such as "$GPRMC"
  std::optional<std::string> baud;
  std::optional<std::string> parity;
  std::optional<std::string> data;
  std::optional<std::string> stop;
  std::optional<int> zdaMode;     // ZDA_PLAIN, ZDA_MINUS_DST_HOUR or ZDA_PC_ZONE
  std::optional<int> bufferSize;  // kMinCaptureSize to kMaxCaptureSize
  bool save = false;
  std::optional<std::string> saveFile;  // with save: this file in place of the stored one
  std::optional<int> receiverDelay;     // ms, for this run in place of the stored one
  int bursts = 20;                      // bursts a calibration measures
  bool store = false;                   // the calibration's or the search's result is stored
  std::optional<int> timeoutSeconds;     // kMinTimeout to kMaxTimeout
  std::string chronySocket;             // --feed-chrony's socket
  int shmUnit = 0;                      // --feed-shm's unit, 0 to kMaxNtpShmUnit
  bool oneLine = false;                 // --sync-once's result in one line
  bool json = false;                    // the command's result as JSON
};

// The values --receiver-delay and --bursts take.
constexpr int kMaxReceiverDelayOption = 999;
constexpr int kMaxBursts = 1000;

// The capture sizes a monitor read may take.
constexpr int kMinCaptureSize = 512;
constexpr int kMaxCaptureSize = 8192;

// The longest a command waits for the port, in seconds.
constexpr int kMinTimeout = 1;
constexpr int kMaxTimeout = 86400;

// A command line that cannot be used; what() is one line naming the word at
// fault.
class CCommandLineError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// `arguments` are those after the program path. Options begin with "--"; a
// value follows its option as the next argument or after '='. Words that are
// no option are left to the window (the "StartUp" switch, the toolkit's own
// options) and are an error with a command. Throws CCommandLineError.
CommandLineOptions ParseCommandLineOptions(const std::vector<std::string>& arguments);

// What --help prints: the commands, options and exit codes.
std::string CommandLineUsage();
