// The commands without a window, run in this process on a simulated receiver
// and the simulated clock: what they print for each outcome, with the
// window's texts, and the exit code that goes with it.
#include "app/headless_commands.h"

#include "app/calibrate_command.h"
#include "app/exit_codes.h"
#include "app/refclock_feed.h"
#include "app/waiting_command.h"
#include "platform/clock_right_advice.h"
#include "platform/serial_device.h"
#include "platform/simulated_clock.h"
#include "platform/system_clock.h"
#include "serial/serial_link.h"
#include "sim/sentence_builder.h"
#include "sim/simulator.h"
#include "sync/sync_history.h"
#include "sync/sync_result.h"
#include "tests/support/after_build.h"
#include "tests/support/datagram_listener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

namespace {

using nmeasim::SentenceKind;
using namespace std::chrono_literals;

// In the year after the build, so that the serial link takes the sentences.
const auto kSentenceTime = std::chrono::sys_days{std::chrono::year{YearAfterBuild()} / 6 / 6} + 15h + 12min;
const std::string kLine = "baud=115200 parity=N data=8 stop=1";

// A 512-byte capture or a synchronisation on `port`.
HeadlessSettings OnPort(const std::string& port) {
  HeadlessSettings settings;
  settings.port = port;
  settings.lineParams = kLine;
  settings.bufferSize = 512;
  settings.zdaMode = ZDA_PC_ZONE;
  settings.timeoutSeconds = 20;
  return settings;
}

// The text after `label` on the last line that starts with it.
std::string Field(const std::string& out, const std::string& label) {
  std::istringstream lines(out);
  std::string line;
  std::string value;
  while (std::getline(lines, line)) {
    if (line.starts_with(label)) value = line.substr(line.find_first_not_of(' ', label.size()));
  }
  return value;
}

// One burst, a second or more after the start, of void RMCs (a receiver
// without a fix) that fills all the chunks of a synchronisation read.
std::string ReadOfVoidRmcs() {
  const std::string voidRmc = nmeasim::BuildSentence({"GPRMC", "", "V", "", "", "", "", "", "", "", "", "", "N"});
  std::string many;
  while (many.size() < 20 * SYNC_CHUNK_SIZE + 100) many += voidRmc;
  return many;
}

// The computer's clock a minute before the receiver's time, in UTC.
CSimulatedClock PcClock() {
  return CSimulatedClock(SYSTEMTIME{static_cast<std::uint16_t>(YearAfterBuild()), 6, 4, 6, 15, 11, 0, 0});
}

class HeadlessCommandsTest : public ::testing::Test {
 protected:
  HeadlessCommandsTest() { InstallClockBackend(&m_clock); }
  ~HeadlessCommandsTest() override {
    ClosePort();
    InstallClockBackend(nullptr);
  }

  // A receiver that sends a burst each second at 115200 baud, so that a
  // chunk or a capture fills within one burst; it reports kSentenceTime first.
  nmeasim::Simulator& StartReceiver(nmeasim::SimOptions options) {
    options.baud = 115200;
    options.startUtc = kSentenceTime;
    m_receiver = std::make_unique<nmeasim::Simulator>(options);
    m_receiver->Start();
    return *m_receiver;
  }

  HeadlessSettings SyncSettings(const std::string& sentence) const {
    HeadlessSettings settings = OnPort(m_receiver->DevicePath());
    settings.sentence = sentence;
    return settings;
  }
  HeadlessSettings CaptureSettings() const { return OnPort(m_receiver->DevicePath()); }

  int SyncOnce(const HeadlessSettings& settings) { return RunSyncOnce(settings, m_out, m_err); }
  int ReadPort(const HeadlessSettings& settings) { return RunReadPort(settings, m_out, m_err); }
  // A calibration of 20 bursts on a receiver that sends nothing, each burst
  // waited for `timeoutSeconds`, as if this computer's clock were right.
  int CalibrateOnASilentPort(int timeoutSeconds) {
    nmeasim::SimOptions options;
    options.faults.silent = true;
    StartReceiver(options);
    HeadlessSettings settings = SyncSettings("$GPRMC");
    settings.timeoutSeconds = timeoutSeconds;
    CalibrateRequest request;
    request.receiverRunsOnThisClock = true;
    return RunCalibrate(settings, request, m_out, m_err);
  }

