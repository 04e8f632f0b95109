// The receiver on a pseudo-terminal, named COM1 in the user's port map.
#include "tests/ui/window_port_receiver.h"

#include "framework/win_app.h"
#include "platform/pseudo_terminal.h"
#include "platform/serial_device.h"

// The receiver writes to a pseudo-terminal through this line, while the window opens the same
// terminal by the device path that the constructor stores under COM1 in the profile. The profile
// entry is written only during construction, so the receiver has to exist before the window opens
// the port.
struct WindowPortReceiver::Line final : nmeasim::ReceiverLine {
  void Write(std::string_view bytes) override { terminal.Write(bytes); }
  void HangUp() override { terminal.HangUp(); }
  PseudoTerminal terminal;
};

WindowPortReceiver::WindowPortReceiver(nmeasim::SimOptions options)
    : m_line(std::make_unique<Line>()), m_receiver(std::move(options), *m_line) {
  AfxGetApp()->WriteProfileString("Ports", kPort, m_line->terminal.DevicePath());
}

WindowPortReceiver::~WindowPortReceiver() = default;

std::string WindowPortReceiver::DevicePath() const { return m_line->terminal.DevicePath(); }

// Finds out by trying to open the device itself: getting no device back counts as held.
bool WindowPortReceiver::PortIsHeld() const { return OpenSerialDevice(DevicePath()).device == nullptr; }

std::string MakeCom2Missing() {
  AfxGetApp()->WriteProfileString("Ports", "COM2", "/nonexistent/meridane-receiver");
  return "/nonexistent/meridane-receiver: no such device";
}
