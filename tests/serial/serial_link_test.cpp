#include "serial/serial_link.h"

#include "framework/win_app.h"
#include "nmea/named_time_of_day.h"
#include "nmea/stream_framer.h"
#include "platform/serial_device.h"
#include "serial/port_messages.h"
#include "settings/stored_port_map.h"
#include "sim/replay_file.h"
#include "sim/sentence_builder.h"
#include "sim/simulator.h"
#include "tests/serial/recording_window.h"
#include "tests/support/after_build.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// The line settings match the simulator's pace; a pseudo-terminal itself
// keeps no speed.
const std::string kLine = "baud=115200 parity=N data=8 stop=1";
// Longer than the silence that marks a burst's start (burst_timing.h).
constexpr auto kQuietBeforeBurst = kInterBurstSilence + std::chrono::milliseconds(30);

const std::string kGga =
    nmeasim::BuildSentence({"GPGGA", "123519", "4807.038", "N", "01131.000", "E", "1", "08", "0.9", "545.4", "M",
                            "46.9", "M", "", ""});
// Dated after the build, so that the link takes them as true times.
const std::string kRmc = nmeasim::BuildSentence({"GPRMC", "123519", "A", "4807.038", "N", "01131.000", "E", "022.4",
                                                 "084.4", AfterBuild("2303{YY}"), "003.1", "W"});
const std::string kZda = nmeasim::BuildSentence({"GPZDA", "123519.00", "23", "03", AfterBuild("{YYYY}"), "00", "00"});

std::string WithoutCrLf(const std::string& sentence) { return sentence.substr(0, sentence.size() - 2); }

// What the run handed up, taken; "" when it handed up nothing.
std::string TakeFoundSentence() {
  const std::optional<FoundBurst> found = TakeFoundBurst();
  return found ? found->sentence : std::string();
}

// A capture file's bytes, binary frames and the recorder's comments included.
std::string CaptureBytes(const std::string& file) {
  std::ifstream in(std::string(MERIDANE_CAPTURES_DIR) + "/" + file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A capture's sentences as the receiver put them on the wire, CR LF each.
std::string CaptureText(const std::string& file) {
  std::string text;
  for (const nmeasim::ReplayBurst& burst : nmeasim::ReadReplayFile(std::string(MERIDANE_CAPTURES_DIR) + "/" + file)) {
    for (const std::string& line : burst) text += line;
  }
  return text;
}

// A capture's text with its ZDA sentences moved to the year after the build
// (their checksums made anew), so that the link takes them; every byte
// stays where it was.
std::string WithZdaAfterBuild(const std::string& text, const std::string& captureYear) {
  std::string moved;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start) + 2;
    std::string line = text.substr(start, end - start);
    const std::size_t star = line.rfind('*');
    if (line.starts_with("$GPZDA") && star != std::string::npos) {
      std::string body = line.substr(1, star - 1);
      body.replace(body.find("," + captureYear + ","), captureYear.size() + 2, ",{YYYY},");
      line = FramedAfterBuild(body) + "\r\n";
    }
    moved += line;
    start = end;
  }
  return moved;
}

class SerialLinkTest : public ::testing::Test {
 protected:
  void TearDown() override { ClosePort(); }

  // A receiver that sends nothing of its own accord, only what the test
  // writes, at 115200 baud so that kilobytes take a fraction of a second.
  nmeasim::Simulator& StartQuietReceiver() {
    nmeasim::SimOptions options;
    options.baud = 115200;
    options.faults.silent = true;
    m_receiver = std::make_unique<nmeasim::Simulator>(options);
    m_receiver->Start();
    return *m_receiver;
  }

  static bool PortIsHeld(const std::string& path) { return OpenSerialDevice(path).device == nullptr; }

  RecordingWindow m_window;
  // Declared after the window and destroyed before it, but after TearDown's
  // ClosePort, so no run outlives its receiver by accident.
  std::unique_ptr<nmeasim::Simulator> m_receiver;
};

