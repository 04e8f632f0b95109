// The settings a command without a window runs with: the command line's
// over the stored ones, the demonstration's port, and stored values the
// window's lists do not have.
#include "app/headless_settings.h"

#include "serial/port_map.h"
#include "settings/options.h"
#include "sync/sync_result.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Checks which value wins when a command line and the stored settings in theOptions both have a
// say. The fixture fills theOptions, a test may then change single values, and Resolve parses the
// words, resolves them against theOptions and gathers the notes in m_notes. Since theOptions is
// shared beyond one test, the destructor puts back what was changed. The notes are compared whole,
// so an extra or a repeated one fails a test too.
class HeadlessSettingsTest : public ::testing::Test {
 protected:
  // Port, line settings, sentence and buffer size differ here from the defaults the later tests
  // expect (COM1, 4800 N 8 1, $GPRMC, 1024), so a default slipping in for a stored value shows up.
  HeadlessSettingsTest() {
    theOptions.SetPort("COM3");
    theOptions.SetBaud("9600");
    theOptions.SetParity("E");
    theOptions.SetData("7");
    theOptions.SetStop("2");
    theOptions.SetTimeCmd(1);
    theOptions.SetZDAType(ZDA_MINUS_DST_HOUR);
    theOptions.SetBuffSize(4096);
    theOptions.SetIgnorCheckSumError(1);
    theOptions.SetReceiverDelay(40);
  }
  // A fresh COptions supplies the values to restore. A test that changes a further setting of
  // theOptions needs it added here, or the change leaks into the tests after it.
  ~HeadlessSettingsTest() override {
    const COptions defaults;
    theOptions.SetPort(defaults.GetPort());
    theOptions.SetBaud(defaults.GetBaud());
    theOptions.SetParity(defaults.GetParity());
    theOptions.SetData(defaults.GetData());
    theOptions.SetStop(defaults.GetStop());
    theOptions.SetTimeCmd(defaults.GetTimeCmd());
    theOptions.SetZDAType(defaults.GetZDAType());
    theOptions.SetBuffSize(defaults.GetBuffSize());
    theOptions.SetIgnorCheckSumError(defaults.GetIgnorCheckSumError());
    theOptions.SetReceiverDelay(defaults.GetReceiverDelay());
  }

  // Notes of successive calls add up in m_notes; a test that checks one call by itself has to
  // clear the stream first.
  HeadlessSettings Resolve(const std::vector<std::string>& words) {
    return ResolveHeadlessSettings(ParseCommandLineOptions(words), m_notes);
  }

  std::ostringstream m_notes;
};

TEST_F(HeadlessSettingsTest, LeftOutSettingsAreTheStoredOnes) {
  const HeadlessSettings sync = Resolve({"--sync-once"});
  EXPECT_EQ(sync.port, "COM3");
  EXPECT_EQ(sync.lineParams, "baud=9600 parity=E data=7 stop=2");
  EXPECT_EQ(sync.sentence, "$GPZDA");
  EXPECT_EQ(sync.zdaMode, ZDA_MINUS_DST_HOUR);
  EXPECT_TRUE(sync.ignoreChecksumError);
  EXPECT_EQ(sync.receiverDelay, 40);
  const HeadlessSettings read = Resolve({"--read-port"});
  EXPECT_EQ(read.bufferSize, 4096);
  EXPECT_FALSE(read.saveFile);
  // Covers both calls above: stored values that are among the choices are taken without a note.
  EXPECT_EQ(m_notes.str(), "");
}

TEST_F(HeadlessSettingsTest, GivenSettingsComeFirst) {
  // The sentence is given without its dollar sign and comes back with it, and "-12" after
  // --receiver-delay is read as a value, not as another option.
  const HeadlessSettings sync = Resolve({"--sync-once", "--port", "/dev/ttyUSB0", "--baud", "4800", "--parity", "N",
                                         "--data", "8", "--stop", "1", "--sentence", "ZQZDA", "--zda-mode", "plain",
                                         "--receiver-delay", "-12"});
  EXPECT_EQ(sync.port, "/dev/ttyUSB0");
  EXPECT_EQ(sync.lineParams, "baud=4800 parity=N data=8 stop=1");
  EXPECT_EQ(sync.sentence, "$ZQZDA");
  EXPECT_EQ(sync.zdaMode, ZDA_PLAIN);
  EXPECT_EQ(sync.receiverDelay, -12);
  const HeadlessSettings read = Resolve({"--read-port", "--buffer-size", "512", "--save=/tmp/x.log"});
  EXPECT_EQ(read.bufferSize, 512);
  EXPECT_EQ(read.saveFile, "/tmp/x.log");
  // A bare --save names no file, so the stored file name is used; without --save, saveFile stays
  // empty.
  EXPECT_EQ(Resolve({"--read-port", "--save"}).saveFile, theOptions.GetSaveFile());
}

