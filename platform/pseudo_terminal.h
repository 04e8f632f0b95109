// Our end of a pseudo-terminal pair; programs open the far end (DevicePath)
// as if it were a serial port with a receiver behind it. POSIX systems only.
#pragma once

#include <string>
#include <string_view>

class PseudoTerminal {
 public:
  // Opens the pair in raw mode, so CR and LF pass untranslated. Throws
  // std::runtime_error when the system has no pseudo-terminal to give.
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  const std::string& DevicePath() const { return m_devicePath; }

  // Hands the bytes to whoever has the far end open, without waiting. As on
  // a serial line, bytes nobody is listening for are lost, and so are bytes
  // that find the far end's buffer full: a receiver never waits for its
  // listener, and a later listener does not get stale bytes.
  void Write(std::string_view bytes);

  // Closes our end; the far end's reader sees a hang-up. Later writes are lost.
  void HangUp();

 private:
  bool HasListener() const;

  int m_master = -1;
  std::string m_devicePath;
};
