// The NMEA monitor through the real window: "Read Port" captures what the
// simulated receiver on COM1 sends, the window shows and analyses it, and
// "Save to File" writes what the buffer field holds.
#include "res/resource_ids.h"
#include "settings/options.h"
#include "sim/burst_generator.h"
#include "tests/ui/private_save_file.h"
#include "tests/ui/receiver_window_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kWaitingNotice =
    "Please wait. Port reading.\r\nWaiting time is about 2-3 seconds.\r\n"
    "If you are waiting more please exit the program and check communications.";

std::string Header(std::size_t bytes) {
  return "========= Bytes Recieved: " + std::to_string(bytes) + " =========\r\n";
}

// What a receiver with a fix sends in one second: these kinds of sentence,
// well formed.
std::string ReceiverSecond(const std::vector<nmeasim::SentenceKind>& kinds) {
  nmeasim::SimOptions options;
  options.kinds = kinds;
  const auto noon = std::chrono::sys_days{std::chrono::June / 15 / 2024} + std::chrono::hours{12};
  std::string bytes;
  for (const std::string& sentence : nmeasim::BurstGenerator(options).Next(noon)) bytes += sentence;
  return bytes;
}

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The buffer field while a capture runs: the notice, the count so far and
// the bytes.
std::string Progress(const std::string& bytes, int wanted) {
  return kWaitingNotice + "\r\nReceived " + std::to_string(bytes.size()) + " of " + std::to_string(wanted) +
         " bytes; waiting up to ";
}

class WindowMonitorTest : public ReceiverWindowTest {
 protected:
  // Captures `bytes`, fewer than the buffer size, as a user would: "Read
  // Port", the bytes shown as they come, and "Read Port" again to stop.
  void Capture(const std::string& bytes, int wanted = 1024) {
    Click(IDC_READ_PORT);
    Send(bytes);
    ASSERT_TRUE(WaitFor([&] { return Text(IDC_BUFFER).starts_with(Progress(bytes, wanted)); }))
        << Text(IDC_BUFFER).substr(0, 300);
    Click(IDC_READ_PORT);
    ASSERT_TRUE(Text(IDC_BUFFER).starts_with("=========")) << Text(IDC_BUFFER).substr(0, 300);
  }
};

TEST_F(WindowMonitorTest, ACaptureIsShownAsItComesAndUnderItsHeaderOnceItHasItsSize) {
  Start();
  Choose(IDC_BUFF_SIZE, "512 bytes");
  Click(IDC_READ_PORT);
  EXPECT_EQ(Text(IDC_BUFFER), kWaitingNotice);
  EXPECT_EQ(Text(IDC_COMMANDS), "");
  EXPECT_EQ(Text(IDC_ERRORS), "0");

  using enum nmeasim::SentenceKind;
  std::string second = ReceiverSecond({GGA, GSA, GSV, RMC});
  ASSERT_LT(second.size(), 512U);
  Send(second);
  ASSERT_TRUE(WaitFor([&] { return Text(IDC_BUFFER).starts_with(Progress(second, 512)); }));
  EXPECT_TRUE(Text(IDC_BUFFER).ends_with("\"Read Port\" again stops the capture and keeps them.\r\n" + second))
      << Text(IDC_BUFFER);
  // The rest after a pause of more than a second, as a receiver that sends
  // every 2 s makes: the capture goes on across it.
  Wait(std::chrono::milliseconds(1500));
  const std::string rest = ReceiverSecond({GGA, GSA, GSV, RMC}).substr(0, 512 - second.size());
  Send(rest);
  ASSERT_TRUE(WaitFor([this] { return Text(IDC_BUFFER).starts_with("========="); }));
  EXPECT_EQ(Text(IDC_BUFFER), Header(512) + second + rest);
  EXPECT_EQ(Text(IDC_COMMANDS), "$GPGGA\r\n$GPGSA\r\n$GPGSV\r\n$GPRMC\r\n");
  EXPECT_EQ(Text(IDC_ZDA_DETECTED), "No");
  EXPECT_FALSE(PortIsHeld());
}

