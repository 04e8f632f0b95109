// The main window as start-up makes it, on the toolkit's real widgets: a
// private settings store, a notification area of the test's own (one that
// takes icons unless the test swaps it for one that refuses them), message
// boxes answered with OK and kept, and the clock simulated.
#pragma once

#include "framework/testing/fake_tray_host.h"
#include "framework/testing/message_box_recorder.h"
#include "framework/win_app.h"
#include "platform/simulated_clock.h"
#include "tests/ui/private_settings_home.h"
#include "ui/zentrik_dlg.h"

#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <string>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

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

  QWidget& Window();
  QLineEdit& Edit(int id);
  QPlainTextEdit& Lines(int id);
  QComboBox& Box(int id);
  QAbstractButton& Button(int id);
  QStringList Items(int id);

  // The user's actions.
  void Type(int id, const QString& text);
  // Steps through the box's list with the arrow keys until `item` shows.
  void Choose(int id, const QString& item);
  void Click(int id);
  void Press(int focusedId, Qt::Key key);

  // The synchronisation timer's period in ms; nullopt when no timer runs.
  std::optional<int> TimerPeriod();

  PrivateSettingsHome m_home;
  CWinApp m_app;
  std::optional<CFakeTrayHost> m_tray{std::in_place};
  CMessageBoxRecorder m_boxes;
  CSimulatedClock m_clock{SYSTEMTIME{2024, 6, 6, 15, 12, 0, 0, 0}};

 private:
  CZentrikDlg* m_pDialog = nullptr;
};
