/*
 * Turns the arguments after the program path into a CommandLineOptions, and builds the text that
 * --help prints. A cursor walks the arguments from left to right; an option's value is checked on
 * the spot, and the names that fit only some modes are noted in the lists of Given. Once the walk
 * is over and the run mode is settled, CheckFitsMode holds those lists against it, so an option
 * may stand before or after its command. Mistakes are thrown as CCommandLineError. The help asks
 * the same three platform tests as the parser, so both offer the same commands.
 */
#include "app/command_line_options.h"

#include "app/startup_switch.h"
#include "framework/command_line.h"
#include "nmea/time_sentence_kinds.h"
#include "platform/clock_sync_status.h"
#include "platform/line_params.h"
#include "platform/ntp_shm.h"
#include "platform/refclock_socket.h"
#include "sync/sync_result.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

// An option and its value, whether given as "--name value" or "--name=value".
class ArgumentCursor {
 public:
  // Keeps a reference to the caller's vector, which must outlive the cursor. Next() has to return
  // true once before any other method is called, since until then the index points at no argument.
  explicit ArgumentCursor(const std::vector<std::string>& arguments) : m_arguments(arguments) {}

  // Steps to the next argument and splits it at its first '=', so a later '=' stays in the value:
  // "--save=a=b" gives the name "--save" and the value "a=b". Without '=' the whole argument is
  // the name.
  bool Next() {
    if (++m_index >= m_arguments.size()) return false;
    const std::string& argument = m_arguments[m_index];
    const auto equals = argument.find('=');
    m_name = argument.substr(0, equals);
    // Cleared on each step; otherwise a value attached to one option would still be there for the
    // next one, and NoValue() would refuse a plain switch.
    m_attached.reset();
    if (equals != std::string::npos) m_attached = argument.substr(equals + 1);
    return true;
  }
  // Looks at the whole argument for two dashes. Words with one dash, such as "-h", therefore go to
  // TakeWord, while a bare "--" counts as an option and ends as an unknown one.
  bool IsOption() const { return m_arguments[m_index].starts_with("--"); }
  bool IsLast() const { return m_index + 1 == m_arguments.size(); }
  const std::string& Word() const { return m_arguments[m_index]; }
  const std::string& Name() const { return m_name; }
  const std::optional<std::string>& Attached() const { return m_attached; }

  // An attached value wins, even an empty one. Otherwise the cursor moves onto the following
  // argument and consumes it, so the main loop does not see it as a word of its own. That argument
  // is not inspected, which lets "--receiver-delay -20" work. Call it once per option: without an
  // attached value a second call would eat another argument.
  std::string Value() {
    if (m_attached) return *m_attached;
    if (m_index + 1 >= m_arguments.size()) throw CCommandLineError(m_name + " needs a value");
    return m_arguments[++m_index];
  }
  // Catches "--json=yes" and the like; without this check the text after '=' would be dropped
  // silently.
  void NoValue() const {
    if (m_attached) throw CCommandLineError(m_name + " takes no value");
  }

