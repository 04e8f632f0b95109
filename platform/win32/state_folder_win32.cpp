#include "platform/state_folder.h"

#include "platform/win32/boot_task_folder.h"
#include "platform/win32/process_account.h"
#include "platform/win32/security_attributes.h"
#include "platform/win32/system_reason.h"

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// %NAME%\Meridane; empty where the variable is not set.
std::string MeridaneIn(const char* variable) {
  const char* folder = std::getenv(variable);
  if (folder == nullptr || *folder == '\0') return {};
  return (std::filesystem::path(folder) / "Meridane").string();
}

}  // namespace

std::string StateFolderOf(const std::string& accountSid) {
  return accountSid == kBootTaskAccountSid ? BootTaskStateFolder() : MeridaneIn("LOCALAPPDATA");
}

std::string StateFolder() { return StateFolderOf(ProcessUserSid()); }

std::string BootTaskStateFolder() { return MeridaneIn("ProgramData"); }

// ProgramData is there on every Windows: the boot task's folder is made in
// it alone, with its own rights or not at all.
std::optional<std::string> MakeStateFolder(const std::string& folder) {
  std::error_code error;
  if (folder.empty() || std::filesystem::exists(folder, error)) return std::nullopt;
  if (folder != BootTaskStateFolder()) {
    std::filesystem::create_directories(folder, error);
    if (error) return folder + ": " + error.message();
    return std::nullopt;
  }
  SecurityAttributes rights(kBootTaskFolderRights);
  if (rights.Get() == nullptr) return folder + ": its rights could not be made: " + SystemReason(GetLastError());
  if (!CreateDirectoryA(folder.c_str(), rights.Get()) && GetLastError() != ERROR_ALREADY_EXISTS) {
    return folder + ": " + SystemReason(GetLastError());
  }
  return std::nullopt;
}