TEST_F(SerialLinkTest, SyncFindsASentenceThatTwoChunksCarry) {
  // Navika-100 sends ZDA last in each burst. Its first ZDA starts near the end
  // of the second chunk and ends in the third: the stream holds it whole.
  // Its first burst only: the capture's later seconds, sent on without the
  // silences between them, would be bytes a buffer had kept.
  const std::string capture = WithZdaAfterBuild(CaptureText("navika-100-fix.log"), "2016");
  const auto firstZda = capture.find("$GPZDA,223251.00");
  const std::string text = capture.substr(0, capture.find("\r\n", firstZda) + 2);
  ASSERT_LT(firstZda, 2u * SYNC_CHUNK_SIZE);
  ASSERT_GT(text.size(), 2u * SYNC_CHUNK_SIZE);

  nmeasim::Simulator& receiver = StartQuietReceiver();
  ASSERT_EQ(StartSyncRead("$GPZDA", receiver.DevicePath(), kLine, &m_window), 1);
  std::this_thread::sleep_for(kQuietBeforeBurst);
  receiver.WriteRaw(text);
  ASSERT_EQ(m_window.WaitForMessage(), WM_PORT_SYNC_FOUND);
  const std::optional<FoundBurst> found = TakeFoundBurst();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->sentence, FramedAfterBuild("GPZDA,223251.00,21,04,{YYYY},-00,00"));
  EXPECT_TRUE(found->checksumValid);
  EXPECT_EQ(found->timing.basis, TimingBasis::BurstStart);
  EXPECT_FALSE(TakeFoundBurst()) << "handed up once";

  ClosePort();
  EXPECT_EQ(GetReceivedText(), "");
  EXPECT_EQ(m_window.Messages(), std::vector<UINT>{WM_PORT_SYNC_FOUND});
  EXPECT_EQ(GetPortFailure(), std::nullopt);
}

TEST_F(SerialLinkTest, TheFoundSentenceIsDatedFromTheFirstByteOfItsBurst) {
  // At 4800 baud: the tail of the previous second's burst, a silence, then a
  // burst whose ZDA stands second, 250 ms of wire time after the burst's
  // first byte.
  using Clock = std::chrono::steady_clock;
  nmeasim::SimOptions options;
  options.baud = 4800;
  options.faults.silent = true;
  m_receiver = std::make_unique<nmeasim::Simulator>(options);
  m_receiver->Start();
  ASSERT_EQ(StartSyncRead("$GPZDA", m_receiver->DevicePath(), "baud=4800 parity=N data=8 stop=1", &m_window), 1);
  m_receiver->WriteRaw(nmeasim::BuildSentence({"GPGGA", "123518", "4807.038", "N", "01131.000", "E", "1", "08",
                                                "0.9", "545.4", "M", "46.9", "M", "", ""}));
  std::this_thread::sleep_for(400ms);
  const auto burstWritten = Clock::now();
  m_receiver->WriteRaw(kGga + kZda);
  ASSERT_EQ(m_window.WaitForMessage(), WM_PORT_SYNC_FOUND);
  const std::optional<FoundBurst> found = TakeFoundBurst();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->sentence, WithoutCrLf(kZda));
  EXPECT_EQ(found->timing.basis, TimingBasis::BurstStart);
  // From the burst's first byte, not from the ZDA's CR (which came 250 ms
  // later); back-dating the first byte may place it up to a byte (2 ms at
  // 4800 baud) before the write.
  EXPECT_GE(found->timing.secondBegan, burstWritten - 3ms);
  EXPECT_LE(found->timing.secondBegan, burstWritten + 50ms);
}

