// Writing to a COM port as a device on its far side does, behind a header
// free of windows.h.
#pragma once

#include <string>
#include <string_view>

class ComPortWriter {
 public:
  // Opens `portName` (such as "COM14") for writing; throws
  // std::runtime_error when it cannot.
  explicit ComPortWriter(const std::string& portName);
  ~ComPortWriter();
  ComPortWriter(const ComPortWriter&) = delete;
  ComPortWriter& operator=(const ComPortWriter&) = delete;

  // Hands the bytes to the port's driver; lost once closed.
  void Write(std::string_view bytes);
  void Close();

 private:
  void* m_port;
};
