/*
 * Resolves the file to an absolute path, checks that it exists, and passes it to the test hook if
 * one is set, or else to the desktop's handler.
 */
#include "framework/shell_execute.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

DesktopOpenHook& Hook() {
  static DesktopOpenHook hook;
  return hook;
}

}  // namespace

void SetDesktopOpenHook(DesktopOpenHook hook) { Hook() = std::move(hook); }

BOOL ShellExecute(HWND, const std::string& operation, const std::string& file, const std::string&,
                  const std::string& directory, int) {
  if (operation != "open") return FALSE;
  std::error_code error;
  const std::filesystem::path base = directory.empty() ? std::filesystem::current_path(error) : std::filesystem::path(directory);
  // Joining drops `base` when `file` is already absolute, so `directory` then has no effect.
  const std::filesystem::path path = std::filesystem::absolute(base / file, error);
  if (error || !std::filesystem::exists(path, error)) return FALSE;
  return Hook() ? Hook()(path.string()) : OpenWithDesktop(path.string());
}
