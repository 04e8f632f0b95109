// Synchronisation through the real window: "Sync Now" and the timer start a
// read of the simulated receiver on COM1, and the result sets the simulated
// clock and fills the window's fields.
#include "framework/message_box.h"
#include "framework/shell_notify.h"
#include "framework/testing/popup_menu_recorder.h"
#include "platform/serial_device.h"
#include "platform/system_clock.h"
#include "res/resource_ids.h"
#include "serial/serial_link.h"
#include "tests/support/after_build.h"
#include "tests/ui/receiver_window_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

const std::string kStartManual = "Starting manual syncho.";
const std::string kStartAuto = "Starting Auto Sync ...";

const std::string kRmc = RmcAfterTheFixturesClock();
const std::string kBadRmc = RmcAfterTheFixturesClock(true);
// 4 July, 20:15:30 UTC, in a zone two hours behind UTC.
const std::string kZda = Sentence({"GPZDA", "201530.00", "04", "07", AfterBuild("{YYYY}"), "02", "00"});
// The other time sentence of each's burst, naming the same moment: a
// receiver's sentences of one burst name its epoch.
const std::string kZdaBesideRmc = Sentence({"GPZDA", "121530.00", "15", "06", AfterBuild("{YYYY}"), "02", "00"});
const std::string kRmcBesideZda = Sentence({"GPRMC", "201530.00", "A", "5232.1040", "N", "01324.4560", "E", "0.0",
                                            "0.0", AfterBuild("0407{YY}"), "", "", "A"});
// A receiver that has no fix yet.
const std::string kVoidRmc = Sentence({"GPRMC", "", "V", "", "", "", "", "", "", "", "", "", "N"});

bool IsClockReading(const std::string& text) { return std::regex_match(text, std::regex(R"(\d\d:\d\d:\d\d \d\d\d)")); }

class WindowSyncTest : public ReceiverWindowTest {
 protected:
  std::size_t ClockSettings() const { return m_clock.AcceptedSettings().size(); }
  // What was told beside the tray icon, in turn.
  std::vector<std::string> Balloons() const {
    std::vector<std::string> texts;
    for (const CFakeTrayHost::Call& call : m_tray->Calls()) {
      if ((call.data.uFlags & NIF_INFO) != 0) texts.emplace_back(call.data.szInfo);
    }
    return texts;
  }
};

