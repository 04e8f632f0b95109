// Storing the window's controls: the interval's validation on "Hide", the
// line defaults, the checksum box and the texts other commands read.
#include "platform/port_names.h"
#include "report/window_texts.h"
#include "res/resource_ids.h"
#include "settings/options.h"
#include "tests/ui/zentrik_window_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using WindowSettingsTest = ZentrikWindowTest;

TEST_F(WindowSettingsTest, HideWithABadIntervalComplainsHidesAndKeepsTheStoredInterval) {
  struct Case {
    const char* typed;
    CMessageBoxRecorder::Box message;
  };
  // 0 and 1441 lie just outside the range on either side. "abc" has no leading number at all, so
  // it gets a different text and a plain MB_OK box without the exclamation icon.
  const std::vector<Case> cases = {
      {"0", {"Please enter an integer between 1 and 1440.", MB_ICONEXCLAMATION}},
      {"1441", {"Please enter an integer between 1 and 1440.", MB_ICONEXCLAMATION}},
      {"abc", {"Please enter an integer.", MB_OK}},
  };
  // A known value in the store, equal to none of the typed ones, so the check after "Hide" shows
  // that the bad entry was not written over it.
  Store("nEvery", 25);
  Start();
  for (const Case& each : cases) {
    SCOPED_TRACE(each.typed);
    // The recorder keeps its boxes from one pass to the next, and the comparison below is with the
    // whole list. The window needs showing again too, because the previous pass hid it.
    m_boxes.Clear();
    Dialog().ShowWindow(SW_SHOWNORMAL);
    Type(IDC_EVERY, each.typed);
    Choose(IDC_PORT, "COM2");
    Click(IDC_HIDE);
    EXPECT_EQ(m_boxes.Boxes(), std::vector<CMessageBoxRecorder::Box>{each.message});
    EXPECT_FALSE(Visible());
    EXPECT_EQ(Stored("nEvery"), "25");
    EXPECT_EQ(Stored("sPort"), "COM2") << "the boxes are stored all the same";
    // Where the user finds the focus when the window is shown again.
    Dialog().ShowWindow(SW_SHOWNORMAL);
    EXPECT_TRUE(HasFocus(IDC_EVERY));
    EXPECT_EQ(SelectedText(IDC_EVERY), each.typed);
  }
}

TEST_F(WindowSettingsTest, HideTakesAnIntervalWithBlanksAroundOrLettersAfter) {
  Start();
  for (const char* typed : {" 15 ", "15abc"}) {
    SCOPED_TRACE(typed);
    Dialog().ShowWindow(SW_SHOWNORMAL);
    // Put back on each pass: otherwise the "15" stored for " 15 " would still be there when
    // "15abc" is checked, and that case would pass even if nothing was written.
    Store("nEvery", 25);
    Type(IDC_EVERY, typed);
    Click(IDC_HIDE);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_FALSE(Visible());
    EXPECT_EQ(Stored("nEvery"), "15");
    // 10 * 60000 ms is ten minutes, the period in force since Start(), which ran before this test
    // stored 25 or typed 15.
    EXPECT_EQ(TimerPeriod(), 10 * 60000) << "a new interval waits for the next start";
  }
}

// A slip of the keyboard names no port on either system; the box says what
// to type, the stored port stays, and the name stays in the box with the
// window open, for the user to correct.
TEST_F(WindowSettingsTest, ATypedNameThatNamesNoPortIsRefusedAndKeptForCorrection) {
  Store("sPort", "COM2");
  Start();
  Dialog().ShowWindow(SW_SHOWNORMAL);
  Type(IDC_PORT, "xyz");
  Click(IDC_HIDE);
  // Built with the program's own text functions, since the advice may differ between systems; the
  // test fixes which message appears, not its wording.
  const CMessageBoxRecorder::Box refusal{UnknownPortText("xyz", PortNameAdvice("xyz")), MB_ICONEXCLAMATION};
  EXPECT_EQ(m_boxes.Boxes(), std::vector<CMessageBoxRecorder::Box>{refusal});
  EXPECT_EQ(Stored("sPort"), "COM2");
  EXPECT_EQ(Text(IDC_PORT), "xyz");
  EXPECT_TRUE(Visible());
}

