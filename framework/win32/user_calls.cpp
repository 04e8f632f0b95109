#include "framework/win32/user_calls.h"

#include "framework/win32/program_text.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

namespace win32 {

std::filesystem::path ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

void InitCommonControls() {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);
}

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type) {
  return MessageBoxW(GetActiveWindow(), WideFromProgramText(text).c_str(), WideFromProgramText(caption).c_str(), type);
}

// ShellExecute reports success by a result above 32.
bool OpenWithShell(const std::string& path) {
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", WideFromProgramText(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

int RunMessageLoop() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    const HWND dialog = message.hwnd == nullptr ? nullptr : GetAncestor(message.hwnd, GA_ROOT);
    if (dialog != nullptr && IsDialogMessageW(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace win32
