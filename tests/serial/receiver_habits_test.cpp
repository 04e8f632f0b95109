// The serial link on receivers with the habits of real ones, each the
// simulator on a pseudo-terminal starting its bursts on this machine's
// clock: the burst a synchronisation hands up is dated from its start,
// whatever the receiver sends before its time sentence, however often.
#include "nmea/named_time_of_day.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"
#include "sim/simulator.h"
#include "tests/serial/recording_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

struct HabitCase {
  const char* habit;
  std::function<void(nmeasim::SimOptions&)> give;
  std::string kind = "$GPRMC";
};

// How far from the epoch it names the found dating puts the burst's start:
// the simulator starts each burst on the epoch.
nanoseconds DatingError(const FoundBurst& found) {
  const auto steadyNow = steady_clock::now();
  const auto systemNow = system_clock::now();
  const auto dated = systemNow - duration_cast<system_clock::duration>(steadyNow - found.timing.secondBegan);
  const nanoseconds named = NamedTimeOfDay(found.sentence)->SinceMidnight();
  return TimeOfDayDifference(dated - floor<days>(dated), named);
}

TEST(ReceiverHabits, EachIsDatedFromItsBurstsStart) {
  const HabitCase cases[] = {
      {"two bursts a second",
       [](nmeasim::SimOptions& options) {
         options.baud = 38400;
         options.burstsPerSecond = 2;
       }},
      {"ten bursts a second",
       [](nmeasim::SimOptions& options) {
         options.baud = 115200;
         options.burstsPerSecond = 10;
         options.kinds = {nmeasim::SentenceKind::RMC, nmeasim::SentenceKind::GGA};
       }},
      {"a long text sentence, then the time sentence ends the burst",
       [](nmeasim::SimOptions& options) {
         options.baud = 9600;
         options.textBytes = 193;
         options.kinds = {nmeasim::SentenceKind::RMC};
       }},
      {"a pause inside the burst before its time sentences",
       [](nmeasim::SimOptions& options) {
         options.baud = 9600;
         options.faults.pauseMs = 60;
         options.faults.pauseAfterSentence = 2;
       }},
      {"a binary frame opens the burst",
       [](nmeasim::SimOptions& options) {
         options.baud = 9600;
         options.opening = nmeasim::Opening::Ubx;
       }},
      {"an AIS line opens the burst",
       [](nmeasim::SimOptions& options) {
         options.baud = 38400;
         options.opening = nmeasim::Opening::AisOwnPosition;
       }},
      {"a ship's integrated navigation system",
       [](nmeasim::SimOptions& options) {
         options.baud = 9600;
         options.talker = nmeasim::Talker::IN;
       },
       "$INRMC"},
  };
  for (const HabitCase& c : cases) {
    SCOPED_TRACE(c.habit);
    nmeasim::SimOptions options;
    c.give(options);
    nmeasim::Simulator receiver(options);
    receiver.Start();
    RecordingWindow window;
    const std::string line = "baud=" + std::to_string(options.baud) + " parity=N data=8 stop=1";
    ASSERT_EQ(StartSyncRead(c.kind, receiver.DevicePath(), line, &window), 1);
    ASSERT_EQ(window.WaitForMessage(), WM_PORT_SYNC_FOUND);
    const std::optional<FoundBurst> found = TakeFoundBurst();
    ClosePort();
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->sentence.starts_with(c.kind)) << found->sentence;
    EXPECT_EQ(found->timing.basis, TimingBasis::BurstStart);
    EXPECT_EQ(found->timing.mayBeLateBy, nanoseconds::zero());
    // Within a few milliseconds: what a late wake-up of the simulator or the
    // reader may add; a burst of another epoch would be a second (or a tenth
    // of one) away.
    EXPECT_LT(abs(DatingError(*found)), 30ms) << found->sentence;
  }
}

}  // namespace