  CSimulatedClock m_clock = PcClock();
  std::unique_ptr<nmeasim::Simulator> m_receiver;
  std::ostringstream m_out;
  std::ostringstream m_err;
};

TEST_F(HeadlessCommandsTest, EachSyncResultPrintsTheWindowsTextsAndItsExitCode) {
  const struct {
    const char* what;
    bool badChecksum;
    bool ignoreChecksum;
    bool refuse;
    int exitCode;
    const char* status;
    bool clockSet;
  } cases[] = {
      {"good sentence", false, false, false, EXIT_OK, "Synchronization OK.", true},
      {"bad checksum", true, false, false, EXIT_CHECKSUM_ERROR, "Cmd check sum error.", false},
      {"bad checksum ignored", true, true, false, EXIT_CHECKSUM_IGNORED, "Synchro OK. Check sum error ignored.", true},
      {"no right to set the clock", false, false, true, EXIT_SET_TIME_ERROR,
       "System Time set error. Please check user access level.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_out.str("");
    m_clock = PcClock();
    m_clock.RefuseSetTime(c.refuse);
    nmeasim::SimOptions options;
    options.kinds = {SentenceKind::RMC, SentenceKind::GGA, SentenceKind::GSA, SentenceKind::GSV};
    options.faults.badChecksumEvery = c.badChecksum ? 1 : 0;
    StartReceiver(options);

    HeadlessSettings settings = SyncSettings("$GPRMC");
    settings.ignoreChecksumError = c.ignoreChecksum;
    EXPECT_EQ(SyncOnce(settings), c.exitCode);
    const std::string out = m_out.str();
    EXPECT_TRUE(out.starts_with("Last status:      Starting manual syncho.\n")) << out;
    EXPECT_EQ(Field(out, "Last status:"), c.status);
    EXPECT_EQ(Field(out, "Synchronized at:").substr(0, 12), AfterBuild("Jun 06,{YYYY} "));
    if (c.clockSet) {
      EXPECT_EQ(Field(out, "Time before:").substr(0, 7), "15:11:0");
      EXPECT_EQ(Field(out, "Time after:").substr(0, 7), "15:12:0");
    } else {
      EXPECT_EQ(Field(out, "Time before:"), "Null");
      EXPECT_EQ(Field(out, "Time after:"), "Null");
    }
    EXPECT_EQ(m_clock.AcceptedSettings().size(), c.clockSet ? 1U : 0U);
    EXPECT_EQ(Field(out, "Buffer content:").substr(0, 11), "$GPRMC,1512") << "the sentence that was used";
    EXPECT_EQ(Field(out, "$PGZDA detected:"), "No");
    // A refusal says how to get the right on this system.
    EXPECT_EQ(m_err.str(), c.refuse ? "Zentrik: " + ClockRightAdvice() + "\n" : "");
    m_err.str("");
  }
}

// For a log: one line a synchronisation, with the step the clock was set by
// (the receiver is a minute ahead of the computer's clock), or would have
// been had the clock taken it.
TEST_F(HeadlessCommandsTest, OneLineGivesTheStatusAndTheClocksStep) {
  for (const bool refuse : {false, true}) {
    SCOPED_TRACE(refuse ? "refused" : "set");
    m_out.str("");
    m_err.str("");
    m_clock = PcClock();
    m_clock.RefuseSetTime(refuse);
    nmeasim::SimOptions options;
    options.kinds = {SentenceKind::RMC, SentenceKind::GGA};
    StartReceiver(options);

    const HeadlessSettings settings = SyncSettings("$GPRMC");
    EXPECT_EQ(RunSyncOnce(settings, m_out, m_err, SyncReport::kOneLine), refuse ? EXIT_SET_TIME_ERROR : EXIT_OK);
    const std::string out = m_out.str();
    const std::string expectedStart = refuse ? "System Time set error. Please check user access level. Clock not set; "
                                               "it would have moved by +"
                                             : "Synchronization OK. Clock set by +";
    ASSERT_TRUE(out.starts_with(expectedStart)) << out;
    // A minute, less the time the simulated clock ran before the sentence came.
    const int step = std::stoi(out.substr(expectedStart.size()));
    EXPECT_GT(step, 50000) << out;
    EXPECT_LE(step, 60000) << out;
    EXPECT_TRUE(out.ends_with(" ms ($GPRMC on " + settings.port + ").\n")) << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
    EXPECT_EQ(m_err.str(), refuse ? "Zentrik: " + ClockRightAdvice() + "\n" : "");
  }
}

TEST_F(HeadlessCommandsTest, AZdaSentenceIsDetected) {
  nmeasim::SimOptions options;
  options.kinds = {SentenceKind::ZDA, SentenceKind::GGA, SentenceKind::GSA, SentenceKind::GSV};
  StartReceiver(options);
  EXPECT_EQ(SyncOnce(SyncSettings("$GPZDA")), EXIT_OK);
  EXPECT_EQ(Field(m_out.str(), "$PGZDA detected:"), "Yes");
}

TEST_F(HeadlessCommandsTest, NoSentenceOfTheKindFails) {
  // One burst, a second or more after the start, that fills all the chunks
  // of a run without the wanted kind; then silence.
  const std::string gga = nmeasim::BuildSentence({"GPGGA", "151200", "4807.038", "N", "01131.000", "E", "1"});
  std::string many;
  while (many.size() < 20 * SYNC_CHUNK_SIZE + 100) many += gga;
  nmeasim::SimOptions options;
  options.script = {"", many};
  StartReceiver(options);

  EXPECT_EQ(SyncOnce(SyncSettings("$GPRMC")), EXIT_FAILED);
  const std::string out = m_out.str();
  EXPECT_EQ(Field(out, "Last status:"), "Synchronization failed. No $GPRMC sentence came in 20 reads.");
  EXPECT_EQ(m_err.str(), "The port " + m_receiver->DevicePath() + " sent no $GPRMC sentence in 20 reads.\n");
  EXPECT_EQ(Field(out, "Time before:"), "Null");
  EXPECT_EQ(Field(out, "Time after:"), "Null");
  EXPECT_EQ(out.find("Buffer content:"), std::string::npos) << "nothing was found to show";
}

TEST_F(HeadlessCommandsTest, AReceiverWithoutAFixFailsAndSaysWhy) {
  nmeasim::SimOptions options;
  options.script = {"", ReadOfVoidRmcs()};
  StartReceiver(options);

  EXPECT_EQ(SyncOnce(SyncSettings("$GPRMC")), EXIT_FAILED);
  EXPECT_EQ(Field(m_out.str(), "Last status:"), "Synchronization failed. The receiver has no valid time yet.");
  EXPECT_TRUE(m_err.str().ends_with(" $GPRMC sentences in 20 reads, none with a valid time.\n")) << m_err.str();
  EXPECT_TRUE(m_clock.AcceptedSettings().empty());
}

// The feed to chrony says once why nothing goes to chrony (a whole read of
// void RMCs), and goes on to send a sample once a true time comes. It is
// stopped as a signal stops it.
TEST_F(HeadlessCommandsTest, FeedChronySaysWhyNothingWasSentAndSendsOnceATrueTimeComes) {
  nmeasim::SimOptions options;
  options.script = {"", ReadOfVoidRmcs()};
  for (int second = 0; second < 10; ++second) {
    options.script.push_back(FramedAfterBuild("GPRMC,15121" + std::to_string(second) +
                                              ".00,A,4807.038,N,01131.000,E,0.0,0.0,0606{YY},,,A") + "\r\n");
  }
  StartReceiver(options);
  DatagramListener chrony;
  HeadlessSettings settings = SyncSettings("$GPRMC");

  int exitCode = -1;
  std::thread feed([&] { exitCode = RunFeedChrony(settings, chrony.Path(), m_out, m_err); });
  const std::optional<std::string> sample = chrony.Receive(std::chrono::seconds(20));
  while (!InterruptHeadlessCommand()) std::this_thread::yield();
  feed.join();

  EXPECT_TRUE(sample);
  EXPECT_EQ(exitCode, EXIT_OK);
  EXPECT_EQ(m_err.str(), "Zentrik: Synchronization failed. The receiver has no valid time yet.\n");
  EXPECT_NE(m_out.str().find("Zentrik: samples go to chrony"), std::string::npos) << m_out.str();
  EXPECT_TRUE(m_clock.AcceptedSettings().empty()) << "the feed never sets the clock";
}

TEST_F(HeadlessCommandsTest, AMultiConstellationReceiverSynchronisesWithItsGnKinds) {
  for (const std::string kind : {"$GNRMC", "$GNZDA"}) {
    SCOPED_TRACE(kind);
    m_out.str("");
    nmeasim::SimOptions options;
    options.talker = nmeasim::Talker::GN;
    options.kinds = {SentenceKind::GGA, SentenceKind::RMC, SentenceKind::ZDA};
    StartReceiver(options);
    EXPECT_EQ(SyncOnce(SyncSettings(kind)), EXIT_OK);
    EXPECT_EQ(Field(m_out.str(), "Buffer content:").substr(0, 11), kind + ",1512");
  }
  ASSERT_EQ(m_clock.AcceptedSettings().size(), 2U);
  EXPECT_EQ(m_clock.AcceptedSettings().back().wYear, YearAfterBuild());
}

TEST_F(HeadlessCommandsTest, ASilentReceiverFailsEachCommandAfterItsTimeoutAndFreesThePort) {
  nmeasim::SimOptions options;
  options.faults.silent = true;
  StartReceiver(options);
  HeadlessSettings settings = SyncSettings("$GPRMC");
  settings.timeoutSeconds = 1;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(SyncOnce(settings), EXIT_FAILED);
  EXPECT_EQ(Field(m_out.str(), "Last status:"), "Synchronization failed.");
  EXPECT_EQ(ReadPort(settings), EXIT_FAILED);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << "the reads' own limits are minutes long";
  EXPECT_EQ(m_err.str(), "The port " + m_receiver->DevicePath() + " sent nothing within 1 s.\n" +
                             "The port " + m_receiver->DevicePath() + " sent nothing within 1 s.\n");
  EXPECT_EQ(m_out.str().find("Bytes Recieved"), std::string::npos) << "no capture is shown";
  // The stopped runs left the port free.
  m_err.str("");
  EXPECT_EQ(ReadPort(settings), EXIT_FAILED);
  EXPECT_EQ(m_err.str().find("initiation failure"), std::string::npos) << m_err.str();
}

TEST_F(HeadlessCommandsTest, ASynchronisationLeavesItsLineInTheHistoryWithTheStep) {
  StartReceiver({});
  HeadlessSettings settings = SyncSettings("$GPRMC");
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "meridane-headless-history.tsv";
  std::filesystem::remove(file);
  settings.historyFile = file.string();
  EXPECT_EQ(SyncOnce(settings), EXIT_OK) << m_err.str();
  const std::vector<SyncRecord> history = ReadSyncHistory(file.string());
  std::filesystem::remove(file);
  ASSERT_EQ(history.size(), 1U);
  EXPECT_EQ(history[0].result, kHistoryOk);
  EXPECT_EQ(history[0].port, m_receiver->DevicePath());
  EXPECT_EQ(history[0].sentence, "$GPRMC");
  ASSERT_TRUE(history[0].stepMs);
  EXPECT_GT(*history[0].stepMs, 0) << "the simulated clock is years behind the receiver";
}

TEST_F(HeadlessCommandsTest, APortThatCannotBeOpenedIsAPortError) {
  HeadlessSettings settings = OnPort("/dev/meridane-no-such-port");
  settings.sentence = "$GPRMC";
  EXPECT_EQ(SyncOnce(settings), EXIT_PORT_ERROR);
  EXPECT_EQ(ReadPort(settings), EXIT_PORT_ERROR);
  EXPECT_EQ(RunCalibrate(settings, {3, false, true}, m_out, m_err), EXIT_PORT_ERROR);
  const std::string failure =
      "The port /dev/meridane-no-such-port initiation failure!\n"
      "/dev/meridane-no-such-port: no such device\n";
  const std::string measuring = "Zentrik: measuring the receiver's delay on 3 bursts of $GPRMC from "
                                "/dev/meridane-no-such-port, one synchronisation read each: about 12 s from a "
                                "receiver that sends every second; a port silent for 20 s ends it\n";
  EXPECT_EQ(m_err.str(), failure + failure + measuring + failure);

  // A log's one line says it too.
  m_out.str("");
  m_err.str("");
  EXPECT_EQ(RunSyncOnce(settings, m_out, m_err, SyncReport::kOneLine), EXIT_PORT_ERROR);
  EXPECT_EQ(m_out.str(),
            "The port /dev/meridane-no-such-port initiation failure! /dev/meridane-no-such-port: no such device\n");
  EXPECT_EQ(m_err.str(), failure);
}

TEST_F(HeadlessCommandsTest, ACaptureIsShownAnalysedAndSaved) {
  StartReceiver({});
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "meridane-capture-test.log";
  HeadlessSettings settings = CaptureSettings();
  settings.saveFile = file.string();
  EXPECT_EQ(ReadPort(settings), EXIT_OK);
  const std::string out = m_out.str();

  const std::string notice = "Buffer content:\nPlease wait. Port reading.\r\n";
  EXPECT_TRUE(out.starts_with(notice)) << out;
  const std::string header = "Buffer content:\n========= Bytes Recieved: 512 =========\r\n";
  const auto shownAt = out.find(header);
  ASSERT_NE(shownAt, std::string::npos) << out;
  const auto listAt = out.find("Detected commands:\n", shownAt);
  ASSERT_NE(listAt, std::string::npos);
  EXPECT_NE(out.find("$GPRMC\r\n", listAt), std::string::npos);
  EXPECT_EQ(Field(out, "Errors:"), "0 %");
  EXPECT_EQ(Field(out, "$PGZDA detected:"), "Yes");
  EXPECT_EQ(Field(out, "The data was saved to the file"), file.string() + ".");

  // The file holds what the buffer field shows, header and all, byte for byte.
  std::ifstream saved(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(saved), {}};
  std::filesystem::remove(file);
  const std::string shown = out.substr(shownAt + 16, listAt - shownAt - 16);
  EXPECT_EQ(bytes + (bytes.ends_with('\n') ? "" : "\n"), shown);
  EXPECT_EQ(bytes.size(), header.size() - 16 + 512);
}

TEST_F(HeadlessCommandsTest, AMultiConstellationReceiversCaptureListsAllItsTalkers) {
  // The ST Teseo's own output replayed: BeiDou, Galileo, GN and GP sentences
  // are all counted, its $PSTM sentences are not.
  nmeasim::SimOptions options;
  options.replayFile = MERIDANE_CAPTURES_DIR "/st-teseo-liv4f.log";
  StartReceiver(options);
  HeadlessSettings settings = CaptureSettings();
  settings.bufferSize = 2048;
  EXPECT_EQ(ReadPort(settings), EXIT_OK);
  const std::string out = m_out.str();
  const std::string list = out.substr(out.find("Detected commands:\n"));
  for (const char* kind : {"$BDGSV", "$GAGSV", "$GNGGA", "$GNGSA", "$GNRMC", "$GPGSV"}) {
    EXPECT_NE(list.find(std::string(kind) + "\r\n"), std::string::npos) << kind << " in " << list;
  }
  EXPECT_EQ(list.find("$PSTM"), std::string::npos);
}

TEST_F(HeadlessCommandsTest, ACaptureThatCannotBeSavedSaysSo) {
  StartReceiver({});
  HeadlessSettings settings = CaptureSettings();
  settings.saveFile = "/meridane-no-such-folder/capture.log";
  EXPECT_EQ(ReadPort(settings), EXIT_SAVE_ERROR);
  EXPECT_EQ(m_err.str(), "Error of file /meridane-no-such-folder/capture.log saving!\n"
                        "/meridane-no-such-folder/capture.log: No such file or directory\n");
}

TEST_F(HeadlessCommandsTest, AReceiverThatGoesAwayFailsTheCaptureAndShowsWhatItSent) {
  // Two bursts of a few sentences, far less than the capture, then the
  // receiver goes.
  // At 4800 baud each burst fills a good part of its second, so the read
  // goes on from one to the next.
  nmeasim::SimOptions options;
  options.kinds = {SentenceKind::RMC, SentenceKind::ZDA};
  options.faults.hangUpAfterSeconds = 2;
  m_receiver = std::make_unique<nmeasim::Simulator>(options);
  m_receiver->Start();
  HeadlessSettings settings = CaptureSettings();
  settings.lineParams = "baud=4800 parity=N data=8 stop=1";
  settings.bufferSize = 8192;
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "meridane-unplugged-test.log";
  settings.saveFile = file.string();
  EXPECT_EQ(ReadPort(settings), EXIT_FAILED);
  const std::string out = m_out.str();
  const auto shownAt = out.find("Buffer content:\n========= Bytes Recieved: ");
  ASSERT_NE(shownAt, std::string::npos) << out;
  EXPECT_NE(out.find("$GPZDA,", shownAt), std::string::npos) << out;
  EXPECT_EQ(Field(out, "$PGZDA detected:"), "Yes");
  EXPECT_EQ(m_err.str(), "The port " + m_receiver->DevicePath() + " failed during the read.\n");
  // What came is kept.
  std::ifstream saved(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(saved), {}};
  std::filesystem::remove(file);
  EXPECT_TRUE(bytes.starts_with("========= Bytes Recieved: ")) << bytes;
  EXPECT_NE(bytes.find("$GPZDA,"), std::string::npos) << bytes;
}

TEST_F(HeadlessCommandsTest, ACaptureStoppedByTheTimeoutIsShownAndSavedShort) {
  // Bursts at 4800 baud, each a good part of its second, so the read goes on
  // from one to the next until the command's time limit ends it.
  nmeasim::SimOptions options;
  options.kinds = {SentenceKind::GGA, SentenceKind::RMC, SentenceKind::ZDA};
  m_receiver = std::make_unique<nmeasim::Simulator>(options);
  m_receiver->Start();
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "meridane-short-capture-test.log";
  HeadlessSettings settings = CaptureSettings();
  settings.lineParams = "baud=4800 parity=N data=8 stop=1";
  settings.bufferSize = 8192;
  settings.timeoutSeconds = 3;
  settings.saveFile = file.string();
  EXPECT_EQ(ReadPort(settings), EXIT_FAILED);

  std::ifstream saved(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(saved), {}};
  std::filesystem::remove(file);
  const std::string header = "========= Bytes Recieved: ";
  ASSERT_TRUE(bytes.starts_with(header)) << bytes;
  const int count = std::stoi(bytes.substr(header.size()));
  EXPECT_GT(count, 0);
  EXPECT_LT(count, 8192);
  EXPECT_EQ(bytes.size(), bytes.find("\r\n") + 2 + static_cast<std::size_t>(count));
  EXPECT_NE(bytes.find("$GPRMC,"), std::string::npos);
  const std::string out = m_out.str();
  EXPECT_NE(out.find("Buffer content:\n" + bytes.substr(0, bytes.find("\r\n"))), std::string::npos) << out;
  EXPECT_EQ(Field(out, "$PGZDA detected:"), "Yes");
  EXPECT_EQ(Field(out, "The data was saved to the file"), file.string() + ".");
  EXPECT_EQ(m_err.str(), "The port " + m_receiver->DevicePath() + " sent " + std::to_string(count) +
                             " of 8192 bytes within 3 s: the capture is short.\n");
}

TEST_F(HeadlessCommandsTest, CalibratingASilentPortEndsAfterOneTimeout) {
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(CalibrateOnASilentPort(1), EXIT_FAILED);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << "one timeout, not one for each of 20 bursts";
  // What it waits for, then why it stopped.
  const std::string silent = "The port " + m_receiver->DevicePath() + " sent nothing within 1 s.\n";
  EXPECT_TRUE(m_err.str().ends_with("a port silent for 1 s ends it\n" + silent)) << m_err.str();
  EXPECT_NE(OpenSerialDevice(m_receiver->DevicePath()).device, nullptr) << "the port is free";
}

TEST_F(HeadlessCommandsTest, AnInterruptStopsACalibrationAndFreesThePort) {
  // As a signal does: it reaches the calibration once it is registered.
  std::thread signal([] {
    while (!InterruptHeadlessCommand()) std::this_thread::yield();
  });
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(CalibrateOnASilentPort(600), EXIT_FAILED);
  signal.join();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  EXPECT_EQ(m_out.str().find("Receiver delay:"), std::string::npos) << "no result is printed";
  EXPECT_NE(OpenSerialDevice(m_receiver->DevicePath()).device, nullptr) << "the port is free";
}

}  // namespace