TEST_F(WindowSyncTest, SyncNowWithTheDefaultsStoresTheSettingsAndSetsTheClockFromRmc) {
  Start();
  Type(IDC_EVERY, "30");
  ASSERT_EQ(Dialog().FormatLineParams(), "baud=4800 parity=N data=8 stop=1");

  Click(IDC_SYNC_NOW);
  EXPECT_EQ(Text(IDC_STATUS), kStartManual);
  EXPECT_TRUE(PortIsHeld()) << "COM1 is the receiver";
  EXPECT_EQ(Stored("nEvery"), "30") << "stored before the read";
  EXPECT_EQ(Stored("sPort"), "COM1");
  EXPECT_EQ(Stored("sBaud"), "4800");
  EXPECT_EQ(Stored("nTimeCmd"), "0");

  // A ZDA sentence first: only the chosen kind sets the clock.
  SendForSync(kZdaBesideRmc + kRmc);
  ASSERT_TRUE(WaitForResult());
  EXPECT_TRUE(Text(IDC_STATUS).starts_with("Synchronization OK. Clock set by ")) << Text(IDC_STATUS);
  EXPECT_TRUE(IsClockReading(Text(IDC_TIME_BEFORE))) << Text(IDC_TIME_BEFORE);
  EXPECT_TRUE(Text(IDC_TIME_BEFORE).starts_with("12:00:")) << Text(IDC_TIME_BEFORE);
  EXPECT_TRUE(IsClockReading(Text(IDC_TIME_AFTER))) << Text(IDC_TIME_AFTER);
  // The clock is set to the sentence's 12:15:30 plus the time since its
  // burst began, which on a busy machine may pass the next second.
  EXPECT_TRUE(Text(IDC_TIME_AFTER).starts_with("12:15:3")) << Text(IDC_TIME_AFTER);
  EXPECT_TRUE(Text(IDC_SYNC_TIME).starts_with(AfterBuild("Jun 15,{YYYY} 12:15:3"))) << Text(IDC_SYNC_TIME);
  EXPECT_EQ(Text(IDC_BUFFER), Cut(kRmc));
  EXPECT_EQ(Text(IDC_ZDA_DETECTED), "No");
  ASSERT_EQ(ClockSettings(), 1U);
  const SYSTEMTIME set = m_clock.AcceptedSettings().front();
  EXPECT_EQ((std::vector<int>{set.wYear, set.wMonth, set.wDay, set.wHour, set.wMinute}),
            (std::vector<int>{YearAfterBuild(), 6, 15, 12, 15}));
  // 12:15:30 plus the time since the burst began: the run listens on for the
  // next bursts of a receiver that sends on, and this one falls quiet.
  EXPECT_GE(set.wSecond, 30);
  EXPECT_LE(set.wSecond, 34);
  EXPECT_FALSE(PortIsHeld()) << "the run is closed";
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(WindowSyncTest, AZdaSentenceSetsTheZoneByTheModeAndIsDetected) {
  struct Case {
    int mode;
    std::int32_t bias;
    std::int32_t daylightBias;
    const char* localAfter;
  };
  // To the ten seconds: the receiver sends far faster than the window's 4800
  // baud, so the link may not date its burst and then waits a second for the
  // next one before it takes the sentence after all.
  const std::vector<Case> cases = {
      {ZDA_PLAIN, 120, 0, "18:15:3"},
      {ZDA_MINUS_DST_HOUR, 120, -60, "18:15:3"},
      {ZDA_PC_ZONE, 0, 0, "20:15:3"},
  };
  Store("nTimeCmd", 1);
  for (const Case& each : cases) {
    SCOPED_TRACE(each.mode);
    TIME_ZONE_INFORMATION utc;
    m_clock.SetTimeZoneInformation(&utc);
    Store("nZDAType", each.mode);
    Start();

    ASSERT_TRUE(SyncNow(kRmcBesideZda + kZda));
    EXPECT_TRUE(Text(IDC_STATUS).starts_with("Synchronization OK. Clock set by ")) << Text(IDC_STATUS);
    EXPECT_TRUE(Text(IDC_TIME_AFTER).starts_with(each.localAfter)) << Text(IDC_TIME_AFTER);
    EXPECT_EQ(Text(IDC_BUFFER), Cut(kZda));
    EXPECT_EQ(Text(IDC_ZDA_DETECTED), "Yes");
    TIME_ZONE_INFORMATION zone;
    GetTimeZoneInformation(&zone);
    EXPECT_EQ(zone.Bias, each.bias);
    EXPECT_EQ(zone.DaylightBias, each.daylightBias);
    const SYSTEMTIME set = m_clock.AcceptedSettings().back();
    EXPECT_EQ((std::vector<int>{set.wYear, set.wMonth, set.wDay, set.wHour}), (std::vector<int>{YearAfterBuild(), 7, 4, 20}));
  }
}

TEST_F(WindowSyncTest, ABadChecksumIsRefusedUnlessTheBoxSaysToIgnoreIt) {
  Start();
  ASSERT_TRUE(SyncNow(kBadRmc));
  EXPECT_EQ(Text(IDC_STATUS), "Cmd check sum error.");
  EXPECT_EQ(Text(IDC_TIME_BEFORE), "Null");
  EXPECT_EQ(Text(IDC_TIME_AFTER), "Null");
  EXPECT_EQ(Text(IDC_SYNC_TIME), "") << "the clock was not set";
  EXPECT_EQ(Text(IDC_BUFFER), Cut(kBadRmc));
  EXPECT_EQ(ClockSettings(), 0U);

  Click(IDC_IGNORE_CHECKSUM);
  ASSERT_TRUE(SyncNow(kBadRmc));
  EXPECT_TRUE(Text(IDC_STATUS).starts_with("Synchro OK. Check sum error ignored. Clock set by ")) << Text(IDC_STATUS);
  EXPECT_TRUE(IsClockReading(Text(IDC_TIME_BEFORE))) << Text(IDC_TIME_BEFORE);
  // The clock is set to the sentence's 12:15:30 plus the time since its
  // burst began, which on a busy machine may pass the next second.
  EXPECT_TRUE(Text(IDC_TIME_AFTER).starts_with("12:15:3")) << Text(IDC_TIME_AFTER);
  EXPECT_TRUE(Text(IDC_SYNC_TIME).starts_with(AfterBuild("Jun 15,{YYYY} 12:15:3"))) << Text(IDC_SYNC_TIME);
  EXPECT_EQ(ClockSettings(), 1U);
}

TEST_F(WindowSyncTest, AClockThatRefusesTheTimeShowsTheAccessMessageAndNoReadings) {
  m_clock.RefuseSetTime(true);
  Start();
  ASSERT_TRUE(SyncNow(kRmc));
  EXPECT_EQ(Text(IDC_STATUS), "System Time set error. Please check user access level.");
  EXPECT_EQ(Text(IDC_TIME_BEFORE), "Null");
  EXPECT_EQ(Text(IDC_TIME_AFTER), "Null");
  EXPECT_EQ(Text(IDC_SYNC_TIME), "");
  EXPECT_EQ(Text(IDC_BUFFER), Cut(kRmc)) << "the sentence that was refused";
}

// A failure leaves nothing of the run before it beside its own result.
TEST_F(WindowSyncTest, NoSentenceOfTheKindFailsAndClearsTheLastResultsSentenceAndTimeStamp) {
  Store("nTimeCmd", 1);
  Start();
  ASSERT_TRUE(SyncNow(kZda));
  ASSERT_EQ(Text(IDC_ZDA_DETECTED), "Yes");

  Click(IDC_SYNC_NOW);
  SendNoTimeSentence();
  ASSERT_TRUE(WaitForResult());
  EXPECT_EQ(Text(IDC_STATUS), "Synchronization failed. No $GPZDA sentence came in 20 reads.");
  EXPECT_EQ(Text(IDC_TIME_BEFORE), "Null");
  EXPECT_EQ(Text(IDC_TIME_AFTER), "Null");
  EXPECT_EQ(Text(IDC_SYNC_TIME), "");
  EXPECT_EQ(Text(IDC_BUFFER), "");
  EXPECT_EQ(Text(IDC_ZDA_DETECTED), "No");
  EXPECT_FALSE(PortIsHeld());
}

TEST_F(WindowSyncTest, AReceiverWithoutAFixFailsAndTheStatusSaysWhy) {
  Start();
  Click(IDC_SYNC_NOW);
  std::string noFix;
  while (noFix.size() < (SYNC_ATTEMPTS + 1) * SYNC_CHUNK_SIZE) noFix += kVoidRmc;
  Send(noFix);
  ASSERT_TRUE(WaitForResult());
  EXPECT_EQ(Text(IDC_STATUS), "Synchronization failed. The receiver has no valid time yet.");
  EXPECT_EQ(Text(IDC_TIME_BEFORE), "Null");
  EXPECT_EQ(ClockSettings(), 0U);

  // The fix comes within the next run's reads: the void sentences before it
  // are passed over.
  ASSERT_TRUE(SyncNow(kVoidRmc + kVoidRmc + kRmc));
  EXPECT_TRUE(Text(IDC_STATUS).starts_with("Synchronization OK. Clock set by ")) << Text(IDC_STATUS);
  EXPECT_EQ(Text(IDC_BUFFER), Cut(kRmc));
  EXPECT_EQ(ClockSettings(), 1U);
}

// While it reads, the status line and the tray tip say what has come so far
// and, once it is known, why none of it can set the clock; the result then
// replaces them.
TEST_F(WindowSyncTest, ASynchronisationSaysWhatItHasSeenWhileItReads) {
  Start(SW_HIDE);
  Click(IDC_SYNC_NOW);
  std::string noFix;
  while (noFix.size() < 4 * SYNC_CHUNK_SIZE) noFix += kVoidRmc;
  Send(noFix);
  ASSERT_TRUE(WaitFor([this] { return Text(IDC_STATUS).ends_with(" The receiver has no valid time yet."); }))
      << Text(IDC_STATUS);
  EXPECT_TRUE(std::regex_match(Text(IDC_STATUS), std::regex(R"(Reading COM1: \d+ \$GPRMC, none with a valid time yet\. )"
                                                            R"(The receiver has no valid time yet\.)")))
      << Text(IDC_STATUS);
  EXPECT_EQ(m_tray->TipOf(IDR_MAINFRAME), Text(IDC_STATUS));
  EXPECT_TRUE(Balloons().empty()) << "progress is no failure";

  SendForSync(kRmc);
  ASSERT_TRUE(WaitForResult());
  EXPECT_TRUE(Text(IDC_STATUS).starts_with("Synchronization OK. Clock set by ")) << Text(IDC_STATUS);
  EXPECT_TRUE(m_tray->TipOf(IDR_MAINFRAME).starts_with("Synchronization OK. ")) << m_tray->TipOf(IDR_MAINFRAME);
}

TEST_F(WindowSyncTest, TheGnKindsSynchroniseAsTheirGpTwins) {
  Store("nTimeCmd", 4);
  Start();
  EXPECT_EQ(Text(IDC_TIME_CMD), "$GNZDA");
  const std::string gnZda = Sentence({"GNZDA", "201530.00", "04", "07", AfterBuild("{YYYY}"), "02", "00"});
  ASSERT_TRUE(SyncNow(kRmcBesideZda + gnZda));
  EXPECT_TRUE(Text(IDC_STATUS).starts_with("Synchronization OK. Clock set by ")) << Text(IDC_STATUS);
  EXPECT_EQ(Text(IDC_BUFFER), Cut(gnZda));

  Choose(IDC_TIME_CMD, "$GNRMC");
  const std::string gnRmc = Sentence({"GNRMC", "121530.00", "A", "5232.1040", "N", "01324.4560", "E", "0.0", "0.0",
                                      AfterBuild("1506{YY}"), "", "", "A"});
  ASSERT_TRUE(SyncNow(kRmc + gnRmc));
  EXPECT_TRUE(Text(IDC_STATUS).starts_with("Synchronization OK. Clock set by ")) << Text(IDC_STATUS);
  EXPECT_EQ(Text(IDC_BUFFER), Cut(gnRmc));
  EXPECT_EQ(Stored("nTimeCmd"), "3");
  EXPECT_EQ(ClockSettings(), 2U);
}

TEST_F(WindowSyncTest, SyncNowTwiceGivesOneResult) {
  Start();
  Click(IDC_SYNC_NOW);
  Dialog().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SYNC_NOW, BN_CLICKED));
  EXPECT_EQ(Text(IDC_STATUS), kStartManual);
  EXPECT_TRUE(m_boxes.Boxes().empty()) << "the link refuses the second start silently";

  SendForSync(kRmc);
  ASSERT_TRUE(WaitForResult());
  EXPECT_TRUE(Text(IDC_STATUS).starts_with("Synchronization OK. Clock set by ")) << Text(IDC_STATUS);
  SendForSync(kRmc);
  Wait(std::chrono::milliseconds{500});
  EXPECT_EQ(ClockSettings(), 1U);
  EXPECT_FALSE(PortIsHeld()) << "no second run was started";
}