// A relay that kept the receiver's bytes while nothing read the port (socat
// between two pseudo-terminals, say) hands them over as the run begins: more
// than twenty chunks, naming seconds long past. None of them sets the clock,
// the reads that drain them are no attempts, and the bursts heard live after
// them are dated as ever.
TEST_F(SerialLinkTest, SyncTakesNothingABufferKeptAndReadsOnToTheLiveBursts) {
  const std::string kept = WithZdaAfterBuild(CaptureText("navika-100-fix.log"), "2016");
  ASSERT_GT(kept.size(), 2u * SYNC_ATTEMPTS * SYNC_CHUNK_SIZE);
  nmeasim::Simulator& receiver = StartQuietReceiver();
  ASSERT_EQ(StartSyncRead("$GPZDA", receiver.DevicePath(), kLine, &m_window), 1);
  receiver.WriteRaw(kept);
  receiver.WaitUntilRawSent();
  const std::vector<std::string> live = {
      nmeasim::BuildSentence({"GPZDA", "123519.00", "23", "03", AfterBuild("{YYYY}"), "00", "00"}),
      nmeasim::BuildSentence({"GPZDA", "123520.00", "23", "03", AfterBuild("{YYYY}"), "00", "00"}),
      nmeasim::BuildSentence({"GPZDA", "123521.00", "23", "03", AfterBuild("{YYYY}"), "00", "00"})};
  for (const std::string& zda : live) {
    std::this_thread::sleep_for(300ms);
    receiver.WriteRaw(kGga + zda);
    receiver.WaitUntilRawSent();
    std::this_thread::sleep_for(700ms);
  }
  ASSERT_EQ(m_window.WaitForMessage(), WM_PORT_SYNC_FOUND);
  const std::optional<FoundBurst> found = TakeFoundBurst();
  ASSERT_TRUE(found);
  EXPECT_NE(std::find(live.begin(), live.end(), found->sentence + "\r\n"), live.end()) << found->sentence;
  EXPECT_EQ(found->timing.basis, TimingBasis::BurstStart);
  EXPECT_GT(GetSyncFailure().reads, SYNC_ATTEMPTS) << "the reads of the kept bytes were no attempts";
}

TEST_F(SerialLinkTest, SyncGivesUpAfterTwentyChunksOfOtherSentencesAndSaysWhatCame) {
  // The ST Teseo capture sends $GNRMC and never ZDA. The wanted sentence
  // follows right after the twentieth chunk, where no read may reach. Of
  // the sentences that name a time, the capture's first second only: bytes
  // that name many seconds without a silence between them would be a
  // buffer's, which no read counts.
  const std::string capture = CaptureText("st-teseo-liv4f.log");
  std::string others;
  std::optional<std::chrono::milliseconds> second;
  for (std::size_t line = 0; others.size() < 5120u;) {
    const std::size_t end = capture.find('\n', line) + 1;
    const std::string sentence = capture.substr(line, end - line);
    std::optional<NamedTime> named;
    for (const Frame& frame : FramesOf(sentence)) {
      if (frame.kind == Frame::Kind::Sentence) named = NamedTimeOfDay(frame.sentence);
    }
    if (!second && named) second = named->SinceMidnight();
    if (!named || named->SinceMidnight() == *second) others += sentence;
    line = end < capture.size() ? end : 0;
  }
  others.resize(SYNC_ATTEMPTS * SYNC_CHUNK_SIZE);
  ASSERT_EQ(others.size(), 5120u);
  ASSERT_EQ(others.find("ZDA"), std::string::npos);
  ASSERT_NE(others.find("$GNRMC"), std::string::npos);
  struct Case {
    std::string kind;
    std::string sentence;
    std::string twinKind;
  };
  for (const Case& each : {Case{"$GPZDA", kZda, ""}, Case{"$GPRMC", kRmc, "$GNRMC"}}) {
    nmeasim::Simulator& receiver = StartQuietReceiver();
    ASSERT_EQ(StartSyncRead(each.kind, receiver.DevicePath(), kLine, &m_window), 1);
    receiver.WriteRaw(others + each.sentence);
    ASSERT_EQ(m_window.WaitForMessage(), WM_PORT_SYNC_FAILED) << each.kind;
    EXPECT_EQ(TakeFoundSentence(), "");
    EXPECT_EQ(GetBytesReceived(), SYNC_CHUNK_SIZE);
    const SyncFailure& failure = GetSyncFailure();
    EXPECT_EQ(failure.kind, each.kind);
    EXPECT_EQ(failure.port, receiver.DevicePath());
    EXPECT_EQ(failure.twinKind, each.twinKind);
    EXPECT_EQ(failure.passedOver, 0);
    EXPECT_TRUE(failure.attemptsUsedUp);
    EXPECT_EQ(failure.reads, SYNC_ATTEMPTS);
    EXPECT_FALSE(failure.portFailed);
    ClosePort();
  }
}

