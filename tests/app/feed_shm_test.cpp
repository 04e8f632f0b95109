// Zentrik --feed-shm as a site runs it for ntpd, NTPsec or chrony: the
// program in a process of its own, without the right to set the clock,
// reads a simulated receiver on a pseudo-terminal and writes each sample
// into NTP's shared memory, where a reader of the test's own and a real
// chronyd (-x: the clock is never touched) take it.
#include "tests/app/program_run.h"
#include "tests/support/ntp_shm_reader.h"
#include "tests/support/private_chronyd.h"
#include "sim/simulator.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

std::vector<std::string> FeedArguments(int unit, const nmeasim::Simulator& receiver, const char* delay) {
  return {"--feed-shm", std::to_string(unit), "--port", receiver.DevicePath(), "--baud", "9600", "--sentence",
          "GPRMC", "--receiver-delay", delay};
}

// The receiver starts each burst 120 ms after its second and the feed is
// told 70 ms of it: this computer's clock is then 50 ms ahead of the
// receiver's truth, and chrony must say so to the millisecond. Clock and
// receive times swapped, or the delay taken the wrong way, land 100 ms away.
TEST(FeedShm, ChronyReadingTheSegmentHoldsWithinAMillisecondOfTheTruth) {
  NtpShmReader unit;
  PrivateChronyd chronyd("poll 2", false, unit.Unit());
  nmeasim::SimOptions options;
  options.baud = 9600;
  options.outputDelay = 120ms;
  nmeasim::Simulator receiver(options);
  receiver.Start();

  std::optional<std::vector<std::string>> source;
  std::vector<double> errors;
  const ProgramRun run = RunProgram(ZENTRIK_PROGRAM, FeedArguments(unit.Unit(), receiver, "70"), 150s, [&](int pid) {
    const auto deadline = steady_clock::now() + 120s;
    while (steady_clock::now() < deadline && errors.size() < 3) {
      source = chronyd.RefclockSource();
      const std::optional<double> error = chronyd.SystemClockError();
      if (source && source->at(1) == "*" && error) errors.push_back(*error);
      std::this_thread::sleep_for(errors.empty() ? 1s : 4s);
    }
    kill(pid, SIGTERM);
  });

  ASSERT_EQ(errors.size(), 3U) << "chrony never selected the receiver\n" << run.out << run.err << chronyd.Log();
  std::ranges::sort(errors);
  EXPECT_NEAR(errors[1], -0.050, 0.001) << chronyd.Log();
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Zentrik: feeding NTP shared memory unit " + std::to_string(unit.Unit()) + " (key 0x"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("samples go to NTP shared memory unit"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "");
}

// As gpsd's ntpshmmon watches a unit: each sample is a whole record by the
// count protocol, and with --json the feed prints each one as a line.
TEST(FeedShm, EachSampleIsAWholeRecordAndAJsonLine) {
  NtpShmReader ntpd;
  nmeasim::SimOptions options;
  options.baud = 9600;
  nmeasim::Simulator receiver(options);
  receiver.Start();

  std::vector<NtpShmRecord> records;
  std::vector<std::string> arguments = FeedArguments(ntpd.Unit(), receiver, "0");
  arguments.push_back("--json");
  const ProgramRun run = RunProgram(ZENTRIK_PROGRAM, arguments, 60s, [&](int pid) {
    while (records.size() < 2) {
      const std::optional<NtpShmRecord> record = ntpd.Next(20s);
      if (!record) break;
      records.push_back(*record);
      // What ntpd does once it has taken one.
      ntpd.Clear();
    }
    kill(pid, SIGTERM);
  });

  ASSERT_EQ(records.size(), 2U) << run.out << run.err;
  EXPECT_EQ(records[1].count, records[0].count + 2);
  const auto now = system_clock::now();
  for (const NtpShmRecord& record : records) {
    EXPECT_EQ(record.mode, 1);
    EXPECT_EQ(record.leap, 0);
    EXPECT_LT(abs(record.clockTime - record.receiveTime), 20ms) << "the receiver runs on this clock";
    EXPECT_LT(now - record.receiveTime, 30s);
    EXPECT_EQ(record.receiveMicroseconds,
              duration_cast<microseconds>(record.receiveTime - floor<seconds>(record.receiveTime)).count());
  }
  // The JSON lines say what the records hold.
  std::istringstream lines(run.out);
  std::string line;
  std::vector<QJsonObject> samples;
  while (std::getline(lines, line)) {
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << line;
    samples.push_back(parsed.object());
  }
  ASSERT_GE(samples.size(), 2U) << run.out;
  EXPECT_TRUE(samples[0]["sent"].toBool());
  const double recordedMs = duration<double, std::milli>(records[0].clockTime - records[0].receiveTime).count();
  EXPECT_NEAR(samples[0]["offset_ms"].toDouble(), recordedMs, 0.001);
  EXPECT_TRUE(samples[0]["system_time"].toString().endsWith("Z"));
  EXPECT_EQ(run.err, "");
}

// A unit whose segment cannot take the samples fails at once, before the
// port is opened, with the reason and exit code 5.
TEST(FeedShm, ASegmentThatCannotTakeTheSamplesFailsAtOnce) {
  struct Case {
    std::size_t size;
    int mode;
    const char* says;
  };
  for (const Case c : {Case{80, 0666, "is 80 bytes, not the 96 of NTP's shmTime record"},
                       Case{96, 0444, " may not be written by "}}) {
    // Root may write whatever the mode says (the platform's tests try it as
    // nobody).
    if (c.mode == 0444 && geteuid() == 0) continue;
    NtpShmReader other;
    other.MakeSegment(c.size, c.mode);
    const ProgramRun run = RunProgram(ZENTRIK_PROGRAM, {"--feed-shm", std::to_string(other.Unit()), "--port",
                                                        "/dev/meridane-no-such-port", "--json"});
    EXPECT_EQ(run.exitCode, 5) << run.err;
    const QJsonObject result = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    EXPECT_EQ(result["command"].toString(), "feed-shm") << run.out;
    EXPECT_EQ(result["exit_code"].toInt(), 5);
    EXPECT_EQ(result["failure"].toString().toStdString() + "\n", run.err.substr(9)) << "the line on standard error";
    EXPECT_TRUE(run.err.starts_with("Zentrik: NTP shared memory: unit " + std::to_string(other.Unit()) +
                                    "'s segment (key 0x"))
        << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

}  // namespace
