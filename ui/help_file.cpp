#include "ui/help_file.h"

#include <filesystem>
#include <system_error>

std::string LocateHelpFile(const std::string& programFolder) {
  const std::filesystem::path folder(programFolder);
  const std::filesystem::path beside = folder / kHelpFileName;
  const std::filesystem::path installed = folder.parent_path() / "share" / "meridane" / kHelpFileName;
  std::error_code error;
  if (!std::filesystem::exists(beside, error) && std::filesystem::exists(installed, error)) return installed.string();
  return beside.string();
}
