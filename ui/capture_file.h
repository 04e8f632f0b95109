// The monitor's "Save to File": the shown text goes to a file byte for byte,
// with no conversion of line ends or characters and no terminator.
#pragma once

#include <string>

// Creates the file at `path`, or empties it when it exists, and writes
// exactly `bytes` into it. False when the file cannot be created or a write
// fails; what was written before the failure stays in the file.
bool SaveCaptureFile(const std::string& path, const std::string& bytes);