// Each capture's kinds, errors and ZDA answer are its own.
TEST_F(WindowMonitorTest, AStoppedCaptureKeepsWhatCameAndTheNextReplacesItsAnalysis) {
  using enum nmeasim::SentenceKind;
  const std::vector<std::string> gsa = {"GPGSA", "A", "3", "04", "05", "09", "12", "", "1.8", "0.9", "1.5"};
  Start();
  const std::string zda = ReceiverSecond({ZDA}) + Sentence(gsa, true);
  Capture(zda);
  EXPECT_EQ(Text(IDC_BUFFER), Header(zda.size()) + zda);
  EXPECT_EQ(Text(IDC_COMMANDS), "$GPGSA\r\n$GPZDA\r\n");
  EXPECT_EQ(Text(IDC_ERRORS), "50");
  EXPECT_EQ(Text(IDC_ZDA_DETECTED), "Yes");
  EXPECT_FALSE(PortIsHeld());

  Click(IDC_READ_PORT);
  EXPECT_EQ(Text(IDC_COMMANDS), "");
  EXPECT_EQ(Text(IDC_ERRORS), "0");
  EXPECT_EQ(Text(IDC_ZDA_DETECTED), "No");
  Click(IDC_READ_PORT);
  EXPECT_EQ(Text(IDC_BUFFER), Header(0)) << "stopped before anything came";
  EXPECT_EQ(Text(IDC_COMMANDS), "");

  const std::string rmc = ReceiverSecond({RMC});
  Capture(rmc);
  EXPECT_EQ(Text(IDC_COMMANDS), "$GPRMC\r\n");
  EXPECT_EQ(Text(IDC_ERRORS), "0");
}

// The capture's time limit is the command line's default: at 115200 baud
// 512 bytes take a second on the line, 8 s from a receiver sending one RMC
// a second, and half a minute more.
TEST_F(WindowMonitorTest, ReadPortOnASilentPortEndsAtItsTimeLimitAndSaysTheCaptureIsShort) {
  m_receiver.Stop();
  Start();
  Choose(IDC_BAUD, "115200");
  Choose(IDC_BUFF_SIZE, "512 bytes");
  const auto started = std::chrono::steady_clock::now();
  Click(IDC_READ_PORT);
  ASSERT_TRUE(WaitFor([this] { return Text(IDC_BUFFER).starts_with("========="); }, std::chrono::seconds(60)));
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(37));
  EXPECT_EQ(Text(IDC_BUFFER), Header(0) + "The port COM1 sent 0 of 512 bytes within 38 s: the capture is short.\r\n");
  EXPECT_FALSE(PortIsHeld());
  EXPECT_TRUE(m_boxes.Texts().empty());
}

TEST_F(WindowMonitorTest, ANulIsShownWrittenOutAndTheAnalysisReadsOnPastIt) {
  const std::string gga = Sentence({"GPGGA", "120000.00", "5232.1040", "N", "01324.4560", "E", "1", "08", "0.9",
                                    "45.3", "M", "46.9", "M", "", ""});
  const std::string rmc = Sentence({"GPRMC", "120000.00", "A", "5232.1040", "N", "01324.4560", "E", "0.0", "0.0",
                                    "150624", "", "", "A"});
  const std::string bytes = gga + std::string(1, '\0') + rmc;
  Start();
  Capture(bytes);
  EXPECT_EQ(Text(IDC_BUFFER), Header(bytes.size()) + gga + "\\x00" + rmc);
  EXPECT_EQ(Text(IDC_COMMANDS), "$GPGGA\r\n$GPRMC\r\n");
  EXPECT_EQ(Text(IDC_ERRORS), "0");
}

// A u-blox 8's UBX frames between its sentences: the count, the kinds and
// the saved file cover every byte, and the field shows each binary byte.
TEST_F(WindowMonitorTest, ACaptureWithBinaryFramesIsAnalysedWholeAndSavedAsItCame) {
  if (RanInCopyWithPrivateSaveFile()) return;
  const std::string bytes = Contents(MERIDANE_CAPTURES_DIR "/ublox8-uniqid-monhw.log").substr(0, 4096);
  Start();
  Choose(IDC_BUFF_SIZE, "4 K bytes");
  Click(IDC_READ_PORT);
  Send(bytes);
  ASSERT_TRUE(WaitFor([this] { return Text(IDC_BUFFER).starts_with("========="); }));
  const std::string shown = Text(IDC_BUFFER);
  EXPECT_TRUE(shown.starts_with(Header(4096))) << shown.substr(0, 80);
  EXPECT_NE(shown.find("\\xB5b"), std::string::npos);
  EXPECT_EQ(shown.find('\0'), std::string::npos);
  EXPECT_EQ(Text(IDC_COMMANDS), "$GLGSV\r\n$GNGGA\r\n$GNGLL\r\n$GNGSA\r\n$GNRMC\r\n$GNTXT\r\n$GNVTG\r\n$GPGSV\r\n");
  EXPECT_EQ(Text(IDC_ERRORS), "0");

  Click(IDC_SAVE_TO_FILE);
  EXPECT_TRUE(Contents(theOptions.GetSaveFile()) == Header(4096) + bytes) << "the saved file differs from the bytes";
}