TEST_F(SerialLinkTest, SyncPassesOverSentencesWithoutATrueTimeAndReadsOn) {
  // A receiver without a fix for more than a chunk, which then finds one:
  // the valid copy comes late in a chunk that starts with void ones.
  const std::string voidRmc = nmeasim::BuildSentence({"GPRMC", "", "V", "", "", "", "", "", "", "", "", "", "N"});
  std::string noFix;
  while (noFix.size() < SYNC_CHUNK_SIZE + 100) noFix += voidRmc;
  nmeasim::Simulator& receiver = StartQuietReceiver();
  ASSERT_EQ(StartSyncRead("$GPRMC", receiver.DevicePath(), kLine, &m_window), 1);
  receiver.WriteRaw(noFix + kRmc + std::string(SYNC_CHUNK_SIZE, ' '));
  ASSERT_EQ(m_window.WaitForMessage(), WM_PORT_SYNC_FOUND);
  EXPECT_EQ(TakeFoundSentence(), WithoutCrLf(kRmc));
  EXPECT_EQ(GetSyncFailure().strongest, TimeSentenceFault::kNoFix);
  EXPECT_GT(GetSyncFailure().passedOver, 1);
}

TEST_F(SerialLinkTest, SyncTakesNoTimeFromRealCapturesMadeBeforeTheBuild) {
  // Each capture replayed for each time sentence it sends, GN ones included:
  // void or empty sentences before the fix, then times that are years old
  // now. Every run fails and says why.
  for (const char* file : {"bt451.log", "bu353-glonass.log", "magellan-ec10.log", "meinberg-gps164.log",
                           "navika-100-fix.log", "st-teseo-liv4f.log", "venus634lp.log"}) {
    std::string text = CaptureText(file);
    while (text.size() < SYNC_ATTEMPTS * SYNC_CHUNK_SIZE) text += text;
    for (const std::string kind : {"$GPRMC", "$GPZDA", "$GNRMC", "$GNZDA"}) {
      if (text.find(kind) == std::string::npos) continue;
      nmeasim::Simulator& receiver = StartQuietReceiver();
      ASSERT_EQ(StartSyncRead(kind, receiver.DevicePath(), kLine, &m_window), 1);
      receiver.WriteRaw(text);
      EXPECT_EQ(m_window.WaitForMessage(), WM_PORT_SYNC_FAILED) << file << " " << kind;
      EXPECT_NE(GetSyncFailure().strongest, TimeSentenceFault::kNone) << file << " " << kind;
      ClosePort();
    }
  }
}

