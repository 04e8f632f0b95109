// The program's own options: what each command line asks for, and the
// command lines that are refused with one line naming the fault.
#include "app/command_line_options.h"

#include "sync/sync_result.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// Words that name no command leave the mode at Window. A dashed word ending in StartUp passes here
// as the last word ("-xStartUp"), while "-StartUp" followed by "StartUp" is refused in
// WrongOptionsAndValuesAreNamed, so the position counts as well as the spelling.
TEST(CommandLineOptions, WindowStartsKeepTheirWordsForTheWindow) {
  for (const Words& words :
       {Words{}, Words{"StartUp"}, Words{"/StartUp"}, Words{"startup", "StartUp"}, Words{"-platform", "offscreen"},
        Words{"-style=fusion", "-reverse", "StartUp"}, Words{"-platform", "offscreen", "-StartUp"},
        Words{"-xStartUp"}, Words{"--simulate", "StartUp"}}) {
    const CommandLineOptions options = ParseCommandLineOptions(words);
    EXPECT_EQ(options.mode, RunMode::Window) << ::testing::PrintToString(words);
    // One list is empty, so the emptiness test must come before words[0] is read. --simulate is
    // the one option of our own in these lists, and it does not turn the start into a command.
    EXPECT_EQ(options.simulate, !words.empty() && words[0] == "--simulate");
  }
}

// Mixes "--name=value" with "--name value" in one command line, so that both forms are shown to
// work side by side.
TEST(CommandLineOptions, SyncOnceTakesItsSettingsInEitherForm) {
  const CommandLineOptions options =
      ParseCommandLineOptions({"--sync-once", "--port=/dev/ttyUSB0", "--baud", "9600", "--parity=E", "--data", "7",
                               "--stop", "1.5", "--sentence", "gpzda", "--zda-mode=minus-dst-hour", "--dry-run"});
  EXPECT_EQ(options.mode, RunMode::SyncOnce);
  EXPECT_EQ(options.port, "/dev/ttyUSB0");
  // Line settings are compared as text, not as numbers; a stop value of "1.5" would not survive as
  // an integer.
  EXPECT_EQ(options.baud, "9600");
  EXPECT_EQ(options.parity, "E");
  EXPECT_EQ(options.data, "7");
  EXPECT_EQ(options.stop, "1.5");
  // Typed as "gpzda": the name is expected in upper case and with its dollar sign, the form in
  // which sentence kinds are kept.
  EXPECT_EQ(options.sentence, "$GPZDA");
  EXPECT_EQ(options.zdaMode, ZDA_MINUS_DST_HOUR);
  // 86400 is the largest timeout taken; 86401 is among the refused values below. It is parsed
  // apart because the command line above gives no timeout.
  EXPECT_EQ(ParseCommandLineOptions({"--sync-once", "--timeout", "86400"}).timeoutSeconds, 86400);
  EXPECT_TRUE(options.dryRun);
  EXPECT_FALSE(options.simulate);
}

TEST(CommandLineOptions, LeftOutSettingsStayOpenForTheStoredOnes) {
  const CommandLineOptions options = ParseCommandLineOptions({"--read-port"});
  EXPECT_EQ(options.mode, RunMode::ReadPort);
  // For the optional settings this asks whether a value is there, not what it is. The caller must
  // be able to tell a setting left out from one given, or a stored setting could be overridden by
  // a default.
  EXPECT_FALSE(options.port || options.baud || options.parity || options.data || options.stop ||
               options.bufferSize || options.save || options.timeoutSeconds);
}

// --save may stand alone or carry a file name, but the name goes only after "=". With "--save
// out.log" the name is refused as an unexpected argument, as the table below shows.
TEST(CommandLineOptions, ReadPortSavesToTheStoredFileOrTheOneGiven) {
  const CommandLineOptions stored = ParseCommandLineOptions({"--read-port", "--save", "--buffer-size", "8192"});
  EXPECT_TRUE(stored.save);
  // `save` set with `saveFile` empty is how a caller knows to use the stored file name.
  EXPECT_FALSE(stored.saveFile);
  // 8192 is the upper end of the range and still allowed; 8193 is refused below.
  EXPECT_EQ(stored.bufferSize, 8192);
  const CommandLineOptions given = ParseCommandLineOptions({"--read-port", "--save=/tmp/x.log", "--simulate"});
  EXPECT_EQ(given.saveFile, "/tmp/x.log");
  // Reading the port may be simulated, unlike --find, the two feeds and --calibrate with --store,
  // which refuse --simulate.
  EXPECT_TRUE(given.simulate);
}

