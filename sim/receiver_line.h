// Where a simulated receiver's bytes go: the far end of its serial line, a
// pseudo-terminal or a device inside this program.
#pragma once

#include <string_view>

namespace nmeasim {

class ReceiverLine {
 public:
  virtual ~ReceiverLine() = default;

  // Hands the bytes over as they leave the line, without waiting. As on a
  // serial line, bytes that nobody can take are lost: a receiver never waits
  // for its listener.
  virtual void Write(std::string_view bytes) = 0;

  // The receiver goes away; its listener sees the line fail, and later
  // writes are lost.
  virtual void HangUp() = 0;

 protected:
  ReceiverLine() = default;
  ReceiverLine(const ReceiverLine&) = default;
  ReceiverLine& operator=(const ReceiverLine&) = default;
};

}  // namespace nmeasim