TEST_F(WindowSettingsTest, HideStoresEveryControl) {
  Start();
  Type(IDC_EVERY, "30");
  Choose(IDC_PORT, "COM4");
  // The four line values differ from the 4800, N, 8 and 1 that the boxes start with, so finding
  // them in the store proves that they came from the boxes.
  Choose(IDC_BAUD, "9600");
  Choose(IDC_PARITY, "E");
  Choose(IDC_DATA, "7");
  Choose(IDC_STOP, "2");
  Choose(IDC_BUFF_SIZE, "4 K bytes");
  Choose(IDC_TIME_CMD, "$GPZDA");
  Click(IDC_ZDA_PC_ZONE);
  Click(IDC_HIDE);
  EXPECT_EQ(Stored("nEvery"), "30");
  EXPECT_EQ(Stored("sPort"), "COM4");
  EXPECT_EQ(Stored("sBaud"), "9600");
  EXPECT_EQ(Stored("sParity"), "E");
  EXPECT_EQ(Stored("sData"), "7");
  EXPECT_EQ(Stored("sStop"), "2");
  // The size is stored in bytes, not as the box's text: 4 * 1024 = 4096. The time command and the
  // ZDA type are likewise stored as numbers.
  EXPECT_EQ(Stored("nBuffSize"), "4096");
  EXPECT_EQ(Stored("nTimeCmd"), "1");
  EXPECT_EQ(Stored("nZDAType"), "2");
  // The checksum box was not touched, yet "Hide" writes its 0 as well.
  EXPECT_EQ(Stored("IgnorCheckSumError"), "0");
}

// The port is no line setting: the one chosen stays chosen, unstored.
TEST_F(WindowSettingsTest, NmeaDefaultsStoreTheLineAndRefillEveryOtherControlFromTheStore) {
  Store("nEvery", 25);
  Store("sPort", "COM3");
  Store("sBaud", "9600");
  Store("sParity", "O");
  Store("sData", "7");
  Store("sStop", "2");
  Start();
  // Two edits not yet stored, which the button treats differently: COM5 stays in its box, while
  // the typed 40 gives way to the stored 25.
  Choose(IDC_PORT, "COM5");
  Type(IDC_EVERY, "40");
  Click(IDC_NMEA_DEFAULTS);
  EXPECT_EQ(Text(IDC_PORT), "COM5");
  EXPECT_EQ(Text(IDC_EVERY), "25");
  EXPECT_EQ(Text(IDC_BAUD), "4800");
  EXPECT_EQ(Text(IDC_PARITY), "N");
  EXPECT_EQ(Text(IDC_DATA), "8");
  EXPECT_EQ(Text(IDC_STOP), "1");
  EXPECT_EQ(Stored("sPort"), "COM3");
  EXPECT_EQ(Stored("sBaud"), "4800");
  EXPECT_EQ(Stored("sParity"), "N");
  EXPECT_EQ(Stored("sData"), "8");
  EXPECT_EQ(Stored("sStop"), "1");
  EXPECT_EQ(Stored("nEvery"), "25");
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(WindowSettingsTest, TheChecksumBoxTakesEffectAtOnceAndIsStoredWithTheNextSave) {
  Start();
  Click(IDC_IGNORE_CHECKSUM);
  EXPECT_EQ(theOptions.GetIgnorCheckSumError(), 1);
  EXPECT_EQ(Stored("IgnorCheckSumError"), "<none>");
  Click(IDC_HIDE);
  EXPECT_EQ(Stored("IgnorCheckSumError"), "1");
  Dialog().ShowWindow(SW_SHOWNORMAL);
  Click(IDC_IGNORE_CHECKSUM);
  EXPECT_EQ(theOptions.GetIgnorCheckSumError(), 0);
}

TEST_F(WindowSettingsTest, TheLineParametersAreTheBoxesAsTheyStand) {
  Start();
  EXPECT_EQ(Dialog().FormatLineParams(), "baud=4800 parity=N data=8 stop=1");
  Choose(IDC_BAUD, "115200");
  Choose(IDC_PARITY, "O");
  Choose(IDC_DATA, "7");
  Choose(IDC_STOP, "2");
  EXPECT_EQ(Dialog().FormatLineParams(), "baud=115200 parity=O data=7 stop=2");
  // Choosing in the boxes changes what FormatLineParams() returns without writing to the store.
  EXPECT_EQ(Stored("sBaud"), "<none>");
}

TEST_F(WindowSettingsTest, ZdaIsDetectedFromTheCommandsListOrTheBuffer) {
  struct Case {
    const char* commands;
    const char* buffer;
    int detected;
  };
  Start();
  // Either place is enough by itself, and the list entry needs no line end after it. The
  // lower-case "$gpzda" gives 0 because the search minds the case.
  for (const Case each : {Case{"$GPGGA\r\n$GPZDA", "", 1}, Case{"", "$GPZDA,123519.00,23,03,1994,00,00*6F", 1},
                          Case{"$GPRMC", "$gpzda,123519.00,23,03,1994,00,00*4F", 0}, Case{"$GPRMC", "", 0},
                          Case{"", "", 0}}) {
    SCOPED_TRACE(std::string(each.commands) + " | " + each.buffer);
    Control(Dialog(), IDC_COMMANDS).SetWindowText(each.commands);
    Control(Dialog(), IDC_BUFFER).SetWindowText(each.buffer);
    // UpdateData(TRUE) carries the texts just set in the controls into the dialog's variables. It
    // returns false if a field fails its validation, and the answer below would then mean nothing.
    ASSERT_TRUE(Dialog().UpdateData(TRUE));
    EXPECT_EQ(Dialog().IsZdaDetected(), each.detected);
  }
}

}  // namespace