 private:
  const std::vector<std::string>& m_arguments;
  // The largest std::size_t: the first ++ in Next() wraps it to 0, the first argument. Unsigned
  // wrap-around is well defined.
  std::size_t m_index = static_cast<std::size_t>(-1);
  std::string m_name;
  std::optional<std::string> m_attached;
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Hands the value back so that it can wrap cursor.Value() in an assignment. It catches both
// "--port=" and a separate empty argument, which Value() lets through.
std::string NonEmpty(const std::string& name, const std::string& value) {
  if (value.empty()) throw CCommandLineError(name + " needs a value");
  return value;
}

// The time sentences the clock setter reads; the '$' may be left out,
// since a shell would take "$GPRMC" for a variable.
std::string SentenceKind(const std::string& name, const std::string& value) {
  std::string kind = value.starts_with('$') ? value : "$" + value;
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which a plain char may hold for bytes outside ASCII. With the '$' added above, "gprmc" becomes
  // "$GPRMC".
  std::transform(kind.begin(), kind.end(), kind.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // The search runs on the normalised form, but the message quotes the value as it was typed, so
  // the user recognises it.
  if (std::find(kTimeSentenceKinds.begin(), kTimeSentenceKinds.end(), kind) == kTimeSentenceKinds.end()) {
    throw CCommandLineError(name + ": " + Quoted(value) + " is not GPRMC, GPZDA, ZQZDA, GNRMC, GNZDA, INRMC or INZDA");
  }
  return kind;
}

// One line setting, judged by the rule the serial link applies to the port.
std::string LineSetting(const std::string& name, const std::string& key, const std::string& value) {
  // The value is pasted behind "key=" below, so a blank, tab or '=' inside it could make the text
  // read as more than one setting, as in "9600 parity=E". Such values are refused before the
  // parser sees them.
  const bool single = !value.empty() && value.find_first_of(" \t=") == std::string::npos;
  if (!single || !ParseLineParams(key + "=" + value)) {
    throw CCommandLineError(name + ": " + Quoted(value) + " is not a setting the serial port takes");
  }
  // Returned as typed and without its key.
  return value;
}

// The words must match exactly, in lower case, unlike the sentence kinds, which are accepted in
// either case.
int ZdaMode(const std::string& name, const std::string& value) {
  if (value == "plain") return ZDA_PLAIN;
  if (value == "minus-dst-hour") return ZDA_MINUS_DST_HOUR;
  if (value == "pc-zone") return ZDA_PC_ZONE;
  throw CCommandLineError(name + ": " + Quoted(value) + " is not plain, minus-dst-hour or pc-zone");
}

// A whole decimal number from `least` to `most`; `what` names its unit.
int WholeNumber(const std::string& name, const std::string& value, int least, int most, const std::string& what) {
  int number = 0;
  const char* end = value.data() + value.size();
  // std::from_chars takes a leading minus but no plus sign and no leading blanks, and reports
  // overflow as an error instead of wrapping.
  const auto [stop, error] = std::from_chars(value.data(), end, number);
  // Comparing `stop` with the end refuses trailing text: "20x" parses as 20 but stops one
  // character early. Both bounds are allowed, so --bursts takes 1 and 1000 but neither 0 nor 1001.
  // An empty value fails through `error`.
  if (error != std::errc() || stop != end || number < least || number > most) {
    throw CCommandLineError(name + ": " + Quoted(value) + " is not a number of " + what + " from " +
                            std::to_string(least) + " to " + std::to_string(most));
  }
  return number;
}

// Options that mean something only to some modes, and the words that go to
// the window.
struct Given {
  // Filled by --one-line, --receiver-delay, --dry-run, --sentence and --zda-mode. Despite the
  // name, a calibration accepts --sentence from this list, and the feeds accept --sentence and
  // --receiver-delay. The lists hold names in the order typed, so front() in a message is the
  // first one given.
  std::vector<std::string> syncOnly;
  std::vector<std::string> readOnly;
  // Holds --port alone, which goes with any command that opens a port, --find included, but not
  // with the window or the history.
  std::vector<std::string> commandOnly;
  std::vector<std::string> calibrateOnly;
  // Of the synchronisation's options, those that a feed does not take: it
  // sets neither clock nor zone.
  std::vector<std::string> setsClock;
  // The line's settings and the wait for the port, which a search for the
  // receiver chooses itself.
  std::vector<std::string> lineOrWait;
  // Separate from calibrateOnly because --store goes with two commands, --calibrate and --find.
  std::vector<std::string> store;
  // Every command prints its result as JSON, the history included.
  std::vector<std::string> json;
  // Arguments that are no "--" option. They are kept only to be refused when a command is given;
  // the options returned to the caller do not carry them.
  std::vector<std::string> words;
};

// These three texts only fill in "needs ..." messages for a command line without a command. They
// differ by what each option fits, so a new command has to be added to each list it belongs in.
constexpr char kCommands[] = "--sync-once, --read-port, --calibrate, --feed-chrony, --feed-shm or --find";
constexpr char kJsonCommands[] =
    "--sync-once, --read-port, --calibrate, --feed-chrony, --feed-shm, --find or --history";
// Leaves out --find, which refuses the line settings and the timeout.
constexpr char kReadingCommands[] = "--sync-once, --read-port, --calibrate, --feed-chrony or --feed-shm";

// A unit of NTP's shared memory: the last byte of ntpd's 127.127.28.UNIT.
int ShmUnit(const std::string& name, const std::string& value) {
  int unit = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, unit);
  // Any failed parse, trailing text or number outside the range ends in the same message; "-1"
  // does parse, and is stopped by the lower bound.
  if (value.empty() || error != std::errc() || stop != end || unit < 0 || unit > kMaxNtpShmUnit) {
    throw CCommandLineError(name + ": " + Quoted(value) + " is not a unit of NTP's shared memory, 0 to " +
                            std::to_string(kMaxNtpShmUnit));
  }
  return unit;
}

// A word that is no "--" option: "-h", a toolkit option for the window (with
// its value), the window's "StartUp" switch in whatever form its rule takes,
// or any other word. Other words that begin with '-', and empty ones, are
// mistakes.
void TakeWord(ArgumentCursor& cursor, CommandLineOptions& options, Given& given) {
  const std::string word = cursor.Word();
  if (word.empty()) throw CCommandLineError("unexpected empty argument");
  if (word == "-h") {
    options.mode = RunMode::Help;
    return;
  }
  // A word with a dash counts as the start-up switch only in the last place, so it is tested
  // before the toolkit options. Words without a dash are kept here without further judgement, and
  // CheckFitsMode refuses them if a command was given.
  if (!word.starts_with('-') || (cursor.IsLast() && HasStartUpSwitch(word))) {
    given.words.push_back(word);
    return;
  }
  switch (AfxToolkitOption(word)) {
    case ToolkitOption::ValueFollows:
      given.words.push_back(word);
      // Takes the toolkit option's value from the following argument, so that it is not judged as
      // a word by itself, and throws if nothing follows.
      given.words.push_back(cursor.Value());
      return;
    case ToolkitOption::WithValue:
      given.words.push_back(word);
      return;
    case ToolkitOption::None:
      throw CCommandLineError("unknown option " + word + " (Zentrik --help lists them)");
  }
}

// RunMode::Window doubles as "no command yet". Repeating the same command is harmless, while
// "--sync-once --read-port" throws and names --read-port, the later of the two.
void SetMode(CommandLineOptions& options, RunMode mode, const std::string& name) {
  if (options.mode != RunMode::Window && options.mode != mode) {
    throw CCommandLineError(name + " cannot be combined with another command");
  }
  options.mode = mode;
}

// Runs after all arguments are read, when the mode is final. A case that breaks goes on to the
// check for stray words at the end; a case that returns skips it.
void CheckFitsMode(const CommandLineOptions& options, const Given& given) {
  switch (options.mode) {
    case RunMode::Help:
    case RunMode::Version:
      // Help and version accept any other option beside them, although its value has already been
      // checked while parsing.
      return;
    case RunMode::History:
      // It reads the history alone, and only prints it as JSON or as text.
      for (const auto* names : {&given.commandOnly, &given.syncOnly, &given.readOnly, &given.calibrateOnly,
                                &given.lineOrWait, &given.store}) {
        if (!names->empty()) throw CCommandLineError(names->front() + " does not go with --history");
      }
      // The json list is left out of the loop above on purpose, since the history can be printed
      // that way. setsClock needs no test, because each of its names is in syncOnly too.
      break;
    case RunMode::Window:
      // The tests run in this fixed order, not in the order typed: "--baud 9600 --port COM3"
      // without a command is answered with a message about --port.
      if (!given.commandOnly.empty()) throw CCommandLineError(given.commandOnly.front() + " needs " + kCommands);
      if (!given.json.empty()) throw CCommandLineError("--json needs " + std::string(kJsonCommands));
      if (!given.lineOrWait.empty()) throw CCommandLineError(given.lineOrWait.front() + " needs " + kReadingCommands);
      if (!given.syncOnly.empty()) throw CCommandLineError(given.syncOnly.front() + " needs --sync-once");
      if (!given.calibrateOnly.empty()) throw CCommandLineError(given.calibrateOnly.front() + " needs --calibrate");
      if (!given.store.empty()) throw CCommandLineError("--store needs --calibrate or --find");
      if (!given.readOnly.empty()) throw CCommandLineError(given.readOnly.front() + " needs --read-port");
      // Returns instead of breaking, because loose words such as the start-up switch are meant for
      // the window.
      return;
    case RunMode::SyncOnce:
      if (!given.readOnly.empty()) throw CCommandLineError(given.readOnly.front() + " belongs to --read-port");
      if (!given.calibrateOnly.empty()) throw CCommandLineError(given.calibrateOnly.front() + " belongs to --calibrate");
      if (!given.store.empty()) throw CCommandLineError("--store belongs to --calibrate or --find");
      break;
    case RunMode::ReadPort:
      if (!given.syncOnly.empty()) throw CCommandLineError(given.syncOnly.front() + " belongs to --sync-once");
      if (!given.calibrateOnly.empty()) throw CCommandLineError(given.calibrateOnly.front() + " belongs to --calibrate");
      if (!given.store.empty()) throw CCommandLineError("--store belongs to --calibrate or --find");
      break;
    case RunMode::Calibrate:
      if (!given.readOnly.empty()) throw CCommandLineError(given.readOnly.front() + " belongs to --read-port");
      // The whole list is searched, not just its front: in "--sentence GPRMC --dry-run" the first
      // name is fine and the second is the one to refuse.
      for (const std::string& name : given.syncOnly) {
        if (name != "--sentence") throw CCommandLineError(name + " belongs to --sync-once");
      }
      break;
    case RunMode::FeedChrony:
    case RunMode::FeedShm:
      if (!given.readOnly.empty()) throw CCommandLineError(given.readOnly.front() + " belongs to --read-port");
      if (!given.calibrateOnly.empty()) throw CCommandLineError(given.calibrateOnly.front() + " belongs to --calibrate");
      if (!given.store.empty()) throw CCommandLineError("--store belongs to --calibrate or --find");
      // Tested in place of syncOnly, which also holds --sentence and --receiver-delay, both valid
      // for a feed. A new option for --sync-once that feeds must refuse has to be entered in both
      // lists.
      if (!given.setsClock.empty()) throw CCommandLineError(given.setsClock.front() + " belongs to --sync-once");
      break;
    case RunMode::Find:
      if (!given.readOnly.empty()) throw CCommandLineError(given.readOnly.front() + " belongs to --read-port");
      if (!given.calibrateOnly.empty()) throw CCommandLineError(given.calibrateOnly.front() + " belongs to --calibrate");
      if (!given.syncOnly.empty()) throw CCommandLineError(given.syncOnly.front() + " belongs to --sync-once");
      // --port is not in this list, so a search can still be limited to one port.
      if (!given.lineOrWait.empty()) {
        throw CCommandLineError(given.lineOrWait.front() +
                                " does not go with --find, which tries each speed itself for a bounded time");
      }
      break;
  }
  // Reached only with a command that runs without a window; such a command has no use for loose
  // words, so the first one is reported.
  if (!given.words.empty()) throw CCommandLineError("unexpected argument " + Quoted(given.words.front()));
}

// Calibrating needs a clock known to be right, feeding chrony its socket and
// feeding NTP's shared memory System V segments: where the system has none
// of them, the commands and their own options are not there. --store also
// keeps what --find found, which every system has.
bool IsInThisBuild(const std::string& name) {
  // --bursts shares the test of --calibrate, as it has no meaning without it. --store is not
  // listed here because --find takes it too.
  if (name == "--calibrate" || name == "--bursts") return CanReadClockSyncStatus();
  if (name == "--feed-chrony") return HasRefclockSockets();
  if (name == "--feed-shm") return HasNtpShm();
  return true;
}

}  // namespace