TEST_F(HeadlessSettingsTest, CommandsWaitForThePortAsLongAsTheTimeoutOrItsDefault) {
  EXPECT_EQ(Resolve({"--sync-once"}).timeoutSeconds, 30);
  EXPECT_EQ(Resolve({"--sync-once", "--timeout", "5"}).timeoutSeconds, 5);
  // A given timeout is taken as it stands; the 30 s margin is added only to a computed one.
  EXPECT_EQ(Resolve({"--read-port", "--timeout=600"}).timeoutSeconds, 600);
  // The stored capture is 4096 bytes: 59 s of a receiver that sends one RMC
  // a second, though the stored line, 9600 baud, carries them in 4.3 s.
  EXPECT_EQ(Resolve({"--read-port"}).timeoutSeconds, 59 + 30);
  // The expected time is the longer of the receiver's and the line's, rounded up, plus 30 s. At
  // 300 baud with 10 bits a byte the line carries 30 bytes a second: 1024 bytes take 34.1 s, so
  // 35, against the receiver's 15. Baud 48 would take far longer still, yet it counts as little as
  // the unreadable "fast": both leave the receiver's time.
  const struct {
    int size;
    const char* line;
    int seconds;
  } cases[] = {
      // A receiver's one RMC a second takes longer than the line.
      {8192, "baud=4800 parity=N data=8 stop=1", 118 + 30},
      {8192, "baud=48 parity=N data=8 stop=1", 118 + 30},
      {512, "baud=115200 parity=N data=8 stop=1", 8 + 30},
      {1024, "baud=fast parity=N data=8 stop=1", 15 + 30},
      // A slow line takes longer than the receiver.
      {1024, "baud=300 parity=N data=8 stop=1", 35 + 30},
      {8192, "baud=300 parity=N data=8 stop=1", 274 + 30},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultCaptureTimeoutSeconds(c.size, c.line), c.seconds) << c.line;
}

TEST_F(HeadlessSettingsTest, TheDemonstrationReadsItsOwnReceiverUnlessAPortIsGiven) {
  // The fixture stores COM3, so COM1 here shows that --simulate passes over the stored port.
  EXPECT_EQ(Resolve({"--sync-once", "--simulate"}).port, "COM1");
  EXPECT_EQ(Resolve({"--read-port", "--simulate", "--port", "COM2"}).port, "COM2");
}

TEST_F(HeadlessSettingsTest, StoredValuesOffTheWindowsListsGiveWayToTheirDefaults) {
  theOptions.SetTimeCmd(7);
  theOptions.SetBuffSize(100);
  EXPECT_EQ(Resolve({"--sync-once"}).sentence, "$GPRMC");
  EXPECT_EQ(Resolve({"--read-port"}).bufferSize, 1024);
  // One note from each call, in the order of the calls.
  EXPECT_EQ(m_notes.str(),
            "Zentrik: The stored nTimeCmd=7 in the stored settings is not among the choices; the default is used.\n"
            "Zentrik: The stored nBuffSize=100 in the stored settings is not among the choices; the default is "
            "used.\n");
  EXPECT_EQ(Resolve({"--sync-once", "--sentence", "GPZDA"}).sentence, "$GPZDA") << "a given one needs no default";
}

// What the window's boxes do not offer (the parity "Y" that earlier versions
// did, a port that names none) gives way to the default with one note, as
// the window gives it; the same words on the command line go to the port.
TEST_F(HeadlessSettingsTest, StoredLineSettingsAndPortsOffTheWindowsListsGiveWayToTheirDefaults) {
  theOptions.SetParity("Y");
  theOptions.SetBaud("1234");
  theOptions.SetStop("1.5");
  theOptions.SetData("5");
  for (const char* port : {"", "xyz"}) {
    SCOPED_TRACE(port);
    // Each pass compares the whole text, so the note of the pass before has to go.
    m_notes.str("");
    theOptions.SetPort(port);
    const HeadlessSettings sync = Resolve({"--sync-once"});
    EXPECT_EQ(sync.port, "COM1");
    EXPECT_EQ(sync.lineParams, "baud=4800 parity=N data=8 stop=1");
    // All five settings share one note, listed as port, baud, parity, data, stop, whatever order
    // they were stored in.
    EXPECT_EQ(m_notes.str(), "Zentrik: The stored sPort=" + std::string(port) +
                                 ", sBaud=1234, sParity=Y, sData=5, sStop=1.5 in the stored settings are not among "
                                 "the choices; the default is used.\n");
  }
  m_notes.str("");
  // The stored values are still the bad ones, with "xyz" as port. Baud 1234, 5 data bits and 1.5
  // stop bits, refused above as stored values, pass here because they are given.
  const HeadlessSettings given =
      Resolve({"--read-port", "--port", "COM2", "--parity", "M", "--baud", "1234", "--data", "5", "--stop", "1.5"});
  EXPECT_EQ(given.lineParams, "baud=1234 parity=M data=5 stop=1.5");
  EXPECT_EQ(m_notes.str(), "");
  // All four line settings are given, so a note could only come from the stored port "xyz".
  EXPECT_EQ(Resolve({"--sync-once", "--simulate", "--parity", "E", "--baud", "9600", "--data", "8", "--stop", "2"}).port,
            "COM1");
  EXPECT_EQ(m_notes.str(), "") << "the demonstration's port is no stored one";
}

TEST_F(HeadlessSettingsTest, APortThroughGpsdSaysTheLineSettingsDoNotApply) {
  // COM3 is the port the fixture stores, so Resolve meets the mapping without a --port.
  const CRunPortMapping mapping("COM3", "gpsd://localhost:2947");
  // The line settings are still resolved as usual, the given baud over the stored rest; only the
  // note tells that they have no effect.
  EXPECT_EQ(Resolve({"--sync-once", "--baud", "4800"}).lineParams, "baud=4800 parity=E data=7 stop=2");
  EXPECT_EQ(m_notes.str(),
            "Zentrik: COM3 reads the receiver through gpsd (gpsd://localhost:2947); the line settings do not "
            "apply, gpsd sets up the receiver's line.\n");
  m_notes.str("");
  // Here the port itself is the gpsd address, with no mapping behind it, so the note names it once
  // and has no address in brackets.
  Resolve({"--read-port", "--port", "gpsd://"});
  EXPECT_EQ(m_notes.str(),
            "Zentrik: gpsd:// reads the receiver through gpsd; the line settings do not apply, gpsd sets up the "
            "receiver's line.\n");
}

}  // namespace
