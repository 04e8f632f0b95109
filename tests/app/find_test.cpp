// Zentrik --find as a user meets it: the program in a process of its own
// goes over the serial ports of a private device folder, whose stable names
// lead to the test's own receivers on pseudo-terminals: one at 38400 baud,
// one at 9600 with another talker, a silent one, one that another program
// reads.
#include "tests/app/program_run.h"
#include "tests/support/other_program.h"
#include "tests/support/private_device_folder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class FindTest : public ::testing::Test {
 protected:
  std::string PlugIn(const std::string& stableName, const nmeasim::SimOptions& options) {
    return m_devices.PlugIn(stableName, options);
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
  }

  static std::string Stored() {
    std::ifstream file(fs::path(std::getenv("XDG_CONFIG_HOME")) / "Tarnwick" / "Zentrik.conf");
    return {std::istreambuf_iterator<char>(file), {}};
  }

  PrivateDeviceFolder m_devices;
};

nmeasim::SimOptions At(int baud) {
  nmeasim::SimOptions options;
  options.baud = baud;
  return options;
}

TEST_F(FindTest, FindsTheReceiverAt38400AmongSilentPortsAndOneAtAnotherSpeed) {
  const std::string fast = PlugIn("usb-u-blox_AG_u-blox_7-if00", At(38400));
  nmeasim::SimOptions slowOptions = At(9600);
  slowOptions.talker = nmeasim::Talker::GN;
  slowOptions.kinds = {nmeasim::SentenceKind::GGA, nmeasim::SentenceKind::RMC};
  const std::string slow = PlugIn("usb-Prolific_PL2303-if00-port0", slowOptions);
  nmeasim::SimOptions quietOptions = At(4800);
  quietOptions.faults.silent = true;
  const std::string quiet = PlugIn("usb-FTDI_FT232R_A9014ABC-if00-port0", quietOptions);
  const std::string busy = PlugIn("usb-Silicon_Labs_CP2102-if00-port0", At(4800));
  OtherProgram terminal({"cat", busy}, {busy});

  const ProgramRun run = RunProgram(ZENTRIK_PROGRAM, {"--find", "--store"}, 60s);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                "Looking for a receiver on 4 ports at 4800 to 115200 baud, listening only; this "
                                "takes up to 15 s",
                                "Receiver:         " + fast + " at 38400 baud, talker GP, sends $GPRMC $GPZDA",
                                "Receiver:         " + slow + " at 9600 baud, talker GN, sends $GNRMC",
                                "Silent:           " + quiet + ": nothing came",
                                "Not opened:       " + busy + ": held by another program: " + terminal.NameAndPid(),
                                "Stored:           sPort=" + fast + " sBaud=38400 sParity=N sData=8 sStop=1 "
                                "nTimeCmd=0 ($GPRMC)",
                            }));
  EXPECT_EQ(run.err, "");
  const std::string stored = Stored();
  EXPECT_NE(stored.find("sPort=" + fast), std::string::npos) << stored;
  EXPECT_NE(stored.find("sBaud=38400"), std::string::npos) << stored;
  EXPECT_FALSE(ProcessHasOpen(terminal.Pid(), fast)) << "cat's port was not opened beside it";
}

// A receiver unplugged while it is listened to (its far end closed), and a
// port that names nothing: the one port asked for is a failure with its
// reason, and its exit code says which.
TEST_F(FindTest, APortThatVanishesOrIsNotThereIsAFailureWithItsReason) {
  nmeasim::SimOptions options = At(115200);
  options.faults.hangUpAfterSeconds = 2;
  const std::string leaving = PlugIn("usb-Leaving-if00", options);
  const ProgramRun vanished = RunProgram(ZENTRIK_PROGRAM, {"--find", "--port", leaving, "--json"}, 60s);
  EXPECT_EQ(vanished.exitCode, 5) << vanished.out;
  EXPECT_EQ(vanished.err, "Zentrik: No receiver found on 1 port. " + leaving + ": the port failed during the search.\n");
  const QJsonObject result = QJsonDocument::fromJson(QByteArray::fromStdString(vanished.out)).object();
  EXPECT_EQ(result["exit_code"].toInt(), 5);
  EXPECT_TRUE(result["receivers"].toArray().isEmpty());
  EXPECT_EQ(result["others"].toArray().at(0).toObject()["outcome"].toString(), "failed");

  const ProgramRun missing = RunProgram(ZENTRIK_PROGRAM, {"--find", "--port", "/dev/meridane-no-such-port"});
  EXPECT_EQ(missing.exitCode, 6);
  EXPECT_EQ(missing.err, "The port /dev/meridane-no-such-port initiation failure!\n"
                         "/dev/meridane-no-such-port: no such device\n");
}

}  // namespace
