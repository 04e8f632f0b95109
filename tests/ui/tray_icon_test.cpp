#include "ui/tray_icon.h"

#include "framework/qt/testing/test_application.h"
#include "framework/testing/fake_tray_host.h"
#include "res/resource_ids.h"
#include "res/zentrik_resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands for the main window: keeps what is posted to it.
class CPostedMessages final : public CMessageTarget {
 public:
  // The defaulted comparison lets a whole list of posted messages be checked at once, order and
  // count included.
  struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Posted&) const = default;
  };
  void PostMessage(UINT message, WPARAM wParam, LPARAM lParam) override { posted.push_back({message, wParam, lParam}); }
  std::vector<Posted> posted;
};

class TrayIconTest : public ::testing::Test {
 protected:
  // Reduces the recorded calls to their NIM_ codes, for tests that care only about their order.
  std::vector<DWORD> Messages(const CFakeTrayHost& host) const {
    std::vector<DWORD> messages;
    for (const auto& call : host.Calls()) messages.push_back(call.message);
    return messages;
  }

  CTrayIcon icon;
  CPostedMessages window;
};

TEST_F(TrayIconTest, CreateAddsTheIconWithItsRecord) {
  CFakeTrayHost tray;
  EXPECT_EQ(icon.Create(&ZentrikResources(), &window), 0);
  ASSERT_EQ(tray.Calls().size(), 1U);
  const NOTIFYICONDATA& data = tray.Calls()[0].data;
  EXPECT_EQ(tray.Calls()[0].message, NIM_ADD);
  EXPECT_EQ(data.cbSize, 488U) << "the second form: a tip of 127 characters and the balloon";
  EXPECT_EQ(data.hWnd, &window);
  EXPECT_EQ(data.uID, 128U);
  // 7 is NIF_MESSAGE (1), NIF_ICON (2) and NIF_TIP (4) together; NIF_INFO is absent, so adding the
  // icon shows no balloon.
  EXPECT_EQ(data.uFlags, 7U);
  EXPECT_EQ(data.uCallbackMessage, 1029U);
  EXPECT_EQ(data.hIcon, LoadIcon(&ZentrikResources(), IDR_MAINFRAME));
  ASSERT_NE(data.hIcon, nullptr);
  EXPECT_EQ(data.hIcon->pngs.size(), 3U) << "48, 32 and 16 pixels";
  EXPECT_EQ(tray.TipOf(128), "Meridane");
}

TEST_F(TrayIconTest, UpdateAfterCreateRefreshesAndRemoveTakesTheIconAway) {
  CFakeTrayHost tray;
  icon.Create(&ZentrikResources(), &window);
  EXPECT_TRUE(icon.Update());
  EXPECT_TRUE(icon.Remove());
  EXPECT_EQ(Messages(tray), (std::vector<DWORD>{NIM_ADD, NIM_MODIFY, NIM_DELETE}));
  EXPECT_TRUE(tray.Icons().empty());
}