CommandLineOptions ParseCommandLineOptions(const std::vector<std::string>& arguments) {
  // Starts as a request for the window with nothing set. An option given twice overwrites its
  // earlier value, so the last --port counts.
  CommandLineOptions options;
  Given given;
  ArgumentCursor cursor(arguments);
  // Each turn uses up one argument, or two when an option takes its value from the next one.
  while (cursor.Next()) {
    if (!cursor.IsOption()) {
      TakeWord(cursor, options, given);
      continue;
    }
    const std::string name = cursor.Name();
    if (name == "--help") {
      cursor.NoValue();
      // Set directly instead of through SetMode, so help replaces a command given before it and
      // does not conflict with it.
      options.mode = RunMode::Help;
    } else if (name == "--version") {
      cursor.NoValue();
      // Help wins over version in either order: it is not replaced here, and --help replaces a
      // version request made earlier.
      if (options.mode != RunMode::Help) options.mode = RunMode::Version;
    } else if (name == "--sync-once") {
      cursor.NoValue();
      SetMode(options, RunMode::SyncOnce, name);
    } else if (name == "--read-port") {
      cursor.NoValue();
      SetMode(options, RunMode::ReadPort, name);
    } else if (name == "--history") {
      cursor.NoValue();
      SetMode(options, RunMode::History, name);
    } else if (!IsInThisBuild(name)) {
      // Has to stand before the branches for --calibrate, --bursts and the feeds, so that a system
      // without them reports an unknown option before its value is read. The wording is the same
      // as for a misspelt option.
      throw CCommandLineError("unknown option " + name + " (Zentrik --help lists them)");
    } else if (name == "--calibrate") {
      cursor.NoValue();
      SetMode(options, RunMode::Calibrate, name);
    } else if (name == "--feed-chrony") {
      // The value is read before the mode is set, so a missing or empty socket is reported ahead
      // of a clash with another command.
      options.chronySocket = NonEmpty(name, cursor.Value());
      SetMode(options, RunMode::FeedChrony, name);
    } else if (name == "--feed-shm") {
      options.shmUnit = ShmUnit(name, cursor.Value());
      SetMode(options, RunMode::FeedShm, name);
    } else if (name == "--find") {
      cursor.NoValue();
      SetMode(options, RunMode::Find, name);
    } else if (name == "--json") {
      cursor.NoValue();
      options.json = true;
      given.json.push_back(name);
    } else if (name == "--one-line") {
      cursor.NoValue();
      options.oneLine = true;
      // Entered in both lists: syncOnly for the checks of most modes, setsClock for the feeds,
      // which test only that one.
      given.syncOnly.push_back(name);
      given.setsClock.push_back(name);
    } else if (name == "--bursts") {
      options.bursts = WholeNumber(name, cursor.Value(), 1, kMaxBursts, "bursts");
      given.calibrateOnly.push_back(name);
    } else if (name == "--store") {
      cursor.NoValue();
      options.store = true;
      given.store.push_back(name);
    } else if (name == "--receiver-delay") {
      options.receiverDelay =
          WholeNumber(name, cursor.Value(), -kMaxReceiverDelayOption, kMaxReceiverDelayOption, "milliseconds");
      given.syncOnly.push_back(name);
    } else if (name == "--simulate") {
      cursor.NoValue();
      // Noted in no list, since it goes with the window as well as with commands. The combinations
      // it cannot be part of are tested one by one after the loop.
      options.simulate = true;
    } else if (name == "--dry-run") {
      cursor.NoValue();
      options.dryRun = true;
      given.syncOnly.push_back(name);
      given.setsClock.push_back(name);
    } else if (name == "--port") {
      options.port = NonEmpty(name, cursor.Value());
      given.commandOnly.push_back(name);
    } else if (name == "--baud") {
      // The name without its dashes is passed as the key, because LineSetting checks the value as
      // "baud=9600".
      options.baud = LineSetting(name, "baud", cursor.Value());
      given.lineOrWait.push_back(name);
    } else if (name == "--parity") {
      options.parity = LineSetting(name, "parity", cursor.Value());
      given.lineOrWait.push_back(name);
    } else if (name == "--data") {
      options.data = LineSetting(name, "data", cursor.Value());
      given.lineOrWait.push_back(name);
    } else if (name == "--stop") {
      options.stop = LineSetting(name, "stop", cursor.Value());
      given.lineOrWait.push_back(name);
    } else if (name == "--sentence") {
      options.sentence = SentenceKind(name, cursor.Value());
      given.syncOnly.push_back(name);
    } else if (name == "--zda-mode") {
      options.zdaMode = ZdaMode(name, cursor.Value());
      given.syncOnly.push_back(name);
      given.setsClock.push_back(name);
    } else if (name == "--buffer-size") {
      options.bufferSize = WholeNumber(name, cursor.Value(), kMinCaptureSize, kMaxCaptureSize, "bytes");
      given.readOnly.push_back(name);
    } else if (name == "--save") {
      // The file is optional, so it can only be attached: "--save=FILE".
      options.save = true;
      // Looks at the attached text instead of calling Value(), which would swallow the next
      // argument: in "--save --json" the file name would become "--json". A bare --save leaves
      // saveFile unset, while "--save=" throws.
      if (cursor.Attached()) options.saveFile = NonEmpty(name, *cursor.Attached());
      given.readOnly.push_back(name);
    } else if (name == "--timeout") {
      options.timeoutSeconds = WholeNumber(name, cursor.Value(), kMinTimeout, kMaxTimeout, "seconds");
      given.lineOrWait.push_back(name);
    } else {
      throw CCommandLineError("unknown option " + name + " (Zentrik --help lists them)");
    }
  }
  // Comes before the checks on pairs below, so an option that does not fit the mode at all is
  // reported first.
  CheckFitsMode(options, given);
  if (options.store && options.simulate) {
    throw CCommandLineError("--store cannot go with --simulate: the simulated receiver is not yours");
  }
  // Mode and switch can come in either order, so this can only be judged once the loop is done.
  if (options.mode == RunMode::FeedChrony && options.simulate) {
    throw CCommandLineError("--feed-chrony cannot go with --simulate: chrony would take this computer's own "
                            "clock for a GPS receiver");
  }
  if (options.mode == RunMode::FeedShm && options.simulate) {
    throw CCommandLineError("--feed-shm cannot go with --simulate: the NTP daemon would take this computer's own "
                            "clock for a GPS receiver");
  }
  if (options.mode == RunMode::Find && options.simulate) {
    throw CCommandLineError("--find cannot go with --simulate: the simulated receiver is on no serial port");
  }
  if (options.json && options.oneLine) throw CCommandLineError("--json cannot go with --one-line");
  return options;
}

