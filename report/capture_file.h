// The monitor's "Save to File": the shown text goes to a file byte for byte,
// with no conversion of line ends or characters and no terminator.
#pragma once

#include <string>

// Makes exactly `bytes` the content of the file at `path`, created when
// missing. A file that was there stays whole when the new one cannot be
// written (platform/file_replacement.h); a device or FIFO is written in
// place. False when the file cannot be written.
bool SaveCaptureFile(const std::string& path, const std::string& bytes);