TEST_F(SerialLinkTest, StartsAreRefusedWhileARunIsRunningOrFinished) {
  nmeasim::Simulator& receiver = StartQuietReceiver();
  const std::string& path = receiver.DevicePath();
  RecordingWindow otherWindow;
  ASSERT_EQ(StartSyncRead("$GPZDA", path, kLine, &m_window), 1);

  // Running: the reader waits for data.
  EXPECT_EQ(StartSyncRead("$GPRMC", path, "parity=Y", &otherWindow), 0);
  StartMonitorRead(path, kLine, 512, &otherWindow);

  // RMC comes first: had the refused start changed the wanted kind, it would
  // be found in its place.
  std::string chunk = kRmc + kZda;
  chunk += std::string(SYNC_CHUNK_SIZE - chunk.size(), ' ');
  std::this_thread::sleep_for(kQuietBeforeBurst);
  receiver.WriteRaw(chunk);
  ASSERT_EQ(m_window.WaitForMessage(), WM_PORT_SYNC_FOUND);

  // Finished: the reader has ended, but the run stays open until ClosePort.
  EXPECT_EQ(StartSyncRead("$GPRMC", path, kLine, &otherWindow), 0);
  StartMonitorRead(path, kLine, 512, &otherWindow);
  EXPECT_EQ(TakeFoundSentence(), WithoutCrLf(kZda));
  EXPECT_TRUE(PortIsHeld(path));

  ClosePort();
  EXPECT_FALSE(PortIsHeld(path));
  EXPECT_EQ(m_window.Messages(), std::vector<UINT>{WM_PORT_SYNC_FOUND});
  EXPECT_TRUE(otherWindow.Messages().empty());
  EXPECT_EQ(GetPortFailure(), std::nullopt);
}

TEST_F(SerialLinkTest, AFailedOpenNamesThePortAndTheNextStartTriesAgain) {
  nmeasim::Simulator& receiver = StartQuietReceiver();
  const std::string& path = receiver.DevicePath();
  auto otherProgram = OpenSerialDevice(path).device;
  ASSERT_NE(otherProgram, nullptr);

  EXPECT_EQ(StartSyncRead("$GPZDA", path, kLine, &m_window), 1);
  EXPECT_EQ(GetPortFailure(), path + ": held by another program");

  otherProgram.reset();
  EXPECT_EQ(StartSyncRead("$GPZDA", path, kLine, &m_window), 1);
  EXPECT_EQ(GetPortFailure(), std::nullopt);
  EXPECT_TRUE(PortIsHeld(path));

  // The receiver is silent, so the reader is inside a read that would last
  // 257 s; the bound tells stopping it from waiting for it.
  const auto closing = std::chrono::steady_clock::now();
  ClosePort();
  EXPECT_LT(std::chrono::steady_clock::now() - closing, 5s);
  EXPECT_FALSE(PortIsHeld(path));
  EXPECT_TRUE(m_window.Messages().empty()) << "neither the failed start nor the stopped reader posts";
}

TEST_F(SerialLinkTest, AConfigurationFailureSaysWhyAndFreesThePort) {
  nmeasim::Simulator& receiver = StartQuietReceiver();
  const std::string& path = receiver.DevicePath();
  EXPECT_EQ(StartSyncRead("$GPZDA", path, "baud=4800 parity=Y data=8 stop=1", &m_window), 1);
  EXPECT_EQ(GetPortFailure(), path + ": the port refuses the settings baud=4800 parity=Y data=8 stop=1");
  EXPECT_FALSE(PortIsHeld(path));

  StartMonitorRead(path, kLine, 8, &m_window);
  receiver.WriteRaw("$GPGGA,1");
  ASSERT_EQ(m_window.WaitForMessage(), WM_PORT_MONITOR_DONE);
  EXPECT_EQ(GetReceivedText(), "$GPGGA,1");
  EXPECT_EQ(GetPortFailure(), std::nullopt);
}

TEST_F(SerialLinkTest, MonitorKeepsEveryByteOfBinaryFramesAndNuls) {
  // A u-blox 8 sends UBX frames, full of NUL bytes, between its sentences.
  const std::string bytes = CaptureBytes("ublox8-uniqid-monhw.log").substr(0, 4096);
  ASSERT_NE(bytes.find('\0'), std::string::npos);
  nmeasim::Simulator& receiver = StartQuietReceiver();
  StartMonitorRead(receiver.DevicePath(), kLine, static_cast<int>(bytes.size()), &m_window);
  receiver.WriteRaw(bytes);
  ASSERT_EQ(m_window.WaitForMessage(), WM_PORT_MONITOR_DONE);
  EXPECT_EQ(GetBytesReceived(), static_cast<int>(bytes.size()));
  EXPECT_TRUE(GetReceivedText() == bytes) << "the received bytes differ from those sent";

  ClosePort();
  EXPECT_EQ(GetReceivedText(), "");
  EXPECT_EQ(GetBytesReceived(), static_cast<int>(bytes.size())) << "the count outlives the run";
  ClosePort();
  EXPECT_EQ(GetBytesReceived(), static_cast<int>(bytes.size())) << "closing with no run changes nothing";
  EXPECT_EQ(m_window.Messages(), std::vector<UINT>{WM_PORT_MONITOR_DONE});
}