// The commands and options this build has: Windows has no truth about its
// clock to calibrate against, no chrony to feed and no System V shared
// memory.
std::string CommandLineUsage() {
  const bool calibrate = CanReadClockSyncStatus();
  const bool chrony = HasRefclockSockets();
  const bool shm = HasNtpShm();
  // Picks the wordings that speak of feeds in general, where either kind of feed is enough.
  const bool feed = chrony || shm;
  // The raw strings begin right after the opening bracket and end with a newline, so the pieces
  // join without gaps. Line breaks and spaces inside them are printed as they stand.
  std::string usage = R"(Usage: Zentrik [--simulate] [StartUp]
       Zentrik --sync-once [options]
       Zentrik --read-port [options]
)";
  if (calibrate) usage += "       Zentrik --calibrate [options]\n";
  if (chrony) usage += "       Zentrik --feed-chrony SOCKET [options]\n";
  if (shm) usage += "       Zentrik --feed-shm UNIT [options]\n";
  usage += R"(       Zentrik --find [--port NAME] [--store]
       Zentrik --history [--json]
       Zentrik --help | -h
       Zentrik --version

Without a command Meridane opens its window; with StartUp as the very last
word it starts hidden in the notification area.
)" + AfxToolkitOptionsNote() + R"(
Commands, run without a window; they print what the window would show:
  --sync-once          read one time sentence from the port and set the clock
  --read-port          capture one buffer from the port and analyse it
)";
  if (calibrate) {
    usage += R"(  --calibrate          measure the receiver's delay against this computer's
                       clock, which NTP must keep right (needs --simulate or
                       a synchronised clock)
)";
  }
  if (chrony) {
    usage += R"(  --feed-chrony SOCKET send chrony samples of the bursts it dates through
                       its reference-clock socket SOCKET (refclock SOCK in
                       chrony.conf) until stopped; never sets the clock
)";
  }
  if (shm) {
    usage += R"(  --feed-shm UNIT      send ntpd, NTPsec or chrony the same samples through
                       NTP's shared memory, unit 0 to 255 (ntpd's
                       127.127.28.UNIT, chrony's refclock SHM UNIT); units 0
                       and 1 are root's
)";
  }
  usage += R"(  --find               look for a receiver on every serial port present (or
                       on --port alone) at 4800 to 115200 baud, listening
                       only, and list those that sent NMEA, best first
  --history            print the synchronisations so far (from history.tsv
                       in the state folder) and how fast the clock drifts
  --version            print the version and the build date: the date of
                       the source, before which no receiver's date is taken