TEST_F(WindowSyncTest, TheTimerSynchronisesWithTheBoxesAsTheyStandWithoutStoringThem) {
  Store("sPort", "COM2");
  Start();
  Choose(IDC_PORT, "COM1");
  Dialog().SendMessage(WM_TIMER, SYNC_TIMER_ID);
  EXPECT_EQ(Text(IDC_STATUS), kStartAuto);
  SendForSync(kRmc);
  ASSERT_TRUE(WaitForResult());
  EXPECT_TRUE(Text(IDC_STATUS).starts_with("Synchronization OK. Clock set by ")) << Text(IDC_STATUS);
  EXPECT_EQ(Stored("sPort"), "COM2");
}

// A tray program runs unattended: a failed tick's box, open until someone
// comes, must not stop the ticks after it, nor have them pile more boxes on
// it (48 over a night at the default interval). Another program holds the
// receiver's port until the first box is open.
TEST_F(WindowSyncTest, TicksUnderAFailedTicksBoxGoToTheStatusLineAndKeepSynchronising) {
  std::unique_ptr<SerialDevice> otherProgram = OpenSerialDevice(m_receiver.DevicePath()).device;
  ASSERT_NE(otherProgram, nullptr);
  const std::string held = OpenSerialDevice(m_receiver.DevicePath()).failure;
  Start();
  const auto failureTips = [this] {
    return std::ranges::count_if(m_tray->Calls(), [](const CFakeTrayHost::Call& call) {
      return std::string(call.data.szTip).starts_with("Synchronization failed.");
    });
  };
  std::vector<std::string> boxes;
  std::string statusUnderBox;
  bool firstBoxOpen = false;
  // The first box stays open while two more ticks fail as it did, the
  // receiver comes back and a tick synchronises from it.
  SetMessageBoxHook([&](const std::string& text, UINT) {
    boxes.push_back(text);
    if (boxes.size() > 1) return IDOK;
    firstBoxOpen = true;
    if (WaitFor([&] { return failureTips() >= 3; })) {
      statusUnderBox = Text(IDC_STATUS);
      otherProgram.reset();
      if (WaitFor([this] { return PortIsHeld(); })) {
        // The tick that holds the port is the one to synchronise: a later
        // tick would start over before the result could be looked at.
        Dialog().KillTimer(SYNC_TIMER_ID);
        SendForSync(kRmc);
        if (WaitFor([this] { return Text(IDC_STATUS).starts_with("Synchronization OK."); })) statusUnderBox += " | OK";
      }
    }
    // No tick after this one: what the box's own tick leaves on screen when
    // it ends is what the test looks at.
    Dialog().KillTimer(SYNC_TIMER_ID);
    firstBoxOpen = false;
    return IDOK;
  });
  // The period is a minute at least; the test's timer ticks faster.
  Dialog().SetTimer(SYNC_TIMER_ID, 100);
  ASSERT_TRUE(WaitFor([&] { return !boxes.empty() && !firstBoxOpen; }, std::chrono::seconds{40}));
  Dialog().KillTimer(SYNC_TIMER_ID);
  ClosePort();
  SetMessageBoxHook(nullptr);

  EXPECT_EQ(boxes, std::vector<std::string>{"The port COM1 initiation failure!\n" + held})
      << "one box, however many ticks failed under it";
  EXPECT_EQ(statusUnderBox, "Synchronization failed. The port COM1 initiation failure! " + held + " | OK")
      << "the ticks under the box said why on the status line; the receiver back, one set the clock";
  EXPECT_TRUE(Text(IDC_STATUS).starts_with("Synchronization OK. Clock set by "))
      << Text(IDC_STATUS) << ": the box's own tick, ending, keeps the result shown";
  EXPECT_EQ(ClockSettings(), 1U);
}

