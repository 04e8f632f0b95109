// The monitor's "Save to File": the capture goes to a file byte for byte,
// with no conversion of line ends or characters and no terminator.
#pragma once

#include <chrono>
#include <optional>
#include <string>

// Makes exactly `bytes` the content of the file at `path`, created when
// missing. A file that was there stays whole when the new one cannot be
// written (platform/file_replacement.h); a device or FIFO is written in
// place, and a FIFO that no program reads fails at `deadline`. Nullopt when
// the file was written, else the system's reason why not.
std::optional<std::string> SaveCaptureFile(const std::string& path, const std::string& bytes,
                                           std::chrono::steady_clock::time_point deadline);
