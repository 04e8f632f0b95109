#include "framework/win32/user_calls.h"

#include "framework/win32/program_text.h"
#include "framework/win32/window_calls.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <map>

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

namespace {

// The process of each file's viewer started here, by the file's path.
std::map<std::string, HANDLE>& Viewers() {
  static std::map<std::string, HANDLE> viewers;
  return viewers;
}

struct ViewerWindowSearch {
  DWORD processId = 0;
  HWND found = nullptr;
};

BOOL CALLBACK FindViewerWindow(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<ViewerWindowSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search.processId || IsWindowVisible(window) == FALSE || GetWindow(window, GW_OWNER) != nullptr) {
    return TRUE;
  }
  search.found = window;
  return FALSE;
}

// The viewer's main window comes to the front, restored if minimised; one
// still starting has none yet, and is left to come up by itself.
void BringViewerForward(HANDLE process) {
  ViewerWindowSearch search;
  search.processId = GetProcessId(process);
  EnumWindows(FindViewerWindow, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) return;
  if (IsIconic(search.found) != FALSE) ShowWindow(search.found, SW_RESTORE);
  SetForegroundWindow(search.found);
}

}  // namespace

// A file whose viewer this process started and which still runs is not
// opened again: the Help key and button would start one viewer per press
// (the help viewer of Windows opens a new window each time). Where the
// shell hands the file to a program that was already running, it gives no
// process, and each open is that program's to show.
bool OpenWithShell(const std::string& path) {
  HANDLE& viewer = Viewers()[path];
  if (viewer != nullptr) {
    if (WaitForSingleObject(viewer, 0) == WAIT_TIMEOUT) {
      BringViewerForward(viewer);
      return true;
    }
    CloseHandle(viewer);
    viewer = nullptr;
  }
  const std::wstring file = WideFromProgramText(path);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (ShellExecuteExW(&info) == FALSE) return false;
  viewer = info.hProcess;
  return true;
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

namespace {

void HandleMessage(MSG& message) {
  const HWND dialog = message.hwnd == nullptr ? nullptr : GetAncestor(message.hwnd, GA_ROOT);
  if (TakeHelpKey(message, dialog)) return;
  if (dialog != nullptr && IsDialogMessageW(dialog, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

int RunMessageLoop() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) HandleMessage(message);
  return static_cast<int>(message.wParam);
}

void HandleWaitingMessages() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
    if (message.message != WM_QUIT) HandleMessage(message);
  }
}

bool HandleMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
      if (message.message != WM_QUIT) HandleMessage(message);
      if (done()) return true;
    }
    if (done()) return true;
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return false;
    // Woken by the next message, or soon enough to see a condition that
    // another thread makes true.
    const auto wait = std::min<std::chrono::milliseconds>(
        std::chrono::duration_cast<std::chrono::milliseconds>(left) + std::chrono::milliseconds{1},
        std::chrono::milliseconds{10});
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(wait.count()), QS_ALLINPUT);
  }
}

unsigned RegisterMessage(const std::string& name) { return RegisterWindowMessageA(name.c_str()); }

}  // namespace win32