// The capture holds the port: the tick's synchronisation waits for it and
// runs once the capture is shown; the next tick runs as usual.
TEST_F(WindowSyncTest, ATimerTickDuringACaptureRunsOnceThePortIsFree) {
  Start();
  Click(IDC_READ_PORT);
  Dialog().SendMessage(WM_TIMER, SYNC_TIMER_ID);
  EXPECT_EQ(Text(IDC_STATUS), kStartAuto);

  Send(kRmc);
  ASSERT_TRUE(WaitFor([this] { return Text(IDC_BUFFER).ends_with(kRmc); }));
  Click(IDC_READ_PORT);
  EXPECT_TRUE(Text(IDC_BUFFER).starts_with("=========")) << "a second Read Port ends the capture";
  EXPECT_EQ(ClockSettings(), 0U);
  EXPECT_TRUE(PortIsHeld()) << "the held-back synchronisation reads";
  SendForSync(kRmc);
  ASSERT_TRUE(WaitForResult());
  EXPECT_TRUE(Text(IDC_STATUS).starts_with("Synchronization OK. Clock set by ")) << Text(IDC_STATUS);
  EXPECT_EQ(ClockSettings(), 1U);

  // The last sync's unread tail goes out before the tick's start purges it.
  m_receiver.WaitUntilRawSent();
  Dialog().SendMessage(WM_TIMER, SYNC_TIMER_ID);
  EXPECT_EQ(Text(IDC_STATUS), kStartAuto);
  SendForSync(kRmc);
  ASSERT_TRUE(WaitForResult());
  EXPECT_EQ(ClockSettings(), 2U) << Text(IDC_STATUS);
}

