// --json: each command's result as one JSON object on standard output, read
// back with a JSON parser, in the demonstration (a simulated receiver and
// clock), for a port that cannot be had, and for the history. The feeds' lines are read in
// their own tests.
#include "sync/sync_history.h"
#include "tests/app/program_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Every line of the history with its fields, and the drift from those that
// set the clock: 24 ms taken off every 2 h is 3.333 ppm fast. A history
// that is there but cannot be read says so, and is no history of none.
TEST(JsonResults, HistoryGivesItsLinesAndTheDrift) {
  const std::filesystem::path file = std::filesystem::path(std::getenv("XDG_STATE_HOME")) / "meridane" / "history.tsv";
  std::filesystem::remove_all(file);
  const ProgramRun none = RunProgram(ZENTRIK_PROGRAM, {"--history", "--json"});
  EXPECT_EQ(none.exitCode, 0) << none.err;
  EXPECT_EQ(Result(none)["file"].toString().toStdString(), file.string());
  EXPECT_TRUE(Result(none)["lines"].toArray().isEmpty());
  EXPECT_TRUE(Result(none)["drift"].isNull());
  EXPECT_TRUE(Result(none)["boot_task"].isNull()) << "Linux has no boot task";

  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  const auto HoursAgo = [&](int hours) { return FormatHistoryTime(now - std::chrono::hours(hours)); };
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << HoursAgo(6) << "\tCOM1\t$GPRMC\tok\t0\t\n"
                      << HoursAgo(4) << "\tCOM1\t$GPRMC\tok\t-24\t\n"
                      << HoursAgo(2) << "\tCOM1\t$GPRMC\tok-checksum-ignored\t-24\t16\n"
                      << HoursAgo(1) << "\t/dev/ttyUSB0\t$GNZDA\tfailed\t\t\n";
  const ProgramRun run = RunProgram(ZENTRIK_PROGRAM, {"--history", "--json"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const QJsonObject result = Result(run);
  EXPECT_EQ(result["command"].toString(), "history");
  EXPECT_EQ(result["exit_code"].toInt(), 0);
  EXPECT_TRUE(result["failure"].isNull());
  const QJsonArray lines = result["lines"].toArray();
  ASSERT_EQ(lines.size(), 4) << run.out;
  EXPECT_EQ(lines[0].toObject(), QJsonObject({{"time", QString::fromStdString(HoursAgo(6))},
                                              {"port", "COM1"},
                                              {"sentence_kind", "$GPRMC"},
                                              {"result", "ok"},
                                              {"clock_set", true},
                                              {"step_ms", 0},
                                              {"may_be_late_ms", QJsonValue::Null}}));
  EXPECT_TRUE(lines[2].toObject()["clock_set"].toBool());
  EXPECT_EQ(lines[2].toObject()["may_be_late_ms"].toInt(), 16);
  EXPECT_EQ(lines[3].toObject()["port"].toString(), "/dev/ttyUSB0");
  EXPECT_FALSE(lines[3].toObject()["clock_set"].toBool());
  EXPECT_TRUE(lines[3].toObject()["step_ms"].isNull());
  const QJsonObject drift = result["drift"].toObject();
  EXPECT_NEAR(drift["ppm"].toDouble(), 3.333, 0.001) << run.out;
  EXPECT_NEAR(drift["seconds_per_day"].toDouble(), 0.288, 0.001);
  EXPECT_EQ(drift["synchronizations"].toInt(), 3);
  EXPECT_EQ(drift["span_s"].toInt(), 4 * 3600);

  // A folder in the file's place, which no right lets a program read.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  const ProgramRun unreadable = RunProgram(ZENTRIK_PROGRAM, {"--history", "--json"});
  EXPECT_EQ(unreadable.exitCode, 5);
  const std::string line = "the history could not be read: " + file.string() + ": Is a directory";
  EXPECT_EQ(Result(unreadable)["failure"].toString().toStdString(), line);
  EXPECT_EQ(Result(unreadable)["exit_code"].toInt(), 5);
  EXPECT_EQ(unreadable.err, "Zentrik: " + line + "\n");
  std::filesystem::remove(file);
}

}  // namespace