TEST_F(SerialLinkTest, SyncFindsItsSentenceAmongBinaryFramesAndNuls) {
  // The wanted sentence right after a real UBX frame (the u-blox 8's first
  // NAV-PVT, 100 bytes, a third of them NUL), and right after NULs from a
  // glitching line, each time whole in the first chunk.
  const std::string capture = CaptureBytes("ublox8-uniqid-monhw.log");
  const std::size_t frame = capture.find("\xB5\x62\x01\x07");
  ASSERT_NE(frame, std::string::npos);
  const auto payload = static_cast<std::size_t>(static_cast<unsigned char>(capture[frame + 4]));
  const std::string ubx = capture.substr(frame, 6 + payload + 2);
  ASSERT_EQ(ubx.size(), 100u);
  for (const std::string& before : {ubx, std::string(1, '\0'), std::string(3, '\0') + "\r\n"}) {
    nmeasim::Simulator& receiver = StartQuietReceiver();
    ASSERT_EQ(StartSyncRead("$GPRMC", receiver.DevicePath(), kLine, &m_window), 1);
    std::this_thread::sleep_for(kQuietBeforeBurst);
    receiver.WriteRaw(before + kRmc + std::string(SYNC_CHUNK_SIZE, ' '));
    ASSERT_EQ(m_window.WaitForMessage(), WM_PORT_SYNC_FOUND) << before.size() << " bytes before";
    EXPECT_EQ(TakeFoundSentence(), WithoutCrLf(kRmc));
    ClosePort();
  }
}

// A receiver that sends every 2 s: the capture reads across its pauses and
// is whole, and what came so far was handed up on the way.
TEST_F(SerialLinkTest, ACaptureReadsAcrossPausesUntilItHasItsSize) {
  nmeasim::Simulator& receiver = StartQuietReceiver();
  StartMonitorRead(receiver.DevicePath(), kLine, 300, &m_window);
  const std::string part(100, 'x');
  receiver.WriteRaw(part);
  ASSERT_TRUE(WaitUntil([this] { return m_window.ProgressPosts() > 0; }, 5s));
  const std::optional<ReadProgress> progress = TakeReadProgress();
  ASSERT_TRUE(progress);
  EXPECT_EQ(progress->bytes, part);
  EXPECT_EQ(progress->wanted, 300);
  EXPECT_EQ(TakeReadProgress(), std::nullopt) << "nothing new since";
  for (int pause = 0; pause < 2; ++pause) {
    std::this_thread::sleep_for(1500ms);
    receiver.WriteRaw(part);
  }
  ASSERT_EQ(m_window.WaitForMessage(), WM_PORT_MONITOR_DONE);
  EXPECT_EQ(GetBytesReceived(), 300);
  EXPECT_EQ(GetReceivedText(), part + part + part);
  ClosePort();
  EXPECT_EQ(TakeReadProgress(), std::nullopt) << "a closed run has no progress";
}