// The icon's picture tells the last result as its tip does: none yet, set,
// failed.
TEST_F(WindowSyncTest, TheTrayIconsPictureShowsWhetherTheLastSynchronisationSetTheClock) {
  const std::string missing = MakeCom2Missing();
  Start();
  const auto picture = [this] { return m_tray->Calls().back().data.hIcon; };
  EXPECT_EQ(picture(), LoadIcon(AfxGetInstanceHandle(), IDR_MAINFRAME));
  ASSERT_TRUE(SyncNow(kRmc));
  EXPECT_EQ(picture(), LoadIcon(AfxGetInstanceHandle(), IDI_TRAY_OK));
  Choose(IDC_PORT, "COM2");
  Click(IDC_SYNC_NOW);
  EXPECT_EQ(picture(), LoadIcon(AfxGetInstanceHandle(), IDI_TRAY_FAILED));
  EXPECT_NE(LoadIcon(AfxGetInstanceHandle(), IDI_TRAY_OK), LoadIcon(AfxGetInstanceHandle(), IDI_TRAY_FAILED));
}

// Once the status stayed "Starting manual syncho." after the box.
TEST_F(WindowSyncTest, APortThatCannotBeOpenedShowsTheLinksMessageAndTheFailureWithItsReason) {
  const std::string missing = MakeCom2Missing();
  Start();
  Choose(IDC_PORT, "COM2");
  Click(IDC_SYNC_NOW);
  EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"The port COM2 initiation failure!\n" + missing});
  EXPECT_EQ(Text(IDC_STATUS), "Synchronization failed. The port COM2 initiation failure! " + missing);
  EXPECT_EQ(Text(IDC_SYNC_TIME), "");
  EXPECT_EQ(Text(IDC_TIME_BEFORE), "Null");
  EXPECT_EQ(Text(IDC_TIME_AFTER), "Null");
  EXPECT_EQ(Text(IDC_BUFFER), "");
  EXPECT_EQ(Text(IDC_ZDA_DETECTED), "No");

  Dialog().SendMessage(WM_TIMER, SYNC_TIMER_ID);
  EXPECT_EQ(m_boxes.Texts().size(), 1U) << "the same failure on a tick is not told again";
  Dialog().ShowWindow(SW_HIDE);
  Dialog().SendMessage(WM_TIMER, SYNC_TIMER_ID);
  EXPECT_EQ(m_boxes.Texts().size(), 1U) << "nor beside the icon";

  // Nothing is left open: the next start is accepted.
  Choose(IDC_PORT, "COM1");
  ASSERT_TRUE(SyncNow(kRmc));
  EXPECT_TRUE(Text(IDC_STATUS).starts_with("Synchronization OK. Clock set by ")) << Text(IDC_STATUS);
}

