// The Port box offers, after COM1 to COM16, the serial devices plugged in at
// the moment its list opens, each under a name the user can read; a device
// chosen there is stored by its path, and so is a port name typed into it.
#include "platform/serial_device_list.h"
#include "res/resource_ids.h"
#include "tests/support/scoped_environment.h"
#include "tests/ui/qt_window_test.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class WindowPortListTest : public QtWindowTest {
 protected:
  WindowPortListTest() : m_previous(EnvironmentValue(kDeviceDirVariable)), m_dev(MakeTempDirectory("meridane-dev")) {
    setenv(kDeviceDirVariable, m_dev.c_str(), 1);
  }
  ~WindowPortListTest() override {
    RestoreEnvironment(kDeviceDirVariable, m_previous);
    fs::remove_all(m_dev);
  }

  QString PlugIn(const std::string& device, const std::string& stableName) {
    std::ofstream(m_dev / device).put('\0');
    fs::create_directories(m_dev / "serial" / "by-id");
    fs::create_symlink("../../" + device, m_dev / "serial" / "by-id" / stableName);
    return QString::fromStdString((m_dev / "serial" / "by-id" / stableName).string());
  }
  void Unplug() {
    fs::remove_all(m_dev);
    fs::create_directory(m_dev);
  }

  // Opens the list as the user does and returns what it offers.
  QStringList OpenList() {
    QComboBox& box = Box(IDC_PORT);
    box.setFocus();
    box.showPopup();
    return Items(IDC_PORT);
  }
  // Types `name` over the box's text.
  void TypePort(const QString& name) {
    QComboBox& box = Box(IDC_PORT);
    box.setFocus();
    box.lineEdit()->selectAll();
    QTest::keyClicks(box.lineEdit(), name);
  }
  // In the open list: down to `item`, then Enter.
  void ChooseInOpenList(const QString& item) {
    QComboBox& box = Box(IDC_PORT);
    while (box.view()->currentIndex().row() < box.findText(item)) QTest::keyClick(box.view(), Qt::Key_Down);
    QTest::keyClick(box.view(), Qt::Key_Return);
  }

  static QStringList ComPorts() {
    QStringList names;
    for (int n = 1; n <= 16; ++n) names << QString("COM%1").arg(n);
    return names;
  }
  // The list ends with the search for the receiver, after what `ports` hold.
  static QStringList WithFind(QStringList ports) { return ports << "Find receiver..."; }

  // The field as the screen shows it, painted afresh.
  static QImage Painted(QLineEdit& field) { return field.grab().toImage(); }
  // Whether the text at `position` is in view: the cursor is there.
  static bool ShowsCursorAt(const QLineEdit& field, int position) {
    return field.cursorPosition() == position &&
           field.rect().contains(field.inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
  }

  std::optional<std::string> m_previous;
  fs::path m_dev;
};

TEST_F(WindowPortListTest, TheListShowsTheDevicesPresentWhenItOpensAndStoresTheChosenPath) {
  Start();
  EXPECT_EQ(Items(IDC_PORT), WithFind(ComPorts())) << "nothing plugged in";

  const QString receiver = PlugIn("ttyACM0", "usb-u-blox_AG_-_www.u-blox.com_u-blox_7_-_GPS_GNSS_Receiver-if00");
  const QString shown = "u-blox AG - www.u-blox.com u-blox 7 - GPS GNSS Receiver (" +
                        QString::fromStdString(fs::canonical(m_dev / "ttyACM0").string()) + ")";
  EXPECT_EQ(OpenList(), WithFind(ComPorts() << shown)) << "the maker and model, and the device the name leads to";
  const QComboBox& box = Box(IDC_PORT);
  EXPECT_GE(box.view()->width(), box.view()->fontMetrics().horizontalAdvance(shown))
      << "the open list is as wide as its longest item";
  ChooseInOpenList(shown);
  EXPECT_FALSE(box.view()->isVisible());
  EXPECT_TRUE(Window().isVisible()) << "Enter in the list only closed it";
  EXPECT_EQ(box.toolTip(), receiver) << "the closed box's tip has the whole name";
  Click(IDC_HIDE);
  EXPECT_EQ(Stored("sPort"), receiver.toStdString());

  Dialog().ShowWindow(SW_SHOW);
  Unplug();
  const QString absent = "u-blox AG - www.u-blox.com u-blox 7 - GPS GNSS Receiver (absent)";
  EXPECT_EQ(OpenList(), WithFind(ComPorts() << absent)) << "the chosen device stays listed while unplugged, marked so";
  EXPECT_EQ(box.currentText(), absent);
  QTest::keyClick(box.view(), Qt::Key_Escape);
  EXPECT_TRUE(Window().isVisible()) << "Esc in the list only closed it";
  Click(IDC_HIDE);
  EXPECT_EQ(Stored("sPort"), receiver.toStdString()) << "the absent device stays the choice";
  EXPECT_TRUE(m_boxes.Texts().empty());
}

