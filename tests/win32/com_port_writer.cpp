/*
 * Writes raw bytes to a COM port through one Win32 handle, held from construction until Close or
 * destruction.
 */
#include "tests/win32/com_port_writer.h"

#include <windows.h>

#include <stdexcept>

// The device prefix is what makes names past COM9 open; share mode 0 asks for sole use.
ComPortWriter::ComPortWriter(const std::string& portName)
    : m_port(CreateFileA(("\\\\.\\" + portName).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {
  if (m_port == INVALID_HANDLE_VALUE) {
    throw std::runtime_error(portName + " cannot be opened: error " + std::to_string(GetLastError()));
  }
}

ComPortWriter::~ComPortWriter() { Close(); }

void ComPortWriter::Write(std::string_view bytes) {
  if (m_port == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(m_port, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void ComPortWriter::Close() {
  if (m_port == INVALID_HANDLE_VALUE) return;
  CloseHandle(m_port);
  // Keeps the destructor from closing the handle twice.
  m_port = INVALID_HANDLE_VALUE;
}
