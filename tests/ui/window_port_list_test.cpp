// The Port box offers, after COM1 to COM16, the serial devices plugged in at
// the moment its list opens; a device chosen there is stored by its path.
#include "platform/serial_device_list.h"
#include "res/resource_ids.h"
#include "tests/support/scoped_environment.h"
#include "tests/ui/zentrik_window_test.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

class WindowPortListTest : public ZentrikWindowTest {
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

  std::optional<std::string> m_previous;
  fs::path m_dev;
};

TEST_F(WindowPortListTest, TheListShowsTheDevicesPresentWhenItOpensAndStoresTheChosenPath) {
  Start();
  EXPECT_EQ(Items(IDC_PORT), ComPorts()) << "nothing plugged in";

  const QString receiver = PlugIn("ttyACM0", "usb-u-blox_GNSS_receiver-if00");
  EXPECT_EQ(OpenList(), ComPorts() << receiver);
  ChooseInOpenList(receiver);
  EXPECT_FALSE(Box(IDC_PORT).view()->isVisible());
  EXPECT_TRUE(Window().isVisible()) << "Enter in the list only closed it";
  Click(IDC_HIDE);
  EXPECT_EQ(Stored("sPort"), receiver.toStdString());

  Dialog().ShowWindow(SW_SHOW);
  Unplug();
  EXPECT_EQ(OpenList(), ComPorts() << receiver) << "the chosen device stays listed while unplugged";
  EXPECT_EQ(Box(IDC_PORT).currentText(), receiver);
  QTest::keyClick(Box(IDC_PORT).view(), Qt::Key_Escape);
  EXPECT_TRUE(Window().isVisible()) << "Esc in the list only closed it";
  EXPECT_TRUE(m_boxes.Texts().empty());
}

// A device path, or a port past COM16 as Windows numbers USB adapters.
TEST_F(WindowPortListTest, AStoredPortThatIsAbsentAtTheStartStaysTheChoice) {
  for (const char* port : {"/dev/serial/by-id/usb-unplugged-if00", "COM20"}) {
    SCOPED_TRACE(port);
    Store("sPort", port);
    Start();
    EXPECT_EQ(Box(IDC_PORT).currentText(), port);
    EXPECT_EQ(Items(IDC_PORT), ComPorts() << port);
    EXPECT_TRUE(m_boxes.Texts().empty()) << "no complaint about a setting off the list";
    Click(IDC_HIDE);
    EXPECT_EQ(Stored("sPort"), port);
    Destroy();
  }
}

}  // namespace