// A device path, or a port past COM16 as Windows numbers USB adapters.
TEST_F(WindowPortListTest, AStoredPortThatIsAbsentAtTheStartStaysTheChoice) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  for (const Case each : {Case{"/dev/serial/by-id/usb-unplugged-if00", "unplugged (absent)"},
                          Case{"/dev/rfcomm7", "/dev/rfcomm7 (absent)"}, Case{"COM20", "COM20"}}) {
    SCOPED_TRACE(each.stored);
    Store("sPort", each.stored);
    Start();
    EXPECT_EQ(Box(IDC_PORT).currentText(), each.shown);
    EXPECT_EQ(Items(IDC_PORT), WithFind(ComPorts() << each.shown));
    EXPECT_TRUE(m_boxes.Texts().empty()) << "no complaint about a setting off the list";
    Click(IDC_HIDE);
    EXPECT_EQ(Stored("sPort"), each.stored);
    Destroy();
  }
}

// A Bluetooth receiver, a Raspberry Pi's own port, a COM port past the
// sixteen or a gpsd elsewhere are not in the list: the name typed into the
// box is the port, checked as the command line checks --port.
TEST_F(WindowPortListTest, ATypedNameIsThePortAndIsListedFromThenOn) {
  struct Case {
    const char* typed;
    const char* stored;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"/dev/rfcomm0", "/dev/rfcomm0", "/dev/rfcomm0 (absent)"},
      {"  COM21 ", "COM21", "COM21"},
      {"gpsd://gps.example:2947", "gpsd://gps.example:2947", "gpsd://gps.example:2947"},
  };
  Start();
  for (const Case& each : cases) {
    SCOPED_TRACE(each.typed);
    Dialog().ShowWindow(SW_SHOWNORMAL);
    TypePort(each.typed);
    Click(IDC_HIDE);
    EXPECT_EQ(Stored("sPort"), each.stored);
    EXPECT_EQ(Box(IDC_PORT).currentText(), each.shown);
    EXPECT_TRUE(Items(IDC_PORT).contains(each.shown));
  }
  EXPECT_TRUE(m_boxes.Texts().empty());
  EXPECT_EQ(Text(IDC_STATUS), "The port /dev/rfcomm0 is stored, though its device is absent now; a Bluetooth or USB "
                              "receiver may come later.")
      << "said of the absent device, not of the others";

  // What opening the port would refuse as no port's name: the window stays
  // open with the name selected for correction.
  for (const char* refused : {"rfcomm0", "gpsd://[::1"}) {
    SCOPED_TRACE(refused);
    m_boxes.Clear();
    Dialog().ShowWindow(SW_SHOWNORMAL);
    TypePort(refused);
    Click(IDC_HIDE);
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"\"" + std::string(refused) +
                                                        "\" names no port. Type COM and its number, a device "
                                                        "path such as /dev/rfcomm0, or gpsd://host."});
    EXPECT_TRUE(Visible());
    EXPECT_EQ(Stored("sPort"), "gpsd://gps.example:2947") << "the stored port stays";
    EXPECT_EQ(Box(IDC_PORT).currentText(), refused);
    EXPECT_EQ(Box(IDC_PORT).lineEdit()->selectedText(), refused);
    EXPECT_FALSE(Items(IDC_PORT).contains(refused));
  }
}

// Texts too long for their fields stand at their beginning, where the user
// looks first, with the whole as the field's tip: a typed device path in the
// closed box, and the failure that names it on the status line.
TEST_F(WindowPortListTest, ALongPortAndStatusShowTheirBeginningAndTheWholeAsTheTip) {
  const std::string typed = (m_dev / "serial" / "by-id" /
                             "usb-u-blox_AG_-_www.u-blox.com_u-blox_7_-_GPS_GNSS_Receiver-if00").string();
  Start();
  QLineEdit& port = *Box(IDC_PORT).lineEdit();
  TypePort(QString::fromStdString(typed));
  Painted(port);
  ASSERT_FALSE(ShowsCursorAt(port, 0)) << "while typing, the box shows the end of the path";
  Click(IDC_SYNC_NOW);
  ASSERT_TRUE(WaitFor([&] { return Text(IDC_STATUS).starts_with("Synchronization failed. The port " + typed); }))
      << Text(IDC_STATUS);
  ASSERT_GT(port.fontMetrics().horizontalAdvance(port.text()), port.width()) << "the name is longer than the box";
  EXPECT_EQ(port.cursorPosition(), 0) << port.text().toStdString();
  // The listed name is shorter than the typed path: the first picture after
  // it, the one that stays on screen until something else is drawn there,
  // shows its beginning, as any later one does.
  const QImage first = Painted(port);
  EXPECT_TRUE(ShowsCursorAt(port, 0)) << port.text().toStdString();
  EXPECT_TRUE(first == Painted(port)) << "the second picture differs from the first";
  EXPECT_EQ(Box(IDC_PORT).toolTip().toStdString(), typed);
  const QLineEdit& status = Edit(IDC_STATUS);
  ASSERT_GT(status.fontMetrics().horizontalAdvance(status.text()), status.width());
  EXPECT_EQ(status.cursorPosition(), 0);
  EXPECT_EQ(status.toolTip().toStdString(), Text(IDC_STATUS));
}

}  // namespace
