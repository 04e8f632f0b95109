// Writing a whole file so that a failure (a full disk, a quota) does not cost
// the file that was there before.
#pragma once

#include <string>

// Makes `bytes` the whole content of the file at `path`. A regular file, or
// a path where nothing is yet, gets a new file written beside it, flushed to
// the disk and renamed over it, with the old file's permissions: until the
// rename the old file stays whole, and after a failure it is still there as
// it was. A symbolic link is followed, so the file it names is replaced and
// the link stays. A path that is not a regular file (a device, a FIFO), or
// one whose folder takes no new file, is written in place. False when the
// file cannot be written.
bool ReplaceFileContents(const std::string& path, const std::string& bytes);