TEST_F(WindowSyncTest, TheTrayMenusSyncNowSynchronisesAndTheTipSaysTheLastResultAndWhen) {
  CPopupMenuRecorder menus(ID_TRAY_SYNC_NOW);
  Start(SW_HIDE);
  EXPECT_EQ(m_tray->TipOf(IDR_MAINFRAME), "Meridane") << "no result yet";
  ASSERT_TRUE(m_tray->Click(IDR_MAINFRAME, WM_RBUTTONDOWN));
  ASSERT_TRUE(WaitFor([this] { return Text(IDC_STATUS) == kStartManual || Text(IDC_STATUS).starts_with("Reading "); }));
  SendForSync(kRmc);
  ASSERT_TRUE(WaitForResult());
  EXPECT_TRUE(Text(IDC_STATUS).starts_with("Synchronization OK. Clock set by ")) << Text(IDC_STATUS);
  EXPECT_FALSE(Visible());
  EXPECT_TRUE(m_tray->TipOf(IDR_MAINFRAME).starts_with("Synchronization OK. 12:15:3")) << m_tray->TipOf(IDR_MAINFRAME);

  Click(IDC_SYNC_NOW);
  SendNoTimeSentence();
  ASSERT_TRUE(WaitForResult());
  EXPECT_EQ(Text(IDC_STATUS), "Synchronization failed. No $GPRMC sentence came in 20 reads.");
  EXPECT_TRUE(std::regex_match(m_tray->TipOf(IDR_MAINFRAME),
                               std::regex(R"(Synchronization failed\. 12:15:\d\d: no \$GPRMC sentence came in 20 reads)")))
      << m_tray->TipOf(IDR_MAINFRAME);
}

