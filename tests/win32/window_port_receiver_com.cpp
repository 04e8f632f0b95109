// The receiver on the far end of a null-modem cable whose near end is the
// window's COM1; MERIDANE_TEST_NULL_MODEM_PORT names the far end
// (test_com_ports.h). COM2 leads nowhere.
#include "tests/ui/window_port_receiver.h"

#include "platform/port_names.h"
#include "platform/serial_device.h"
#include "tests/win32/com_port_writer.h"
#include "tests/win32/test_com_ports.h"

struct WindowPortReceiver::Line final : nmeasim::ReceiverLine {
  explicit Line(const std::string& farEnd) : port(farEnd) {}
  void Write(std::string_view bytes) override { port.Write(bytes); }
  // Only this end lets go of the cable: the window's end reads on, and
  // hears nothing more.
  void HangUp() override { port.Close(); }
  ComPortWriter port;
};

WindowPortReceiver::WindowPortReceiver(nmeasim::SimOptions options)
    : m_line(std::make_unique<Line>(RequireNullModemPort())), m_receiver(std::move(options), *m_line) {}

WindowPortReceiver::~WindowPortReceiver() = default;

std::string WindowPortReceiver::DevicePath() const { return ResolvePortName(kPort).value_or(""); }

bool WindowPortReceiver::PortIsHeld() const { return OpenSerialDevice(DevicePath()).device == nullptr; }

// scripts/windows-tests maps COM2 to a device that does not exist; what the
// platform makes of that differs between Windows and Wine.
std::string MakeCom2Missing() { return OpenSerialDevice(ResolvePortName("COM2").value_or("")).failure; }