Options; each one left out takes the stored setting:
)";
  // The test for chrony's sockets also picks the port wording: device paths and gpsd where they
  // exist, Windows port names otherwise.
  usage += chrony ? R"(  --port NAME          COMn (COM1 to COM16 through the [Ports] map), a device
                       path, or a receiver shared through gpsd:
                       gpsd://HOST:PORT, gpsd://HOST:PORT/DEVICE, gpsd://
                       (localhost:2947)
)"
                  : R"(  --port NAME          COMn, such as COM3 or COM21, or \\.\NAME
)";
  usage += R"(  --baud RATE          line speed, such as 4800 or 9600
  --parity P           N, E, O, M or S
  --data BITS          5, 6, 7 or 8
  --stop BITS          1, 1.5 or 2
)";
  // The longer text names three commands, so all three must be present; otherwise the help would
  // offer one that the parser rejects as unknown.
  if (calibrate && chrony && shm) {
    usage += R"(  --sentence KIND      GPRMC, GPZDA, ZQZDA, GNRMC, GNZDA, INRMC or INZDA
                       (--sync-once, --calibrate, --feed-chrony, --feed-shm)
)";
  } else {
    usage += "  --sentence KIND      GPRMC, GPZDA, ZQZDA, GNRMC, GNZDA, INRMC or INZDA\n"
             "                       (--sync-once)\n";
  }
  usage += R"(  --zda-mode MODE      plain, minus-dst-hour or pc-zone (--sync-once)
  --dry-run            simulated clock: show what the clock would be set to
                       and change nothing (--sync-once)
)";
  if (calibrate && chrony && shm) {
    // The limits in this text are typed by hand and must be changed together with the constants:
    // kMaxReceiverDelayOption here, kMaxBursts, the capture sizes and the timeouts further down.
    usage += R"(  --receiver-delay MS  the receiver starts its burst MS ms after the second
                       it names, -999 to 999, for this run (--sync-once,
                       --feed-chrony, --feed-shm; stored as nReceiverDelay
                       by --calibrate --store)
)";
  } else {
    usage += R"(  --receiver-delay MS  the receiver starts its burst MS ms after the second
                       it names, -999 to 999, for this run in place of the
                       stored nReceiverDelay (--sync-once)
)";
  }
  usage += R"(  --one-line           print the result in one line: the status and the
                       step the clock was set by (--sync-once)
)";
  // Both branches describe --store, which --find takes on every system; only the part about
  // keeping a measured delay depends on --calibrate.
  if (calibrate) {
    usage += R"(  --bursts N           bursts to measure, 1 to 1000, default 20 (--calibrate)
  --store              keep the measured delay as nReceiverDelay
                       (--calibrate), or the best receiver found as the
                       window's port, line and sentence (--find)
)";
  } else {
    usage += R"(  --store              keep the best receiver found as the window's port,
                       line and sentence (--find)
)";
  }
  usage += R"(  --json               print the result as one JSON object, or one JSON line
                       for each sample of a feed (every command)
  --buffer-size BYTES  512 to 8192 (--read-port)
  --save[=FILE]        save the capture to FILE, or to the stored save file
                       (Meridane.log in the home folder; on Windows
                       C:\Meridane.log or in Documents) (--read-port)
)";
  usage += feed ? R"(  --timeout SECONDS    stop waiting for the port after this long, 1 to 86400
                       (default: 30 for --sync-once and for each read of
                       a feed; for --read-port the capture's time on the
                       line at its baud rate plus 30)
)"
                  : R"(  --timeout SECONDS    stop waiting for the port after this long, 1 to 86400
                       (default: 30 for --sync-once; for --read-port the
                       capture's time on the line at its baud rate plus 30)
)";
  usage += R"(  --simulate           demonstration, with the window too: a simulated
                       receiver is COM1 (for this run only) and the default
                       port, and the clock is simulated