// Its time limit ends a capture with what came; a silent port's, with
// nothing. Stopped from outside, a capture keeps what it had.
TEST_F(SerialLinkTest, ACaptureEndsAtItsTimeLimitOrWhenStoppedWithWhatCame) {
  nmeasim::Simulator& receiver = StartQuietReceiver();
  const auto started = std::chrono::steady_clock::now();
  StartMonitorRead(receiver.DevicePath(), kLine, 512, &m_window, 1s);
  ASSERT_EQ(m_window.WaitForMessage(), WM_PORT_MONITOR_DONE);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
  EXPECT_EQ(GetBytesReceived(), 0);
  ClosePort();

  StartMonitorRead(receiver.DevicePath(), kLine, 512, &m_window, 2s);
  receiver.WriteRaw("$GPGGA,1");
  ASSERT_EQ(m_window.WaitForMessage(), WM_PORT_MONITOR_DONE);
  EXPECT_EQ(GetReceivedText(), "$GPGGA,1");
  ClosePort();

  const int postsBefore = m_window.ProgressPosts();
  StartMonitorRead(receiver.DevicePath(), kLine, 512, &m_window);
  receiver.WriteRaw("$GPRMC,2");
  ASSERT_TRUE(WaitUntil([&] { return m_window.ProgressPosts() > postsBefore; }, 5s));
  StopReader();
  EXPECT_EQ(GetReceivedText(), "$GPRMC,2");
  ClosePort();
  EXPECT_EQ(m_window.Messages(), (std::vector<UINT>{WM_PORT_MONITOR_DONE, WM_PORT_MONITOR_DONE}))
      << "a stopped capture posts nothing";
}

TEST_F(SerialLinkTest, AHungUpDeviceFailsTheReadsWithoutHanging) {
  const std::string monitored = StartQuietReceiver().DevicePath();
  StartMonitorRead(monitored, kLine, 1024, &m_window);
  m_receiver.reset();
  ASSERT_EQ(m_window.WaitForMessage(), WM_PORT_MONITOR_FAILED);
  EXPECT_EQ(GetBytesReceived(), 0);
  ClosePort();

  // Every read fails at once: the sync reader spends its attempts and gives up.
  const std::string synced = StartQuietReceiver().DevicePath();
  ASSERT_EQ(StartSyncRead("$GPZDA", synced, kLine, &m_window), 1);
  m_receiver.reset();
  ASSERT_EQ(m_window.WaitForMessage(), WM_PORT_SYNC_FAILED);
  EXPECT_EQ(TakeFoundSentence(), "");
  EXPECT_TRUE(GetSyncFailure().portFailed);
}

TEST_F(SerialLinkTest, PortNamesGoThroughTheUsersPortMap) {
  // A settings file of our own, in a configuration directory of our own;
  // the checks below do not end the test early, so both are always put back.
  char configHome[] = "/tmp/meridane-serial-XXXXXX";
  ASSERT_NE(mkdtemp(configHome), nullptr);
  const char* savedConfigHome = getenv("XDG_CONFIG_HOME");
  const bool hadConfigHome = savedConfigHome != nullptr;
  const std::string previousConfigHome = hadConfigHome ? savedConfigHome : "";
  ASSERT_EQ(setenv("XDG_CONFIG_HOME", configHome, 1), 0);
  nmeasim::Simulator& receiver = StartQuietReceiver();
  {
    CWinApp app;
    app.SetRegistryKey("Tarnwick");
    SetUserPortMap(StoredPortMap());
    EXPECT_TRUE(app.WriteProfileString("Ports", "COM1", receiver.DevicePath()));
    EXPECT_TRUE(app.WriteProfileString("Ports", "COM2", "/dev/meridane-no-such-port"));

    StartMonitorRead("COM1", kLine, 6, &m_window);
    receiver.WriteRaw("$GPZDA");
    EXPECT_EQ(m_window.WaitForMessage(), WM_PORT_MONITOR_DONE);
    ClosePort();

    EXPECT_EQ(StartSyncRead("$GPZDA", "COM2", kLine, &m_window), 1);
    EXPECT_EQ(GetPortFailure(), "/dev/meridane-no-such-port: no such device");
    SetUserPortMap({});
  }
  if (hadConfigHome) {
    setenv("XDG_CONFIG_HOME", previousConfigHome.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  std::filesystem::remove_all(configHome);
}

}  // namespace