TEST(CommandLineOptions, CalibrateTakesItsBurstsSentenceAndStore) {
  const CommandLineOptions options =
      ParseCommandLineOptions({"--calibrate", "--bursts=50", "--sentence", "GPZDA", "--store", "--port", "COM2"});
  EXPECT_EQ(options.mode, RunMode::Calibrate);
  EXPECT_EQ(options.bursts, 50);
  EXPECT_EQ(options.sentence, "$GPZDA");
  EXPECT_TRUE(options.store);
  // Bursts have a default of their own, 20, whereas the settings in
  // LeftOutSettingsStayOpenForTheStoredOnes stay open.
  EXPECT_EQ(ParseCommandLineOptions({"--calibrate"}).bursts, 20);
  // A value may begin with a dash: "-12" after --receiver-delay is its value, not an unknown
  // option. The delay is tried with --sync-once because --calibrate refuses it.
  EXPECT_EQ(ParseCommandLineOptions({"--sync-once", "--receiver-delay", "-12"}).receiverDelay, -12);
}

// The command carries its own value, the socket, and shares port, sentence, delay and timeout with
// --sync-once. What would act on the clock or its report, such as --dry-run, --zda-mode and
// --one-line, is refused with it.
TEST(CommandLineOptions, FeedChronyTakesItsSocketAndTheSynchronisationsReading) {
  const CommandLineOptions options = ParseCommandLineOptions(
      {"--feed-chrony", "/run/chrony.meridane.sock", "--port", "/dev/ttyUSB0", "--sentence=GPZDA",
       "--receiver-delay", "37", "--timeout", "10"});
  EXPECT_EQ(options.mode, RunMode::FeedChrony);
  EXPECT_EQ(options.chronySocket, "/run/chrony.meridane.sock");
  EXPECT_EQ(options.sentence, "$GPZDA");
  EXPECT_EQ(options.receiverDelay, 37);
  EXPECT_EQ(options.timeoutSeconds, 10);
  // Stands under --sync-once because --feed-chrony refuses --one-line.
  EXPECT_TRUE(ParseCommandLineOptions({"--sync-once", "--one-line"}).oneLine);
}

TEST(CommandLineOptions, FeedShmTakesItsUnitAndTheSynchronisationsReading) {
  const CommandLineOptions options =
      ParseCommandLineOptions({"--feed-shm", "2", "--port", "/dev/ttyUSB0", "--sentence=GNRMC", "--receiver-delay",
                               "-5", "--json"});
  EXPECT_EQ(options.mode, RunMode::FeedShm);
  EXPECT_EQ(options.shmUnit, 2);
  EXPECT_EQ(options.sentence, "$GNRMC");
  // A negative delay is taken by a feed just as by --sync-once.
  EXPECT_EQ(options.receiverDelay, -5);
  EXPECT_TRUE(options.json);
  // Unit 0 is a real unit and must not be mistaken for one left out. With 255 in the next check it
  // marks both ends of the range; -1 and 256 are refused below.
  EXPECT_EQ(ParseCommandLineOptions({"--feed-shm=0"}).shmUnit, 0);
  EXPECT_EQ(ParseCommandLineOptions({"--feed-shm", "255"}).shmUnit, 255);
}

TEST(CommandLineOptions, FindTakesAPortAndStore) {
  const CommandLineOptions every = ParseCommandLineOptions({"--find"});
  EXPECT_EQ(every.mode, RunMode::Find);
  // The port stays open when none is named. It is the one serial setting --find accepts: --baud
  // and --timeout are refused because the command tries the speeds itself.
  EXPECT_FALSE(every.port);
  EXPECT_FALSE(every.store);
  const CommandLineOptions one = ParseCommandLineOptions({"--find", "--port", "COM3", "--store", "--json"});
  EXPECT_EQ(one.port, "COM3");
  EXPECT_TRUE(one.store && one.json);
  // --json goes with commands that otherwise share little: --history takes it but refuses --port,
  // --baud and --store.
  for (const char* command : {"--sync-once", "--read-port", "--calibrate", "--history"}) {
    EXPECT_TRUE(ParseCommandLineOptions({command, "--json"}).json) << command;
  }
}

TEST(CommandLineOptions, HelpWinsOverEverythingElse) {
  // --buffer-size does not belong to --sync-once and would be refused on its own, so this also
  // shows that asking for help comes before that check.
  EXPECT_EQ(ParseCommandLineOptions({"--sync-once", "--help", "--buffer-size", "512"}).mode, RunMode::Help);
  EXPECT_EQ(ParseCommandLineOptions({"-h"}).mode, RunMode::Help);
  // Help is found after a window word too, where the first word alone would have meant a window
  // start.
  EXPECT_EQ(ParseCommandLineOptions({"StartUp", "-h"}).mode, RunMode::Help);
}

