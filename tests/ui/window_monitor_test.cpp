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

class WindowMonitorTest : public ReceiverWindowTest {
 protected:
  // A read shorter than the buffer size ends after a second of silence.
  void Capture(const std::string& bytes) {
    Click(IDC_READ_PORT);
    Send(bytes);
    ASSERT_TRUE(WaitFor([this] { return Text(IDC_BUFFER).starts_with("========="); }));
  }
};

TEST_F(WindowMonitorTest, ACaptureIsShownUnderItsHeaderAndItsKindsAddUpOverCaptures) {
  Start();
  Click(IDC_READ_PORT);
  EXPECT_EQ(Text(IDC_BUFFER), kWaitingNotice);
  EXPECT_EQ(Text(IDC_COMMANDS), "");
  EXPECT_EQ(Text(IDC_ERRORS), "0");

  using enum nmeasim::SentenceKind;
  const std::string second = ReceiverSecond({GGA, GSA, GSV, RMC});
  Send(second);
  ASSERT_TRUE(WaitFor([this] { return Text(IDC_BUFFER) != kWaitingNotice; }));
  EXPECT_EQ(Text(IDC_BUFFER), Header(second.size()) + second);
  EXPECT_EQ(Text(IDC_COMMANDS), "$GPGGA\r\n$GPGSA\r\n$GPGSV\r\n$GPRMC\r\n");
  EXPECT_EQ(Text(IDC_ERRORS), "0");
  EXPECT_EQ(Text(IDC_ZDA_DETECTED), "No");
  EXPECT_FALSE(PortIsHeld());

  const std::string zda = ReceiverSecond({ZDA});
  Capture(zda);
  EXPECT_EQ(Text(IDC_BUFFER), Header(zda.size()) + zda);
  EXPECT_EQ(Text(IDC_COMMANDS), "$GPGGA\r\n$GPGSA\r\n$GPGSV\r\n$GPRMC\r\n$GPZDA\r\n");
  EXPECT_EQ(Text(IDC_ZDA_DETECTED), "Yes");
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
  Capture(bytes);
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
  EXPECT_EQ(Text(IDC_COMMANDS), "$GPGSA\r\n");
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
