/*
 * Chooses the folder for the program's state from the environment and creates it on request; an
 * empty path means no variable gave one, which MakeStateFolder accepts as nothing to do.
 */
#include "platform/state_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Set and not empty.
const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

// The XDG base directory rules: a relative $XDG_STATE_HOME is ignored.
std::string StateFolder() {
  // systemd sets this to the service's own folder, so no subfolder is added.
  if (const char* service = Variable("STATE_DIRECTORY")) return service;
  if (const char* state = Variable("XDG_STATE_HOME"); state != nullptr && *state == '/') {
    return (std::filesystem::path(state) / "meridane").string();
  }
  if (const char* home = Variable("HOME")) return (std::filesystem::path(home) / ".local/state/meridane").string();
  return {};
}

std::string BootTaskStateFolder() { return {}; }

std::optional<std::string> MakeStateFolder(const std::string& folder) {
  std::error_code error;
  if (folder.empty() || std::filesystem::exists(folder, error)) return std::nullopt;
  std::filesystem::create_directories(folder, error);
  if (error) return folder + ": " + error.message();
  // Only the last folder is narrowed to its owner; parents created on the way keep the default
  // mode.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
  return std::nullopt;
}
