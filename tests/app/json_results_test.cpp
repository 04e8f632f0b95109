// --json: each command's result as one JSON object on standard output, read
// back with a JSON parser, in the demonstration (a simulated receiver and
// clock) and for a port that cannot be had. The feeds' lines are read in
// their own tests.
#include "tests/app/program_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The whole of standard output must be one object and a line end.
QJsonObject Result(const ProgramRun& run) {
  EXPECT_TRUE(run.out.ends_with("}\n")) << run.out;
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
  QJsonParseError error{};
  const QJsonDocument parsed = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << run.out;
  return parsed.object();
}

TEST(JsonResults, SyncOnceGivesTheStatusStepAndSentence) {
  const ProgramRun run = RunProgram(ZENTRIK_PROGRAM, {"--simulate", "--sync-once", "--json"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const QJsonObject result = Result(run);
  EXPECT_EQ(result["command"].toString(), "sync-once");
  EXPECT_EQ(result["exit_code"].toInt(), 0);
  EXPECT_EQ(result["status"].toString(), "Synchronization OK.");
  EXPECT_EQ(result["port"].toString(), "COM1");
  EXPECT_EQ(result["sentence_kind"].toString(), "$GPRMC");
  EXPECT_TRUE(result["sentence"].toString().startsWith("$GPRMC,"));
  EXPECT_TRUE(result["clock_set"].toBool());
  EXPECT_TRUE(result["step_ms"].isDouble());
  EXPECT_TRUE(result["may_be_late_ms"].isNull());
  EXPECT_TRUE(result["failure"].isNull());
  // The demonstration's note goes to standard error, out of the JSON's way.
  EXPECT_NE(run.err.find("Demonstration: a simulated receiver on COM1"), std::string::npos) << run.err;
}

TEST(JsonResults, ReadPortGivesTheCaptureAndItsCounts) {
  const ProgramRun run = RunProgram(ZENTRIK_PROGRAM, {"--simulate", "--read-port", "--buffer-size", "512", "--json"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const QJsonObject result = Result(run);
  EXPECT_EQ(result["command"].toString(), "read-port");
  EXPECT_EQ(result["bytes_received"].toInt(), 512);
  EXPECT_EQ(result["buffer_size"].toInt(), 512);
  EXPECT_EQ(result["capture"].toString().size(), 512);
  EXPECT_TRUE(result["kinds"].toArray().contains("$GPRMC")) << run.out;
  EXPECT_EQ(result["checksum_error_percent"].toInt(), 0);
  EXPECT_TRUE(result["saved_to"].isNull());
}

TEST(JsonResults, CalibrateGivesTheMedianAndSpread) {
  const ProgramRun run = RunProgram(ZENTRIK_PROGRAM, {"--simulate", "--calibrate", "--bursts", "2", "--json"}, 60s);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const QJsonObject result = Result(run);
  EXPECT_EQ(result["command"].toString(), "calibrate");
  EXPECT_EQ(result["bursts"].toInt(), 2);
  EXPECT_LT(std::abs(result["median_ms"].toDouble()), 50.0) << "the demonstration's receiver runs on this clock";
  EXPECT_TRUE(result["spread_ms"].isDouble());
  EXPECT_TRUE(result["stored_ms"].isNull());
}

// A port that cannot be had is a result too: its status, reason and code.
TEST(JsonResults, APortThatCannotBeHadGivesItsStatusAndReason) {
  // A calibration needs a clock known to be right before it opens the port:
  // the demonstration's is.
  for (const char* command : {"--sync-once", "--read-port", "--calibrate"}) {
    SCOPED_TRACE(command);
    const ProgramRun run =
        RunProgram(ZENTRIK_PROGRAM, {"--simulate", command, "--port", "/dev/meridane-no-such-port", "--json"});
    EXPECT_EQ(run.exitCode, 6);
    const QJsonObject result = Result(run);
    EXPECT_EQ(result["exit_code"].toInt(), 6);
    EXPECT_EQ(result["status"].toString(), "The port /dev/meridane-no-such-port initiation failure!");
    EXPECT_EQ(result["failure"].toString(), "/dev/meridane-no-such-port: no such device");
  }
}

}  // namespace
