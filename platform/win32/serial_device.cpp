// A COM port of Windows, opened for overlapped I/O so that a read waiting for
// data can be ended from another thread: the read waits on its own completion
// and on a wake event, and a wake cancels it.
#include "platform/serial_device.h"

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;

DWORD Milliseconds(std::chrono::milliseconds duration) {
  return static_cast<DWORD>(duration.count());
}

// The parity letters' DCB values, in the order of the Parity enumeration.
BYTE ParityValue(Parity parity) {
  switch (parity) {
    case Parity::None: return NOPARITY;
    case Parity::Odd: return ODDPARITY;
    case Parity::Even: return EVENPARITY;
    case Parity::Mark: return MARKPARITY;
    case Parity::Space: return SPACEPARITY;
  }
  return NOPARITY;
}

BYTE StopBitsValue(StopBits stopBits) {
  switch (stopBits) {
    case StopBits::One: return ONESTOPBIT;
    case StopBits::OneAndHalf: return ONE5STOPBITS;
    case StopBits::Two: return TWOSTOPBITS;
  }
  return ONESTOPBIT;
}

class Win32SerialDevice final : public SerialDevice {
 public:
  Win32SerialDevice(HANDLE port, HANDLE readDone, HANDLE wake) : m_port(port), m_readDone(readDone), m_wake(wake) {}

  ~Win32SerialDevice() override {
    CloseHandle(m_port);
    CloseHandle(m_readDone);
    CloseHandle(m_wake);
  }

  // Windows applies the read rule itself: its five timeouts are the record's.
  // It takes a zero as "no such limit" where the rule ends the read at once;
  // the program sets none to zero.
  bool SetTimeouts(const SerialTimeouts& timeouts) override {
    COMMTIMEOUTS windowsTimeouts{};
    windowsTimeouts.ReadIntervalTimeout = Milliseconds(timeouts.readInterval);
    windowsTimeouts.ReadTotalTimeoutMultiplier = Milliseconds(timeouts.readTotalMultiplier);
    windowsTimeouts.ReadTotalTimeoutConstant = Milliseconds(timeouts.readTotalConstant);
    windowsTimeouts.WriteTotalTimeoutMultiplier = Milliseconds(timeouts.writeTotalMultiplier);
    windowsTimeouts.WriteTotalTimeoutConstant = Milliseconds(timeouts.writeTotalConstant);
    return SetCommTimeouts(m_port, &windowsTimeouts) != FALSE;
  }