// The order of precedence is help, then version, then any command, whichever of them is written
// first.
TEST(CommandLineOptions, VersionWinsOverACommandButNotOverHelp) {
  EXPECT_EQ(ParseCommandLineOptions({"--version"}).mode, RunMode::Version);
  EXPECT_EQ(ParseCommandLineOptions({"--sync-once", "--port", "COM2", "--version"}).mode, RunMode::Version);
  EXPECT_EQ(ParseCommandLineOptions({"--version", "--help"}).mode, RunMode::Help);
  EXPECT_EQ(ParseCommandLineOptions({"--help", "--version"}).mode, RunMode::Help);
  // Precedence does not excuse a malformed option: --version takes no value, so giving it one is
  // still an error.
  EXPECT_THROW(ParseCommandLineOptions({"--version=1"}), CCommandLineError);
}

// Covers options without their command, options with the wrong command, bad values and stray
// words. Where two commands meet, the later one is named: "--feed-chrony s.sock --sync-once"
// blames --sync-once. Ranges are tried just outside their ends, such as 511 and 8193 for the
// buffer, while the tests above take values at or inside the limits.
TEST(CommandLineOptions, WrongOptionsAndValuesAreNamed) {
  const struct {
    Words words;
    // The whole message is compared, so a change of wording, of a range or of the list of commands
    // in the parser needs the same change in these rows.
    std::string message;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus (Zentrik --help lists them)"},
      {{"--sync-once", "--read-port"}, "--read-port cannot be combined with another command"},
      {{"--port", "COM2"}, "--port needs --sync-once, --read-port, --calibrate, --feed-chrony, --feed-shm or --find"},
      {{"--bursts", "5"}, "--bursts needs --calibrate"},
      {{"--sync-once", "--store"}, "--store belongs to --calibrate or --find"},
      {{"--calibrate", "--zda-mode", "plain"}, "--zda-mode belongs to --sync-once"},
      {{"--calibrate", "--receiver-delay", "5"}, "--receiver-delay belongs to --sync-once"},
      {{"--calibrate", "--bursts", "0"}, "--bursts: \"0\" is not a number of bursts from 1 to 1000"},
      {{"--calibrate", "--store", "--simulate"}, "--store cannot go with --simulate: the simulated receiver is not yours"},
      {{"--sync-once", "--receiver-delay", "1000"},
       "--receiver-delay: \"1000\" is not a number of milliseconds from -999 to 999"},
      {{"--dry-run"}, "--dry-run needs --sync-once"},
      {{"--save"}, "--save needs --read-port"},
      {{"--sync-once", "StartUp"}, "unexpected argument \"StartUp\""},
      {{"--read-port", "--save", "out.log"}, "unexpected argument \"out.log\""},
      {{"--read-port", "--zda-mode", "plain"}, "--zda-mode belongs to --sync-once"},
      {{"--read-port", "--dry-run"}, "--dry-run belongs to --sync-once"},
      {{"--sync-once", "--buffer-size", "1024"}, "--buffer-size belongs to --read-port"},
      {{"--sync-once", "--port"}, "--port needs a value"},
      {{"--sync-once", "--port="}, "--port needs a value"},
      {{"--sync-once=yes"}, "--sync-once takes no value"},
      {{"--sync-once", "--baud", "fast"}, "--baud: \"fast\" is not a setting the serial port takes"},
      {{"--sync-once", "--baud", "4800 parity=E"}, "--baud: \"4800 parity=E\" is not a setting the serial port takes"},
      {{"--sync-once", "--parity", "Y"}, "--parity: \"Y\" is not a setting the serial port takes"},
      {{"--sync-once", "--data", "9"}, "--data: \"9\" is not a setting the serial port takes"},
      {{"--sync-once", "--stop", "3"}, "--stop: \"3\" is not a setting the serial port takes"},
      {{"--sync-once", "--sentence", "GPGGA"}, "--sentence: \"GPGGA\" is not GPRMC, GPZDA, ZQZDA, GNRMC, GNZDA, INRMC or INZDA"},
      {{"--sync-once", "--zda-mode", "1"}, "--zda-mode: \"1\" is not plain, minus-dst-hour or pc-zone"},
      {{"--read-port", "--buffer-size", "511"}, "--buffer-size: \"511\" is not a number of bytes from 512 to 8192"},
      {{"--read-port", "--buffer-size", "8193"}, "--buffer-size: \"8193\" is not a number of bytes from 512 to 8192"},
      {{"--read-port", "--buffer-size", "1k"}, "--buffer-size: \"1k\" is not a number of bytes from 512 to 8192"},
      {{"-x"}, "unknown option -x (Zentrik --help lists them)"},
      {{"-help"}, "unknown option -help (Zentrik --help lists them)"},
      {{"-StartUp", "StartUp"}, "unknown option -StartUp (Zentrik --help lists them)"},
      {{""}, "unexpected empty argument"},
      {{"StartUp", ""}, "unexpected empty argument"},
      {{"-platform"}, "-platform needs a value"},
      {{"--sync-once", "-platform", "offscreen"}, "unexpected argument \"-platform\""},
      {{"--sync-once", "--timeout", "0"}, "--timeout: \"0\" is not a number of seconds from 1 to 86400"},
      {{"--read-port", "--timeout=86401"}, "--timeout: \"86401\" is not a number of seconds from 1 to 86400"},
      {{"--timeout", "30"}, "--timeout needs --sync-once, --read-port, --calibrate, --feed-chrony or --feed-shm"},
      {{"--feed-chrony"}, "--feed-chrony needs a value"},
      {{"--feed-chrony="}, "--feed-chrony needs a value"},
      {{"--feed-chrony", "s.sock", "--sync-once"}, "--sync-once cannot be combined with another command"},
      {{"--feed-chrony", "s.sock", "--dry-run"}, "--dry-run belongs to --sync-once"},
      {{"--feed-chrony", "s.sock", "--zda-mode", "plain"}, "--zda-mode belongs to --sync-once"},
      {{"--feed-chrony", "s.sock", "--one-line"}, "--one-line belongs to --sync-once"},
      {{"--feed-chrony", "s.sock", "--buffer-size", "512"}, "--buffer-size belongs to --read-port"},
      {{"--feed-chrony", "s.sock", "--store"}, "--store belongs to --calibrate or --find"},
      {{"--feed-chrony", "s.sock", "--simulate"},
       "--feed-chrony cannot go with --simulate: chrony would take this computer's own clock for a GPS receiver"},
      {{"--calibrate", "--one-line"}, "--one-line belongs to --sync-once"},
      {{"--one-line"}, "--one-line needs --sync-once"},
      {{"--feed-shm"}, "--feed-shm needs a value"},
      {{"--feed-shm", "256"}, "--feed-shm: \"256\" is not a unit of NTP's shared memory, 0 to 255"},
      {{"--feed-shm", "-1"}, "--feed-shm: \"-1\" is not a unit of NTP's shared memory, 0 to 255"},
      {{"--feed-shm", "2x"}, "--feed-shm: \"2x\" is not a unit of NTP's shared memory, 0 to 255"},
      {{"--feed-shm", "2", "--feed-chrony", "s.sock"}, "--feed-chrony cannot be combined with another command"},
      {{"--feed-shm", "2", "--dry-run"}, "--dry-run belongs to --sync-once"},
      {{"--feed-shm", "2", "--simulate"},
       "--feed-shm cannot go with --simulate: the NTP daemon would take this computer's own clock for a GPS receiver"},
      {{"--find", "--baud", "9600"},
       "--baud does not go with --find, which tries each speed itself for a bounded time"},
      {{"--find", "--timeout", "9"},
       "--timeout does not go with --find, which tries each speed itself for a bounded time"},
      {{"--find", "--sentence", "GPRMC"}, "--sentence belongs to --sync-once"},
      {{"--find", "--bursts", "5"}, "--bursts belongs to --calibrate"},
      {{"--find", "--simulate"}, "--find cannot go with --simulate: the simulated receiver is on no serial port"},
      {{"--find=yes"}, "--find takes no value"},
      {{"--store"}, "--store needs --calibrate or --find"},
      {{"--history", "--baud", "9600"}, "--baud does not go with --history"},
      {{"--history", "--store"}, "--store does not go with --history"},
      {{"--history", "--json", "--port", "COM1"}, "--port does not go with --history"},
      {{"--json"}, "--json needs --sync-once, --read-port, --calibrate, --feed-chrony, --feed-shm, --find or --history"},
      {{"--json", "--port", "COM1"}, "--port needs --sync-once, --read-port, --calibrate, --feed-chrony, --feed-shm or --find"},
      {{"--sync-once", "--json", "--one-line"}, "--json cannot go with --one-line"},
  };
  // Failures inside the loop do not stop it, so one run shows every row that no longer matches. An
  // exception of another type is not caught here and would end the test at that row.
  for (const auto& c : cases) {
    try {
      ParseCommandLineOptions(c.words);
      // Reached only when nothing was thrown; without it a command line wrongly accepted would
      // pass unnoticed.
      ADD_FAILURE() << ::testing::PrintToString(c.words) << " was taken";
    } catch (const CCommandLineError& error) {
      // `message` is a std::string, so the texts are compared and not two addresses. The words are
      // printed because the rows have no names to tell them apart.
      EXPECT_EQ(error.what(), c.message) << ::testing::PrintToString(c.words);
    }
  }
}

}  // namespace
