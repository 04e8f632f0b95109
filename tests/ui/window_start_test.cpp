// The window's start: what every control shows from the settings store, and
// what it does with stored settings that its lists do not hold.
#include "platform/port_names.h"
#include "res/resource_ids.h"
#include "tests/ui/zentrik_window_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Stored values are written first and the window is started after them, then its controls, timer
// period, tray icon and message boxes are compared with what those values call for. A setting put
// in the store after the start would come too late for that start. The tests that loop start the
// window anew for each value, and some go on to choose, click or tab in it. The helpers read the
// three ZDA buttons in the order of the stored nZDAType, so 2 is expected as {false, false, true}.
class WindowStartTest : public ZentrikWindowTest {
 protected:
  // The three ZDA mode buttons: enabled, and which is checked.
  std::vector<bool> ZdaEnabled() {
    return {Enabled(IDC_ZDA_PLAIN), Enabled(IDC_ZDA_MINUS_DST), Enabled(IDC_ZDA_PC_ZONE)};
  }
  std::vector<bool> ZdaChecked() {
    return {Checked(IDC_ZDA_PLAIN), Checked(IDC_ZDA_MINUS_DST), Checked(IDC_ZDA_PC_ZONE)};
  }
  static std::vector<std::string> ComPorts() {
    std::vector<std::string> names;
    for (int port = 1; port <= 16; ++port) names.push_back("COM" + std::to_string(port));
    return names;
  }
  using Names = std::vector<std::string>;
};

