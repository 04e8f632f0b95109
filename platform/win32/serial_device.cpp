// A COM port of Windows, opened for overlapped I/O so that a read waiting for
// data can be ended from another thread: the read waits on its own completion
// and on a wake event, and a wake cancels it. The port's own timeouts are off;
// the read rule runs above it (timed_read.h), and the port only waits for the
// next byte and hands over what the driver holds, each piece dated as it comes.
#include "platform/serial_device.h"

#include "platform/read_arrivals.h"
#include "platform/timed_read.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;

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

// A wait's timeout in whole milliseconds, rounded up so that a wait never
// ends before `until`.
DWORD MillisecondsUntil(Clock::time_point until) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
  return static_cast<DWORD>(std::clamp<long long>(left, 0, INFINITE - 1));
}

// What a port is set to, as it was before a search listened to it.
struct PortState {
  DCB dcb;
  COMMTIMEOUTS timeouts;
};

class Win32SerialDevice final : public SerialDevice {
 public:
  // With `restore`, the port is only listened to, and gets this state back
  // before it is closed.
  Win32SerialDevice(HANDLE port, HANDLE readDone, HANDLE wake, HANDLE claim, std::optional<PortState> restore)
      : m_port(port), m_readDone(readDone), m_wake(wake), m_claim(claim), m_restore(restore) {}

  ~Win32SerialDevice() override {
    if (m_restore) {
      // The calls take no const record, though they only read it.
      PortState before = *m_restore;
      SetCommState(m_port, &before.dcb);
      SetCommTimeouts(m_port, &before.timeouts);
    }
    CloseHandle(m_port);
    CloseHandle(m_readDone);
    CloseHandle(m_wake);
    CloseHandle(m_claim);
  }

  bool SetTimeouts(const SerialTimeouts& timeouts) override {
    m_timeouts = timeouts;
    return true;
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
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    // A port only listened to keeps its modem lines as they were.
    if (!m_restore) {
      dcb.fDtrControl = DTR_CONTROL_ENABLE;
      dcb.fRtsControl = RTS_CONTROL_ENABLE;
    }
    return SetCommState(m_port, &dcb) != FALSE;
  }

  void Purge() override { PurgeComm(m_port, PURGE_RXCLEAR | PURGE_TXCLEAR); }

  int Read(char* buffer, int size) override {
    return ReadByTimeouts(m_timeouts, buffer, size, m_arrivals,
                          [this](char* into, int room, Clock::time_point until) { return Receive(into, room, until); });
  }

  int ReceivedBeforeFailure() const override { return m_arrivals.ReceivedBeforeFailure(); }

  std::optional<Clock::time_point> ArrivalTime(int offset) const override { return m_arrivals.At(offset); }

  // A manual-reset event: once set it stays set, so every later read fails
  // at once.
  void Wake() override { SetEvent(m_wake); }

 private:
  // What the driver holds is handed over at once; with nothing held, the
  // wait is for the next byte, which comes alone, dated as it arrives.
  ArrivedBytes Receive(char* into, int room, Clock::time_point until) {
    if (WaitForSingleObject(m_wake, 0) == WAIT_OBJECT_0) return {-1};
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(m_port, &errors, &status)) return {-1};
    const bool held = status.cbInQue > 0;
    const DWORD wanted = held ? std::min(status.cbInQue, static_cast<DWORD>(room)) : 1;
    const std::optional<DWORD> count = ReadOverlapped(into, wanted, held ? INFINITE : MillisecondsUntil(until));
    if (!count) return {-1};
    return {static_cast<int>(*count), Clock::now()};
  }

  // The bytes read, possibly none when `timeout` passed first; nullopt when
  // the port failed or the read was woken.
  std::optional<DWORD> ReadOverlapped(char* buffer, DWORD size, DWORD timeout) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = m_readDone;
    DWORD count = 0;
    if (ReadFile(m_port, buffer, size, &count, &overlapped)) return count;
    if (GetLastError() != ERROR_IO_PENDING) return std::nullopt;
    const HANDLE waitFor[] = {m_readDone, m_wake};
    const DWORD waited = WaitForMultipleObjects(2, waitFor, FALSE, timeout);
    if (waited == WAIT_OBJECT_0) {
      if (GetOverlappedResult(m_port, &overlapped, &count, FALSE)) return count;
      return std::nullopt;
    }
    // The read must be over before its buffer and record go away. A byte
    // that came while it was being cancelled is kept.
    CancelIoEx(m_port, &overlapped);
    const bool completed = GetOverlappedResult(m_port, &overlapped, &count, TRUE) != FALSE;
    if (waited != WAIT_TIMEOUT) return std::nullopt;
    if (completed || GetLastError() == ERROR_OPERATION_ABORTED) return count;
    return std::nullopt;
  }

  const HANDLE m_port;
  const HANDLE m_readDone;
  const HANDLE m_wake;
  const HANDLE m_claim;
  const std::optional<PortState> m_restore;
  SerialTimeouts m_timeouts{};
  ReadArrivals m_arrivals;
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

// Windows lets a COM port be opened once, but Wine lets any number of opens
// share one: a named mutex per port, held while the port is open, keeps a
// second open of ours away on both.
HANDLE ClaimPort(const std::string& devicePath) {
  // An object's name may hold no backslash, and Windows' port names ignore
  // letter case.
  std::string port = PortName(devicePath);
  std::ranges::replace(port, '\\', '/');
  std::ranges::transform(port, port.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const std::string name = "Global\\Meridane.port." + port;
  const HANDLE claim = CreateMutexA(nullptr, FALSE, name.c_str());
  if (claim != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(claim);
    return nullptr;
  }
  return claim;
}

// Opens the port, held until closed; one only listened to keeps the state it
// had, to be put back.
SerialOpenResult OpenDevice(const std::string& devicePath, bool listenOnly) {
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
  const HANDLE claim = ClaimPort(devicePath);
  if (claim == nullptr) {
    CloseHandle(port);
    return {nullptr, PortName(devicePath) + ": held by another program"};
  }
  std::optional<PortState> restore;
  if (listenOnly) {
    restore = PortState{dcb, {}};
    GetCommTimeouts(port, &restore->timeouts);
  }
  // All zero: a read waits for its count, however long; the waits above
  // bound it.
  COMMTIMEOUTS noTimeouts{};
  const HANDLE readDone = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  const HANDLE wake = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (readDone == nullptr || wake == nullptr || !SetCommTimeouts(port, &noTimeouts)) {
    const DWORD error = GetLastError();
    CloseHandle(port);
    CloseHandle(claim);
    if (readDone != nullptr) CloseHandle(readDone);
    if (wake != nullptr) CloseHandle(wake);
    return {nullptr, PortName(devicePath) + ": " + SystemMessage(error)};
  }
  return {std::make_unique<Win32SerialDevice>(port, readDone, wake, claim, restore), ""};
}

}  // namespace

SerialOpenResult OpenSerialDevice(const std::string& devicePath) { return OpenDevice(devicePath, false); }

SerialOpenResult OpenSerialDeviceToListen(const std::string& devicePath) { return OpenDevice(devicePath, true); }

std::optional<std::string> FindPortHolder(const std::string&) { return std::nullopt; }
