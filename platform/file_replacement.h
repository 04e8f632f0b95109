// Writing a whole file so that a failure (a full disk, a quota) does not cost
// the file that was there before.
#pragma once

#include <chrono>
#include <optional>
#include <string>

// Makes `bytes` the whole content of the file at `path`. A regular file, or
// a path where nothing is yet, gets a new file written beside it, flushed to
// the disk and renamed over it, with the old file's permissions: until the
// rename the old file stays whole, and after a failure it is still there as
// it was. A symbolic link is followed, so the file it names is replaced and
// the link stays. A path that is not a regular file (a device, a FIFO), or
// one whose folder takes no new file, is written in place; a FIFO takes the
// bytes once a program reads it, and waiting for that, or for a reader that
// stops reading, ends at `deadline`. Nullopt when the file was written; else
// why not, in the system's words, such as "No space left on device".
std::optional<std::string> ReplaceFileContents(const std::string& path, const std::string& bytes,
                                               std::chrono::steady_clock::time_point deadline);