Exit codes of the commands:
)";
  // Mentions measuring and feeding together, so it needs --calibrate and at least one feed.
  usage += calibrate && feed ? R"(  0  Synchronization OK., or the capture was read (and saved), or the
     receiver's delay was measured (and stored), or a feed was stopped,
     or a receiver was found (and stored)
)"
                             : R"(  0  Synchronization OK., or the capture was read (and saved), or a
     receiver was found (and stored)
)";
  usage += R"(  1  Cmd check sum error.
  2  a wrong option or value
  3  System Time set error. Please check user access level.
  4  Synchro OK. Check sum error ignored.
)";
  // Names both feeds and the calibration, hence the test for all three. The number 5 covers
  // several failures, so a new one that ends in this code should be added to both texts.
  usage += calibrate && chrony && shm
               ? R"(  5  Synchronization failed., or the capture could not be read: the port
     failed, or sent nothing (or too little) within the timeout; or no
     burst could be dated, or the clock is no truth to calibrate against;
     or --feed-chrony's SOCKET can name no socket, or --feed-shm's UNIT
     has a segment this user may not make or write, or one of another
     size; or --find found no receiver; or --history could not read its
     file
)"
               : R"(  5  Synchronization failed., or the capture could not be read: the port
     failed, or sent nothing (or too little) within the timeout; or --find
     found no receiver; or --history could not read its file
)";
  usage += R"(  6  the port could not be opened or configured (for --find: the one
     --port names)
  7  the capture could not be saved

Exit code of the window:
  8  there is no display to show it on
)";
  return usage;
}
