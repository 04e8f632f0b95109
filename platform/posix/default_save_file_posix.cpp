/*
 * Builds the path from HOME; the null test must come before the look at the first character, and
 * an empty HOME counts as unset.
 */
#include "platform/default_save_file.h"

#include <cstdlib>
#include <filesystem>

std::string DefaultSaveFilePath() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return "Meridane.log";
  return (std::filesystem::path(home) / "Meridane.log").string();
}
