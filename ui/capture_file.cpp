/*
 * Writes a string's bytes to a file and reports any failure as false.
 */
#include "ui/capture_file.h"

#include <fstream>

bool SaveCaptureFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so fail() also covers that last write.
  file.close();
  return !file.fail();
}