// Beside the icon, a hidden window's failure is seen without a box to pile
// up: once, until a synchronisation succeeds. A shown window has its status
// line for it.
TEST_F(WindowSyncTest, AHiddenWindowTellsAFailureBesideTheIconOnceUntilASuccess) {
  // Each tick starts after the last one's unread tail is on the line, which
  // the start purges.
  const auto failWithoutFix = [this] {
    m_receiver.WaitUntilRawSent();
    Dialog().SendMessage(WM_TIMER, SYNC_TIMER_ID);
    std::string noFix;
    while (noFix.size() < (SYNC_ATTEMPTS + 1) * SYNC_CHUNK_SIZE) noFix += kVoidRmc;
    Send(noFix);
    return WaitForResult();
  };
  const std::string noFix = "Synchronization failed. The receiver has no valid time yet.";
  Start();
  ASSERT_TRUE(failWithoutFix());
  EXPECT_TRUE(Balloons().empty()) << "the window is shown";

  Dialog().ShowWindow(SW_HIDE);
  ASSERT_TRUE(failWithoutFix());
  ASSERT_TRUE(failWithoutFix());
  EXPECT_EQ(Balloons(), std::vector<std::string>{noFix}) << "the same failure again is not told again";
  EXPECT_EQ(Text(IDC_STATUS), noFix);
  EXPECT_TRUE(std::regex_match(m_tray->TipOf(IDR_MAINFRAME),
                               std::regex(R"(Synchronization failed\. 12:00:\d\d: the receiver has no valid time yet)")))
      << m_tray->TipOf(IDR_MAINFRAME);

  m_receiver.WaitUntilRawSent();
  Dialog().SendMessage(WM_TIMER, SYNC_TIMER_ID);
  SendForSync(kRmc);
  ASSERT_TRUE(WaitForResult());
  ASSERT_TRUE(Text(IDC_STATUS).starts_with("Synchronization OK. Clock set by ")) << Text(IDC_STATUS);
  ASSERT_TRUE(failWithoutFix());
  EXPECT_EQ(Balloons(), (std::vector<std::string>{noFix, noFix})) << "a success in between";
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(WindowSyncTest, AHiddenWindowsPortFailureIsToldBesideTheIconNotInABox) {
  const std::string missing = MakeCom2Missing();
  Store("sPort", "COM2");
  Start(SW_HIDE);
  Dialog().SendMessage(WM_TIMER, SYNC_TIMER_ID);
  Dialog().SendMessage(WM_TIMER, SYNC_TIMER_ID);
  EXPECT_TRUE(m_boxes.Texts().empty());
  EXPECT_EQ(Balloons(),
            std::vector<std::string>{"Synchronization failed. The port COM2 initiation failure! " + missing});
  EXPECT_FALSE(Visible());
}

}  // namespace
