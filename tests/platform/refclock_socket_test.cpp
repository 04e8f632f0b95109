// chrony's reference-clock socket: the datagram as chronyd's SOCK driver
// reads it, and sends that never wait for a chronyd that is missing or slow.
#include "platform/refclock_socket.h"

#include "tests/support/datagram_listener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using namespace std::chrono;

template <typename T>
T FieldAt(const std::string& datagram, std::size_t offset) {
  T value{};
  std::memcpy(&value, datagram.data() + offset, sizeof value);
  return value;
}

TEST(RefclockSocket, SendsTheSampleInChronysLayout) {
  DatagramListener chronyd;
  std::string failure;
  const auto socket = OpenRefclockSocket(chronyd.Path(), failure);
  ASSERT_TRUE(socket) << failure;
  const RefclockSample sample{sys_days{year{2027} / 3 / 14} + 1h + 2min + 3s + 456789us, -0.0625};
  ASSERT_TRUE(socket->Send(sample, failure)) << failure;

  const std::optional<std::string> datagram = chronyd.Receive(milliseconds(1000));
  ASSERT_TRUE(datagram);
  // struct sock_sample on a 64-bit system: timeval (seconds, microseconds),
  // the offset, pulse, leap, padding, and the magic number.
  ASSERT_EQ(datagram->size(), 40U);
  EXPECT_EQ(FieldAt<std::int64_t>(*datagram, 0), duration_cast<seconds>(sample.systemTime.time_since_epoch()).count());
  EXPECT_EQ(FieldAt<std::int64_t>(*datagram, 8), 456789);
  EXPECT_EQ(FieldAt<double>(*datagram, 16), -0.0625);
  EXPECT_EQ(FieldAt<std::int32_t>(*datagram, 24), 0) << "a time sample, not a pulse";
  EXPECT_EQ(FieldAt<std::int32_t>(*datagram, 28), 0) << "no leap second";
  EXPECT_EQ(FieldAt<std::int32_t>(*datagram, 36), 0x534f434b);
}

TEST(RefclockSocket, ASendThatChronydCannotTakeFailsAtOnceWithTheReason) {
  std::string failure;
  const auto nobody = OpenRefclockSocket("/tmp/meridane-no-such-chronyd.sock", failure);
  ASSERT_TRUE(nobody) << failure;
  EXPECT_FALSE(nobody->Send({}, failure));
  EXPECT_EQ(failure, "no such socket: chronyd has not made it (is it running, with a refclock SOCK line for it?)");

  // A chronyd that reads nothing: its queue fills, and the send that finds
  // it full fails rather than waits.
  DatagramListener stuck;
  const auto socket = OpenRefclockSocket(stuck.Path(), failure);
  ASSERT_TRUE(socket);
  int sent = 0;
  while (sent < 100000 && socket->Send({}, failure)) ++sent;
  EXPECT_LT(sent, 100000);
  EXPECT_EQ(failure, "chronyd is not keeping up: its queue is full");
}

TEST(RefclockSocket, APathThatCanNameNoSocketIsRefused) {
  for (const std::string& path : {std::string(), "/run/" + std::string(110, 'x')}) {
    std::string failure;
    EXPECT_FALSE(OpenRefclockSocket(path, failure)) << path;
    EXPECT_FALSE(failure.empty());
  }
}

}  // namespace
