#include "framework/win32/user_calls.h"

#include "framework/win32/program_text.h"
#include "framework/win32/window_calls.h"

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

namespace {

// The key code of the help key's own message, which Windows makes of F1.
constexpr UINT kWmKeyF1 = 0x004D;

bool ModifierHeld() {
  return GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
}

// F1 in a framework dialog is its help command, once: the key itself becomes
// WM_HELP for the dialog, and Windows' own WM_KEYF1 of it is dropped (Wine
// makes none, and a key posted to a window makes none on either).
bool TakeHelpKey(const MSG& message, HWND dialog) {
  if (message.message == kWmKeyF1) return true;
  if (message.message != WM_KEYDOWN || message.wParam != VK_F1 || ModifierHeld()) return false;
  if (dialog == nullptr || !IsFrameworkDialog(dialog)) return false;
  SendMessageW(dialog, WM_HELP, 0, 0);
  return true;
}

}  // namespace

int RunMessageLoop() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    const HWND dialog = message.hwnd == nullptr ? nullptr : GetAncestor(message.hwnd, GA_ROOT);
    if (TakeHelpKey(message, dialog)) continue;
    if (dialog != nullptr && IsDialogMessageW(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

unsigned RegisterMessage(const std::string& name) { return RegisterWindowMessageA(name.c_str()); }

}  // namespace win32
