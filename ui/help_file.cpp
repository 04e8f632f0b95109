/*
 * Derives candidate paths from the program's folder and tests them in order.
 */
#include "ui/help_file.h"

#include <filesystem>
#include <system_error>

std::vector<std::string> HelpFilePlaces(const std::string& programFolder) {
  const std::filesystem::path folder(programFolder);
  return {(folder / kHelpFileName).string(),
          (folder.parent_path() / "share" / "meridane" / kHelpFileName).string()};
}

std::string LocateHelpFile(const std::string& programFolder) {
  const std::vector<std::string> places = HelpFilePlaces(programFolder);
  std::error_code error;
  for (const std::string& place : places) {
    // With the error code passed, a place that cannot be examined counts as absent instead of
    // throwing.
    if (std::filesystem::exists(place, error)) return place;
  }
  return places.front();
}