TEST_F(WindowMonitorTest, TheErrorShareOfACaptureAndZeroWhenNoSentenceIsRecognised) {
  const std::vector<std::string> fields = {"GPGSA", "A", "3", "04", "05", "09", "12", "", "1.8", "0.9", "1.5"};
  Start();
  Capture(Sentence(fields) + Sentence(fields, true) + Sentence(fields));
  EXPECT_EQ(Text(IDC_ERRORS), "33");
  EXPECT_EQ(Text(IDC_ZDA_DETECTED), "No");

  // A sentence of a talker the monitor does not count, and a ZDA sentence
  // cut off too near the end to be counted, though the buffer shows it.
  Capture(Sentence({"INGSA", "A", "3", "04", "05", "", "1.8", "0.9", "1.5"}) + "$GPZDA");
  EXPECT_EQ(Text(IDC_ERRORS), "0");
  EXPECT_EQ(Text(IDC_COMMANDS), "");
  EXPECT_EQ(Text(IDC_ZDA_DETECTED), "Yes");
}

TEST_F(WindowMonitorTest, SaveToFileWritesTheBufferFieldAndSaysWhere) {
  if (RanInCopyWithPrivateSaveFile()) return;
  const std::string path = theOptions.GetSaveFile();
  std::filesystem::remove_all(path);
  m_receiver.Stop();
  Start();

  Click(IDC_SAVE_TO_FILE);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(Contents(path), "") << "before any read the field is empty";

  Click(IDC_READ_PORT);
  Click(IDC_SAVE_TO_FILE);
  EXPECT_EQ(Contents(path), kWaitingNotice);
  const std::string saved = "The data was saved to the file " + path + ".";
  EXPECT_EQ(m_boxes.Boxes(), (std::vector<CMessageBoxRecorder::Box>{{saved, MB_OK}, {saved, MB_OK}}));

  m_boxes.Clear();
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  Click(IDC_SAVE_TO_FILE);
  // The reason is the system's own text.
  ASSERT_EQ(m_boxes.Texts().size(), 1U);
  EXPECT_TRUE(m_boxes.Texts().front().starts_with("Error of file " + path + " saving!\n" + path + ": "))
      << m_boxes.Texts().front();
}

// Bytes of no text encoding and control bytes show written out; lone CR and
// LF, and tabs, as they are. Read back by an exchange, the field still saves
// the bytes as they came.
TEST_F(WindowMonitorTest, TheSavedCaptureHoldsTheReceivedBytesAfterAnExchange) {
  if (RanInCopyWithPrivateSaveFile()) return;
  std::string bytes = Sentence({"GPRMC", "120000.00", "A", "", "", "", "", "", "", "150624", "", "", "N"});
  for (int value = 1; value < 256; ++value) bytes += static_cast<char>(value);
  bytes += "\r\n\r\r\n\n\xA0\xFF";
  Start();
  Capture(bytes);
  const std::string shown = Text(IDC_BUFFER);
  for (const std::string part : {"\\x01\\x02", "\\x08\t\n\\x0B\\x0C\r\\x0E", "\\x1F !", "}~\\x7F\\x80",
                                 "\\xFE\\xFF\r\n\r\r\n\n\\xA0\\xFF"}) {
    EXPECT_NE(shown.find(part), std::string::npos) << part;
  }

  Click(IDC_IGNORE_CHECKSUM);
  Click(IDC_SAVE_TO_FILE);
  EXPECT_EQ(Contents(theOptions.GetSaveFile()), Header(bytes.size()) + bytes);
}

}  // namespace
