#include "platform/state_folder.h"

#include <cstdlib>
#include <filesystem>

std::string StateFolder() {
  const char* local = std::getenv("LOCALAPPDATA");
  if (local == nullptr || *local == '\0') return {};
  return (std::filesystem::path(local) / "Meridane").string();
}
