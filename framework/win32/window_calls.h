// The Win32 window calls of the framework's windows, dialogs and controls,
// behind a header free of windows.h: the framework's own types share names
// with it. Window, icon and menu handles appear here as void*; messages,
// styles, show commands and flags carry Windows' own values, which the
// framework's constants share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace win32 {

using Handle = void*;

// What a framework dialog does with the messages Windows sends its window.
class CWindowMessages {
 public:
  virtual ~CWindowMessages() = default;
  // The dialog's window and its controls exist: WM_INITDIALOG, whose result
  // says whether the dialog manager puts the focus on the first tab stop.
  virtual std::intptr_t Initialise(Handle window) = 0;
  virtual std::intptr_t Receive(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
};

// Makes the dialog of an in-memory DLGTEMPLATEEX, without owner; nullptr when
// Windows refuses. Until `Disown`, every message to the window goes to
// `receiver`, from WM_INITDIALOG (inside this call) on.
Handle CreateDialogWindow(const std::vector<std::uint16_t>& dialogTemplate, CWindowMessages* receiver);
// Whether the window is a framework dialog.
bool IsFrameworkDialog(Handle window);
// Windows' own handling of a message to a framework dialog.
std::intptr_t DefaultDialogProcedure(Handle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
// Later messages get Windows' own handling only; then the window goes.
void DestroyDialogWindow(Handle window);

Handle ControlOf(Handle dialog, int id);
// The dialog's controls in the order they were made, which is the template's.
std::vector<Handle> ControlsInOrder(Handle dialog);

// One item that the program adds to the window menu: a command, or a
// separator (id 0, no text).
struct MenuLine {
  unsigned id = 0;
  std::string text;
};
// Puts `lines` after the system menu's own items, in place of the `shown`
// lines put there before; returns how many are there now.
std::size_t ShowInSystemMenu(Handle window, const std::vector<MenuLine>& lines, std::size_t shown);

// For WM_DRAWITEM: draws `icon` into the owner-drawn control that the
// message's record names, scaled to fit and centred.
void DrawPictureItem(std::intptr_t drawItem, Handle icon);
// The control that a WM_DRAWITEM record names.
Handle DrawnControl(std::intptr_t drawItem);
// The window's big icon, as WM_QUERYDRAGICON answers.
std::intptr_t WindowIcon(Handle window);
bool IsTopLevel(Handle window);
Handle TopLevelOf(Handle window);

// The show command's result: whether the window was visible before.
bool ShowWindow(Handle window, int showCommand);
bool IsWindowVisible(Handle window);
bool IsIconic(Handle window);
// Whether the window was disabled before.
bool EnableWindow(Handle window, bool enable);
bool IsWindowEnabled(Handle window);
void SetFocus(Handle window);
void ActivateDialog(Handle window);
bool SetForegroundWindow(Handle window);

void SetText(Handle window, const std::string& text);
std::string GetText(Handle window);
// The tip shows over the control, enabled or not; "" removes it.
void SetTipText(Handle control, const std::string& text);
void SetIcon(Handle window, Handle icon, bool big);

std::intptr_t SendTo(Handle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
bool PostTo(Handle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
std::uintptr_t SetTimer(Handle window, std::uintptr_t id, unsigned elapse);
bool KillTimer(Handle window, std::uintptr_t id);

bool GetCursorPos(int* x, int* y);

}  // namespace win32