  bool Configure(const LineParams& params) override {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(m_port, &dcb)) return false;
    if (params.baudRate) dcb.BaudRate = *params.baudRate;
    if (params.parity) dcb.Parity = ParityValue(*params.parity);
    if (params.dataBits) dcb.ByteSize = static_cast<BYTE>(*params.dataBits);
    if (params.stopBits) dcb.StopBits = StopBitsValue(*params.stopBits);
    // Every byte arrives as it was sent: no flow control, no byte replaced or
    // dropped (NUL included), no read stopped by a line error.
    dcb.fBinary = TRUE;
    dcb.fParity = dcb.Parity != NOPARITY;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fAbortOnError = FALSE;
    return SetCommState(m_port, &dcb) != FALSE;
  }

  void Purge() override { PurgeComm(m_port, PURGE_RXCLEAR | PURGE_TXCLEAR); }

  int Read(char* buffer, int size) override {
    m_arrival.reset();
    m_arrivedCount = 0;
    if (size < 0) return -1;
    if (WaitForSingleObject(m_wake, 0) == WAIT_OBJECT_0) return -1;
    const std::optional<DWORD> count = ReadOverlapped(buffer, static_cast<DWORD>(size));
    if (!count) return -1;
    // One read hands over its bytes at once: they share its end.
    m_arrival = Clock::now();
    m_arrivedCount = static_cast<int>(*count);
    return m_arrivedCount;
  }

  // A failed overlapped read gives no count of what it had received, so it
  // delivers nothing.
  int ReceivedBeforeFailure() const override { return 0; }

  std::optional<Clock::time_point> ArrivalTime(int offset) const override {
    if (offset < 0 || offset >= m_arrivedCount) return std::nullopt;
    return m_arrival;
  }

  // A manual-reset event: once set it stays set, so every later read fails
  // at once.
  void Wake() override { SetEvent(m_wake); }

 private:
  // The bytes read, or nullopt when the port failed or the read was woken.
  std::optional<DWORD> ReadOverlapped(char* buffer, DWORD size) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = m_readDone;
    DWORD count = 0;
    if (ReadFile(m_port, buffer, size, &count, &overlapped)) return count;
    if (GetLastError() != ERROR_IO_PENDING) return TimedOut() ? std::optional<DWORD>(count) : std::nullopt;
    const HANDLE waitFor[] = {m_readDone, m_wake};
    const DWORD woken = WaitForMultipleObjects(2, waitFor, FALSE, INFINITE);
    if (woken != WAIT_OBJECT_0) {
      // The read must be over before its buffer and record go away.
      CancelIoEx(m_port, &overlapped);
      GetOverlappedResult(m_port, &overlapped, &count, TRUE);
      return std::nullopt;
    }
    if (GetOverlappedResult(m_port, &overlapped, &count, FALSE)) return count;
    return TimedOut() ? std::optional<DWORD>(count) : std::nullopt;
  }

  // Windows ends a read by its timeouts with success and the bytes that came;
  // Wine fails it with ERROR_TIMEOUT, the count still telling what came.
  static bool TimedOut() { return GetLastError() == ERROR_TIMEOUT; }

  const HANDLE m_port;
  const HANDLE m_readDone;
  const HANDLE m_wake;
  std::optional<Clock::time_point> m_arrival;
  int m_arrivedCount = 0;
};

// The port as the user names it, without the device namespace's prefix.
std::string PortName(const std::string& devicePath) {
  constexpr std::string_view kDeviceNamespace = R"(\\.\)";
  return devicePath.starts_with(kDeviceNamespace) ? devicePath.substr(kDeviceNamespace.size()) : devicePath;
}

// Windows' own words for `error`, without the line end it puts after them.
std::string SystemMessage(DWORD error) {
  char text[512] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                      text, sizeof text, nullptr);
  std::string message(text, length);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
    message.pop_back();
  }
  return message.empty() ? "error " + std::to_string(error) : message;
}

std::string DescribeOpenError(const std::string& devicePath, DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return PortName(devicePath) + ": no such port";
    // Windows opens a COM port once: a port another program has open is
    // refused as access denied.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return PortName(devicePath) + ": held by another program";
    default: return PortName(devicePath) + ": " + SystemMessage(error);
  }
}

}  // namespace

SerialOpenResult OpenSerialDevice(const std::string& devicePath) {
  // No sharing: a COM port opened here is held until closed, and any other
  // open of it fails with ERROR_ACCESS_DENIED.
  const HANDLE port = CreateFileA(devicePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OVERLAPPED, nullptr);
  if (port == INVALID_HANDLE_VALUE) return {nullptr, DescribeOpenError(devicePath, GetLastError())};
  // A file or another device that is no serial port has no comm state.
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(port, &dcb)) {
    CloseHandle(port);
    return {nullptr, PortName(devicePath) + ": not a serial device"};
  }
  const HANDLE readDone = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  const HANDLE wake = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (readDone == nullptr || wake == nullptr) {
    const DWORD error = GetLastError();
    CloseHandle(port);
    if (readDone != nullptr) CloseHandle(readDone);
    if (wake != nullptr) CloseHandle(wake);
    return {nullptr, PortName(devicePath) + ": " + SystemMessage(error)};
  }
  return {std::make_unique<Win32SerialDevice>(port, readDone, wake), ""};
}
