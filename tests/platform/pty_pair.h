// A bare pseudo-terminal for the serial device's own tests: the test writes
// the far end's bytes itself and sees the settings the device gave the line.
// (Tests of the link use the receiver simulator instead.)
#pragma once

#include <asm/termbits.h>

#include <string>
#include <string_view>

class PtyPair {
 public:
  // Throws std::runtime_error when the system gives no pseudo-terminal.
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  // The end the device under test opens, such as "/dev/pts/4".
  const std::string& DevicePath() const { return m_devicePath; }

  void Write(std::string_view bytes);

  // The settings of the device's end, as the device last set them.
  termios2 DeviceSettings() const;

  // Closes our end: the device's end is hung up.
  void HangUp();

 private:
  int m_master = -1;
  std::string m_devicePath;
};