TEST_F(WindowStartTest, AFirstStartShowsTheDefaults) {
  Start();
  EXPECT_EQ(Text(IDC_EVERY), "10");
  std::vector<std::string> ports = ComPorts();
  ports.push_back("Find receiver...");
  EXPECT_EQ(Items(IDC_PORT), ports) << "the search for the receiver last";
  EXPECT_EQ(Text(IDC_PORT), "COM1");
  EXPECT_EQ(Items(IDC_BAUD), Names({"4800", "7200", "9600", "14400", "19200", "38400", "57600", "115200"}));
  EXPECT_EQ(Text(IDC_BAUD), "4800");
  EXPECT_EQ(Items(IDC_PARITY), Names({"N", "E", "O"}));
  EXPECT_EQ(Text(IDC_PARITY), "N");
  EXPECT_EQ(Items(IDC_DATA), Names({"8", "7"}));
  EXPECT_EQ(Text(IDC_DATA), "8");
  EXPECT_EQ(Items(IDC_STOP), Names({"1", "2"}));
  EXPECT_EQ(Text(IDC_STOP), "1");
  EXPECT_EQ(Items(IDC_BUFF_SIZE), Names({"512 bytes", "1 K bytes", "2 K bytes", "4 K bytes", "8 K bytes"}));
  EXPECT_EQ(Text(IDC_BUFF_SIZE), "1 K bytes");
  EXPECT_EQ(Items(IDC_TIME_CMD), Names({"$GNRMC", "$GNZDA", "$GPRMC", "$GPZDA", "$INRMC", "$INZDA", "$ZQZDA"}));
  EXPECT_EQ(Text(IDC_TIME_CMD), "$GPRMC");
  // Enabled and checked are separate: the default sentence $GPRMC leaves all three buttons
  // disabled, yet the plain mode is still the checked one.
  EXPECT_EQ(ZdaEnabled(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(ZdaChecked(), (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(Checked(IDC_IGNORE_CHECKSUM));
  EXPECT_EQ(Text(IDC_ZDA_DETECTED), "No");
  EXPECT_EQ(Text(IDC_ERRORS), "0");
  EXPECT_EQ(Text(IDC_STATUS), "");

  EXPECT_EQ(Dialog().GetWindowText(), "Meridane");
  EXPECT_TRUE(Visible());
  EXPECT_TRUE(HasFocus(IDC_HIDE));
  // An assertion that ends the test, since the next line reads the first icon and an empty list
  // has none.
  ASSERT_EQ(m_tray->Icons().size(), 1U);
  EXPECT_EQ(m_tray->Icons()[0].hWnd, Dialog().GetSafeHwnd());
  EXPECT_EQ(m_tray->TipOf(IDR_MAINFRAME), "Meridane");
  // The interval is in minutes and the timer in milliseconds, so the default of 10 gives 600000.
  EXPECT_EQ(TimerPeriod(), 10 * 60000);
  EXPECT_TRUE(m_boxes.Boxes().empty());
  EXPECT_EQ(Stored("nEvery"), "<none>") << "starting saves nothing";
}

// Each value stored here differs from its default, so a control that missed the store would show
// the default and fail.
TEST_F(WindowStartTest, TheStoredSettingsFillTheControls) {
  Store("nEvery", 25);
  Store("sPort", "COM12");
  Store("sBaud", "38400");
  Store("sParity", "O");
  Store("sData", "7");
  Store("sStop", "2");
  // The buffer size is stored in bytes and shown by its label: 8192 selects "8 K bytes".
  Store("nBuffSize", 8192);
  Store("nZDAType", 2);
  Store("IgnorCheckSumError", 1);
  Start();
  EXPECT_EQ(Text(IDC_EVERY), "25");
  EXPECT_EQ(Text(IDC_PORT), "COM12");
  EXPECT_EQ(Text(IDC_BAUD), "38400");
  EXPECT_EQ(Text(IDC_PARITY), "O");
  EXPECT_EQ(Text(IDC_DATA), "7");
  EXPECT_EQ(Text(IDC_STOP), "2");
  EXPECT_EQ(Text(IDC_BUFF_SIZE), "8 K bytes");
  EXPECT_EQ(ZdaChecked(), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(Checked(IDC_IGNORE_CHECKSUM));
  EXPECT_EQ(TimerPeriod(), 25 * 60000);
}

TEST_F(WindowStartTest, TheZdaModesAreEnabledExactlyForAZdaSentence) {
  // The stored number is not the position in the list: 2 means $ZQZDA, which stands last of the
  // seven entries.
  Store("nTimeCmd", 2);
  Store("nZDAType", 1);
  Start();
  EXPECT_EQ(Text(IDC_TIME_CMD), "$ZQZDA");
  EXPECT_EQ(ZdaEnabled(), (std::vector<bool>{true, true, true}));

  struct Case {
    const char* command;
    bool enabled;
  };
  // The start left the buttons enabled, and each choice here flips them, so a choice that had no
  // effect would fail at its own step. All seven sentences of the list occur.
  for (const Case each : {Case{"$GPRMC", false}, Case{"$GPZDA", true}, Case{"$GPRMC", false}, Case{"$ZQZDA", true},
                          Case{"$GNRMC", false}, Case{"$GNZDA", true}, Case{"$INRMC", false},
                          Case{"$INZDA", true}}) {
    SCOPED_TRACE(each.command);
    Choose(IDC_TIME_CMD, each.command);
    EXPECT_EQ(ZdaEnabled(), (std::vector<bool>(3, each.enabled)));
    EXPECT_EQ(ZdaChecked(), (std::vector<bool>{false, true, false})) << "the choice of mode stays";
  }
}

// Every kind of stored value off its list, or out of range, gives way to its
// default without a box that would hold up a start in the tray; the status
// line names them and the settings file.
TEST_F(WindowStartTest, StoredSettingsOffTheirListsGiveWayToTheirDefaultsWithoutABox) {
  // The stored value is kept as text because the status line must quote it as it was stored, "1.5"
  // for example.
  struct Case {
    std::string key;
    std::string stored;
    int control;
    std::string shown;
    std::string valid;  // stored again after the case
  };
  // The two nEvery rows lie just outside the accepted range of 1 to 1440 minutes.
  const Case cases[] = {
      {"nTimeCmd", "9", IDC_TIME_CMD, "$GPRMC", "0"},
      {"sPort", "LPT1", IDC_PORT, "COM1", "COM1"},
      {"sBaud", "300", IDC_BAUD, "4800", "4800"},
      {"sParity", "Y", IDC_PARITY, "N", "N"},  // which no serial driver takes
      {"sData", "5", IDC_DATA, "8", "8"},
      {"sStop", "1.5", IDC_STOP, "1", "1"},
      {"nBuffSize", "1000", IDC_BUFF_SIZE, "1 K bytes", "1024"},
      {"nEvery", "0", IDC_EVERY, "10", "10"},
      {"nEvery", "1441", IDC_EVERY, "10", "10"},
  };
  const std::string file = m_settings.Location();
  for (const Case& each : cases) {
    SCOPED_TRACE(each.key + "=" + each.stored);
    // Windows takes any name for a port (in its device namespace), so no
    // stored port is off the list there.
    if (each.key == "sPort" && ResolvePortName(each.stored)) continue;
    Store(each.key, each.stored);
    Start(SW_HIDE);
    EXPECT_EQ(Text(each.control), each.shown);
    EXPECT_EQ(Text(IDC_STATUS),
              "The stored " + each.key + "=" + each.stored + " in " + file + " is not among the choices; the default is used.");
    EXPECT_EQ(TimerPeriod(), 10 * 60000) << "the timer runs";
    EXPECT_EQ(Stored(each.key), each.stored) << "nothing is saved before the user stores";
    // The start left the bad value in the store, so it is replaced here. Otherwise the next case
    // would find two settings off their lists and the status line would name both.
    Store(each.key, each.valid);
  }
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

// The fallback works setting by setting: the valid sStop=2 is kept and not named, while the three
// bad ones beside it get their defaults.
TEST_F(WindowStartTest, SeveralSettingsOffTheirListsAreNamedOnceAndStoredAsDefaultsOnHide) {
  Store("sBaud", "300");
  Store("nBuffSize", 3000);
  Store("sParity", "Y");
  Store("sStop", "2");
  Start();
  // The names come in a fixed order, not the order of storing: sParity was stored after nBuffSize
  // but is named before it.
  EXPECT_EQ(Text(IDC_STATUS), "The stored sBaud=300, sParity=Y, nBuffSize=3000 in " +
                                                       m_settings.Location() +
                                                       " are not among the choices; the default is used.");
  EXPECT_EQ(Text(IDC_PARITY), "N");
  EXPECT_EQ(Text(IDC_STOP), "2");

  // Hiding stores what the controls show, and this is what finally overwrites the bad values with
  // the defaults.
  Click(IDC_HIDE);
  EXPECT_EQ(Stored("sBaud"), "4800");
  EXPECT_EQ(Stored("nBuffSize"), "1024");
  EXPECT_EQ(Stored("sParity"), "N");
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(WindowStartTest, AStoredIntervalInRangeStartsTheTimerWithIt) {
  // Both ends of the range are accepted. The longest, 1440 minutes, is 86400000 milliseconds,
  // which still fits an int.
  for (const int minutes : {1, 1440}) {
    Store("nEvery", minutes);
    Start();
    EXPECT_EQ(TimerPeriod(), minutes * 60000);
    EXPECT_EQ(Text(IDC_EVERY), std::to_string(minutes));
  }
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

// Tab from the interval on: the controls as they are seen, top to bottom and
// left to right along a row, the read-only fields left out; the three ZDA
// buttons, while enabled, are one stop, the checked one.
TEST_F(WindowStartTest, TabMovesThroughTheControlsInTheOrderTheyAreSeen) {
  // The expected path is split in two because the ZDA stop, when there is one, falls between the
  // halves.
  const std::vector<int> above = {IDC_EVERY, IDC_HIDE, IDC_TIME_CMD, IDC_SYNC_NOW, IDC_HELP_BUTTON};
  const std::vector<int> below = {IDC_IGNORE_CHECKSUM, IDC_ABOUT,        IDCANCEL,      IDC_PORT,   IDC_BAUD,
                                  IDC_PARITY,          IDC_DATA,         IDC_STOP,      IDC_NMEA_DEFAULTS,
                                  IDC_READ_PORT,       IDC_SAVE_TO_FILE, IDC_BUFF_SIZE, IDC_BUFFER, IDC_COMMANDS};
  struct Case {
    int timeCmd;
    std::vector<int> zdaStop;
  };
  // With nTimeCmd 0, $GPRMC, the ZDA buttons are disabled and give no stop, so the path has 19
  // controls. With 1, $GPZDA, the button checked by nZDAType 1 makes it 20.
  for (const Case& each : {Case{0, {}}, Case{1, {IDC_ZDA_MINUS_DST}}}) {
    SCOPED_TRACE(each.timeCmd);
    Store("nTimeCmd", each.timeCmd);
    Store("nZDAType", 1);
    Start();
    // Keyboard focus belongs to the active window, so the walk cannot begin before the dialog is
    // active.
    ASSERT_TRUE(WaitUntilActive(Dialog()));
    std::vector<int> expected = above;
    expected.insert(expected.end(), each.zdaStop.begin(), each.zdaStop.end());
    expected.insert(expected.end(), below.begin(), below.end());
    std::vector<int> order;
    // A start puts the focus on the Hide button, so it is moved to the first control of the path.
    Control(Dialog(), IDC_EVERY).SetFocus();
    for (std::size_t step = 0; step < expected.size(); ++step) {
      // The focus is looked for among all the expected controls, not just the next one, so a wrong
      // order is recorded as it happened. Focus anywhere else is recorded as 0 and ends the walk,
      // as there is no known control to send the next Tab to.
      const auto id = std::ranges::find_if(expected, [this](int candidate) { return HasFocus(candidate); });
      order.push_back(id == expected.end() ? 0 : *id);
      if (id == expected.end()) break;
      Press(*id, VK_TAB);
    }
    // The whole path is compared at once, so a failure prints every stop reached. Where the Tab
    // from the last control leads is not checked.
    EXPECT_EQ(order, expected);
    Destroy();
  }
}

}  // namespace
