/*
 * Passes the capture to the file replacement unchanged and returns its answer as is.
 */
#include "report/capture_file.h"

#include "platform/file_replacement.h"

std::optional<std::string> SaveCaptureFile(const std::string& path, const std::string& bytes,
                                           std::chrono::steady_clock::time_point deadline) {
  return ReplaceFileContents(path, bytes, deadline);
}
