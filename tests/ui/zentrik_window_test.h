// The main window as start-up makes it, on the toolkit's real windows: a
// private settings store, a notification area of the test's own (one that
// takes icons unless the test swaps it for one that refuses them), message
// boxes answered with OK and kept, and the clock simulated. The same tests
// build on every realisation of the framework.
#pragma once

#include "framework/testing/fake_tray_host.h"
#include "framework/testing/message_box_recorder.h"
#include "framework/win_app.h"
#include "platform/simulated_clock.h"
#include "tests/ui/private_settings.h"
#include "tests/ui/window_driver.h"
#include "ui/zentrik_dlg.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

class ZentrikWindowTest : public ::testing::Test {
 protected:
  ZentrikWindowTest();
  ~ZentrikWindowTest() override;

  // What a previous run, or a hand-edited store, left in the settings.
  void Store(const std::string& key, int value);
  void Store(const std::string& key, const std::string& value);
  // A stored value as text (numbers in decimal); "<none>" when not stored.
  std::string Stored(const std::string& key);

  // Makes and creates the window the way start-up does, then shows it
  // unless it is to start hidden.
  CZentrikDlg& Start(int nStartShowCmd = SW_SHOWNORMAL);
  // The window made by Start; a test that ended it with Exit must not use it.
  CZentrikDlg& Dialog() { return *m_pDialog; }
  // Deletes the window unless Exit already did.
  void Destroy();

  // What the user sees and does, on the window made by Start
  // (window_driver.h).
  std::string Text(int id) { return ::Text(Dialog(), id); }
  std::vector<std::string> Items(int id) { return ::Items(Dialog(), id); }
  std::string SelectedText(int id) { return ::SelectedText(Dialog(), id); }
  bool Checked(int id) { return ::Checked(Dialog(), id); }
  bool Enabled(int id) { return ::Enabled(Dialog(), id); }
  bool HasFocus(int id) { return ::HasFocus(Control(Dialog(), id)); }
  bool Visible() { return Dialog().IsWindowVisible() != FALSE; }
  bool Minimised() { return IsMinimised(Dialog()); }
  void Type(int id, const std::string& text) { ::Type(Dialog(), id, text); }
  void Choose(int id, const std::string& item) { ::Choose(Dialog(), id, item); }
  void Click(int id) { ::Click(Dialog(), id); }
  void Press(int focusedId, UINT virtualKey) { ::Press(Dialog(), focusedId, virtualKey); }

  // The synchronisation timer's period in ms; nullopt when no timer runs.
  std::optional<UINT> TimerPeriod() { return RunningTimerPeriod(Dialog()); }

  PrivateSettings m_settings;
  // The window's history of synchronisations, a file of the test's own.
  std::string m_historyFile;
  // The boot task's history that the window shows; none unless a test
  // names a file before Start (the fixture removes it).
  std::string m_bootTaskHistoryFile;
  CWinApp m_app;
  std::optional<CFakeTrayHost> m_tray{std::in_place};
  CMessageBoxRecorder m_boxes;
  CSimulatedClock m_clock{SYSTEMTIME{2024, 6, 6, 15, 12, 0, 0, 0}};

 private:
  CZentrikDlg* m_pDialog = nullptr;
};
