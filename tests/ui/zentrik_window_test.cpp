#include "tests/ui/zentrik_window_test.h"

#include "framework/qt/native_window.h"
#include "framework/qt/testing/test_application.h"
#include "platform/system_clock.h"
#include "res/resource_ids.h"
#include "res/zentrik_resources.h"
#include "settings/options.h"
#include "settings/stored_port_map.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <stdexcept>

namespace {

constexpr char kSection[] = "Options";

// theOptions outlives every test; each test starts from the defaults, as a
// fresh program does.
void ResetOptions() {
  const COptions defaults;
  theOptions.SetEvery(defaults.GetEvery());
  theOptions.SetPort(defaults.GetPort());
  theOptions.SetBaud(defaults.GetBaud());
  theOptions.SetParity(defaults.GetParity());
  theOptions.SetData(defaults.GetData());
  theOptions.SetStop(defaults.GetStop());
  theOptions.SetBuffSize(defaults.GetBuffSize());
  theOptions.SetIgnorCheckSumError(defaults.GetIgnorCheckSumError());
  theOptions.SetTimeCmd(defaults.GetTimeCmd());
  theOptions.SetZDAType(defaults.GetZDAType());
}

template <class Widget>
Widget& WidgetOf(const CWnd* wnd, int id) {
  if (wnd == nullptr) throw std::logic_error("no control " + std::to_string(id));
  return dynamic_cast<Widget&>(CNativeWindow::Required(*wnd));
}

}  // namespace

ZentrikWindowTest::ZentrikWindowTest() {
  TestApplication();
  AfxSetResourceHandle(&ZentrikResources());
  m_app.SetRegistryKey("Tarnwick");
  // As the program does when it loads its settings.
  SetUserPortMap(StoredPortMap());
  InstallClockBackend(&m_clock);
  ResetOptions();
}

ZentrikWindowTest::~ZentrikWindowTest() {
  Destroy();
  InstallClockBackend(nullptr);
  SetUserPortMap({});
}

void ZentrikWindowTest::Store(const std::string& key, int value) { m_app.WriteProfileInt(kSection, key, value); }

void ZentrikWindowTest::Store(const std::string& key, const std::string& value) {
  m_app.WriteProfileString(kSection, key, value);
}

std::string ZentrikWindowTest::Stored(const std::string& key) {
  return m_app.GetProfileString(kSection, key, "<none>");
}

CZentrikDlg& ZentrikWindowTest::Start(int nStartShowCmd) {
  Destroy();
  m_pDialog = new CZentrikDlg;
  m_pDialog->m_nStartShowCmd = nStartShowCmd;
  m_pDialog->Create(IDD_ZENTRIK_DIALOG);
  m_app.m_pMainWnd = m_pDialog;
  if (nStartShowCmd == SW_SHOWNORMAL) m_pDialog->ShowWindow(SW_SHOWNORMAL);
  return *m_pDialog;
}

// The window clears the application's pointer when it goes, Exit included.
void ZentrikWindowTest::Destroy() {
  delete m_app.m_pMainWnd;
  m_pDialog = nullptr;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget& ZentrikWindowTest::Window() { return CNativeWindow::Required(Dialog()); }

QLineEdit& ZentrikWindowTest::Edit(int id) { return WidgetOf<QLineEdit>(Dialog().GetDlgItem(id), id); }

QPlainTextEdit& ZentrikWindowTest::Lines(int id) { return WidgetOf<QPlainTextEdit>(Dialog().GetDlgItem(id), id); }

QComboBox& ZentrikWindowTest::Box(int id) { return WidgetOf<QComboBox>(Dialog().GetDlgItem(id), id); }

QAbstractButton& ZentrikWindowTest::Button(int id) { return WidgetOf<QAbstractButton>(Dialog().GetDlgItem(id), id); }

QStringList ZentrikWindowTest::Items(int id) {
  const QComboBox& box = Box(id);
  QStringList items;
  for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
  return items;
}

void ZentrikWindowTest::Type(int id, const QString& text) {
  QLineEdit& edit = Edit(id);
  edit.setFocus();
  edit.clear();
  QTest::keyClicks(&edit, text);
}

void ZentrikWindowTest::Choose(int id, const QString& item) {
  QComboBox& box = Box(id);
  const int target = box.findText(item);
  if (target < 0) throw std::logic_error("box " + std::to_string(id) + " has no " + item.toStdString());
  box.setFocus();
  for (int step = 0; step <= box.count() && box.currentIndex() != target; ++step) {
    QTest::keyClick(&box, box.currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
  }
  if (box.currentIndex() != target) throw std::logic_error("the keys do not reach " + item.toStdString());
}

void ZentrikWindowTest::Click(int id) { QTest::mouseClick(&Button(id), Qt::LeftButton); }

void ZentrikWindowTest::Press(int focusedId, Qt::Key key) {
  QWidget& control = CNativeWindow::Required(*Dialog().GetDlgItem(focusedId));
  control.setFocus();
  QTest::keyClick(&control, key);
}

std::optional<int> ZentrikWindowTest::TimerPeriod() {
  const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&Window());
  if (timers.isEmpty()) return std::nullopt;
  if (timers.size() > 1) throw std::logic_error("the window runs more than one timer");
  return timers.front().interval;
}