// A tip set before Create is refused and also not kept for later: the icon still starts with the
// program's name.
TEST_F(TrayIconTest, TheTipAndTheBalloonReachTheIconOnceItIsThere) {
  CFakeTrayHost tray;
  EXPECT_FALSE(icon.SetTip("Synchronization OK. 14:02:07"));
  EXPECT_FALSE(icon.ShowBalloon("Meridane", "Synchronization failed.", NIIF_ERROR));
  EXPECT_TRUE(tray.Calls().empty()) << "no icon to change yet";

  icon.Create(&ZentrikResources(), &window);
  EXPECT_EQ(tray.TipOf(128), "Meridane") << "a new window has no result yet";
  // The prefix has 34 characters, so the tip has 154; the icon keeps the first 127, the prefix and
  // 93 of the x's, which with the closing null fill the 128 places of szTip.
  const std::string longTip = "Synchronization failed. 14:12:07: " + std::string(120, 'x');
  EXPECT_TRUE(icon.SetTip(longTip));
  EXPECT_EQ(tray.TipOf(128), longTip.substr(0, 127));
  EXPECT_TRUE(icon.ShowBalloon("Meridane", "Synchronization failed.", NIIF_ERROR));
  const CFakeTrayHost::Call& balloon = tray.Calls().back();
  EXPECT_EQ(balloon.message, NIM_MODIFY);
  // The balloon's call carries the other three flags too, so the record is sent whole and the tip
  // set earlier goes with it.
  EXPECT_EQ(balloon.data.uFlags, NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO);
  EXPECT_STREQ(balloon.data.szInfo, "Synchronization failed.");
  EXPECT_STREQ(balloon.data.szInfoTitle, "Meridane");
  EXPECT_EQ(balloon.data.dwInfoFlags, NIIF_ERROR);
  EXPECT_EQ(tray.TipOf(128), longTip.substr(0, 127)) << "the tip stays";
  EXPECT_TRUE(icon.Update());
  EXPECT_EQ(tray.Calls().back().data.uFlags & NIF_INFO, 0U) << "a balloon is shown once";
}

// Whatever message comes first, the icon sends NIM_ADD in its place, and from the second call on
// the message asked for. A fresh icon is needed in each pass because that first call is spent only
// once per object.
TEST_F(TrayIconTest, TheFirstCallAlwaysAdds) {
  for (const DWORD first : {NIM_MODIFY, NIM_DELETE}) {
    CFakeTrayHost tray;
    CTrayIcon fresh;
    EXPECT_TRUE(fresh.Notify(first));
    EXPECT_TRUE(fresh.Notify(first));
    EXPECT_EQ(Messages(tray), (std::vector<DWORD>{NIM_ADD, first}));
  }
}

// A refused NIM_ADD still counts as the first call, so Update sends NIM_MODIFY and fails instead
// of trying to add again.
TEST_F(TrayIconTest, ADesktopWithoutATrayRefusesTheIconAndNothingAddsItAgain) {
  CFakeTrayHost tray(false);
  EXPECT_EQ(icon.Create(&ZentrikResources(), &window), -1);
  EXPECT_FALSE(icon.Update());
  EXPECT_EQ(Messages(tray), (std::vector<DWORD>{NIM_ADD, NIM_MODIFY}));
}

// No fake host is made here, so the calls go to the desktop the tests run on.
TEST_F(TrayIconTest, TheRealDesktopOfTheTestsHasNoTray) {
  TestApplication();
  EXPECT_EQ(icon.Create(&ZentrikResources(), &window), -1);
  EXPECT_FALSE(icon.Remove());
}

TEST_F(TrayIconTest, MouseEventsOverTheIconReachTheWindowAsTheCallbackMessage) {
  CFakeTrayHost tray;
  icon.Create(&ZentrikResources(), &window);
  EXPECT_TRUE(tray.Click(128, WM_LBUTTONDBLCLK));
  EXPECT_TRUE(tray.Click(128, WM_RBUTTONDOWN));
  // 1029 is the uCallbackMessage the icon registered, 128 its uID; 515 and 516 are the values of
  // WM_LBUTTONDBLCLK and WM_RBUTTONDOWN, passed in lParam.
  EXPECT_EQ(window.posted, (std::vector<CPostedMessages::Posted>{{1029, 128, 515}, {1029, 128, 516}}));
  icon.Remove();
  EXPECT_FALSE(tray.Click(128, WM_LBUTTONDBLCLK)) << "no icon, no events";
}

// theTrayIcon outlives a single test, so this holds only while nothing earlier in the same process
// has made a call on it.
TEST(TheTrayIconTest, TheProgramsIconStartsEmpty) {
  CFakeTrayHost tray;
  EXPECT_TRUE(theTrayIcon.Remove());
  EXPECT_EQ(tray.Calls()[0].message, NIM_ADD) << "its first call still adds";
  EXPECT_EQ(tray.Calls()[0].data.hWnd, nullptr);
}

}  // namespace
