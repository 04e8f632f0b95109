/*
 * Carries out the framework's window calls with Win32 and routes a dialog's messages to its
 * receiver object. CreateDialogWindow passes the receiver to DialogProcedure, which at
 * WM_INITDIALOG stores it in the window's user data and puts RoutingProcedure in front of the
 * window's former procedure, kept as a window property. From then on RoutingProcedure hands
 * messages to the receiver, and DefaultDialogProcedure passes on to the kept procedure what
 * Windows is to handle. The same property marks a window as a framework dialog.
 */
#include "framework/win32/window_calls.h"

#include "framework/win32/image_calls.h"
#include "framework/win32/program_text.h"

#include <windows.h>
#include <commctrl.h>

namespace win32 {

namespace {

// Window properties of a framework dialog: Windows' own procedure of the
// window, and its tool-tip control.
constexpr wchar_t kDefaultProcedure[] = L"Meridane.DefaultProcedure";
constexpr wchar_t kTips[] = L"Meridane.Tips";

HWND Window(Handle handle) { return static_cast<HWND>(handle); }

CWindowMessages* ReceiverOf(HWND window) {
  return reinterpret_cast<CWindowMessages*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK RoutingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The window's last message bypasses the receiver. The properties come off only after the
  // default handling, which still looks up the kept procedure.
  if (message == WM_NCDESTROY) {
    const LRESULT result = DefaultDialogProcedure(window, message, wParam, lParam);
    RemovePropW(window, kDefaultProcedure);
    RemovePropW(window, kTips);
    return result;
  }
  CWindowMessages* receiver = ReceiverOf(window);
  if (receiver == nullptr) return DefaultDialogProcedure(window, message, wParam, lParam);
  return receiver->Receive(message, wParam, lParam);
}

// The dialog's own procedure takes part only in WM_INITDIALOG: there the
// window is put under RoutingProcedure, in front of Windows' dialog handling.
INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  auto* receiver = reinterpret_cast<CWindowMessages*>(lParam);
  // The receiver is stored before the procedure is swapped, so RoutingProcedure finds it from its
  // first message on. Initialise comes last: messages it causes are already routed, and
  // DefaultDialogProcedure has its property.
  SetWindowLongPtrW(window, GWLP_USERDATA, lParam);
  const LONG_PTR original =
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RoutingProcedure));
  SetPropW(window, kDefaultProcedure, reinterpret_cast<HANDLE>(original));
  return receiver->Initialise(window);
}

HWND TipsOf(HWND dialog) {
  // One tip control serves the whole dialog, made at the first tip. The dialog owns it, so Windows
  // destroys it along with the dialog.
  if (auto* tips = static_cast<HWND>(GetPropW(dialog, kTips))) return tips;
  HWND tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  SetPropW(dialog, kTips, tips);
  return tips;
}

}  // namespace

// The window keeps the bare pointer: the receiver must live until the window is gone or
// DestroyDialogWindow has detached it.
Handle CreateDialogWindow(const std::vector<std::uint16_t>& dialogTemplate, CWindowMessages* receiver) {
  return CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                    reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()), nullptr,
                                    &DialogProcedure, reinterpret_cast<LPARAM>(receiver));
}

bool IsFrameworkDialog(Handle window) { return GetPropW(Window(window), kDefaultProcedure) != nullptr; }

std::intptr_t DefaultDialogProcedure(Handle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  const auto original = reinterpret_cast<WNDPROC>(GetPropW(Window(window), kDefaultProcedure));
  if (original == nullptr) return DefDlgProcW(Window(window), message, wParam, lParam);
  return CallWindowProcW(original, Window(window), message, wParam, lParam);
}

void DestroyDialogWindow(Handle window) {
  // Cleared first, because DestroyWindow sends messages such as WM_DESTROY before it returns, and
  // these must no longer reach the receiver.
  SetWindowLongPtrW(Window(window), GWLP_USERDATA, 0);
  DestroyWindow(Window(window));
}

Handle ControlOf(Handle dialog, int id) { return GetDlgItem(Window(dialog), id); }

std::vector<Handle> ControlsInOrder(Handle dialog) {
  std::vector<Handle> controls;
  // The walk follows the z-order, so moving a control within it later changes the order returned
  // here.
  for (HWND child = GetWindow(Window(dialog), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetParent(child) == Window(dialog)) controls.push_back(child);
  }
  return controls;
}

// `shown` must be the result of the previous call for this window: too large a number would delete
// the system's own items.
std::size_t ShowInSystemMenu(Handle window, const std::vector<MenuLine>& lines, std::size_t shown) {
  const HMENU menu = GetSystemMenu(Window(window), FALSE);
  if (menu == nullptr) return 0;
  // The last item goes each time, so the count is asked anew: with 9 items and `shown` 2,
  // positions 8 and 7 are deleted.
  for (std::size_t i = 0; i < shown; ++i) DeleteMenu(menu, static_cast<UINT>(GetMenuItemCount(menu) - 1), MF_BYPOSITION);
  for (const MenuLine& line : lines) {
    if (line.id == 0 && line.text.empty()) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuW(menu, MF_STRING, line.id, WideFromProgramText(line.text).c_str());
    }
  }
  return lines.size();
}

void DrawPictureItem(std::intptr_t drawItem, Handle icon) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(drawItem);
  // Painted even without an icon, so a null icon clears the control to the dialog's colour. A
  // system colour brush is not ours to delete.
  FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_BTNFACE));
  if (icon != nullptr) {
    DrawIconCentred(item->hDC, icon, item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom);
  }
}

Handle DrawnControl(std::intptr_t drawItem) { return reinterpret_cast<const DRAWITEMSTRUCT*>(drawItem)->hwndItem; }

std::intptr_t WindowIcon(Handle window) { return SendMessageW(Window(window), WM_GETICON, ICON_BIG, 0); }

// Decided by style, not by GetParent, which returns the owner for an owned popup and would make it
// look like a child.
bool IsTopLevel(Handle window) { return (GetWindowLongPtrW(Window(window), GWL_STYLE) & WS_CHILD) == 0; }

Handle TopLevelOf(Handle window) { return GetAncestor(Window(window), GA_ROOT); }

bool ShowWindow(Handle window, int showCommand) { return ::ShowWindow(Window(window), showCommand) != FALSE; }

bool IsWindowVisible(Handle window) { return ::IsWindowVisible(Window(window)) != FALSE; }

bool IsIconic(Handle window) { return ::IsIconic(Window(window)) != FALSE; }

bool EnableWindow(Handle window, bool enable) { return ::EnableWindow(Window(window), enable ? TRUE : FALSE) != FALSE; }

bool IsWindowEnabled(Handle window) { return ::IsWindowEnabled(Window(window)) != FALSE; }

// In a dialog the focus moves as the dialog manager moves it, so that a
// default push button follows.
void SetFocus(Handle window) {
  const HWND parent = GetParent(Window(window));
  if (parent != nullptr) {
    // TRUE says that wParam is the control's handle; with FALSE it would mean the next or previous
    // tab stop.
    SendMessageW(parent, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(window), TRUE);
  } else {
    ::SetFocus(Window(window));
  }
}

void ActivateDialog(Handle window) { SetActiveWindow(Window(window)); }

// Windows may refuse the foreground to a program that is in the background; the result is then
// false.
bool SetForegroundWindow(Handle window) {
  BringWindowToTop(Window(window));
  return ::SetForegroundWindow(Window(window)) != FALSE;
}

void SetText(Handle window, const std::string& text) { SetWindowTextA(Window(window), text.c_str()); }

std::string GetText(Handle window) {
  // The length excludes the closing NUL, hence the 1 added, and can be more than the text needs,
  // hence the second resize: "Name" gets 5 characters of room and is cut to the 4 copied.
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(Window(window))) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(Window(window), text.data(), static_cast<int>(text.size()))));
  return text;
}

// The tool sits on the dialog over the control's place: a disabled control
// gets no mouse messages, its dialog does.
void SetTipText(Handle control, const std::string& text) {
  const HWND dialog = GetParent(Window(control));
  const HWND tips = TipsOf(dialog);
  TOOLINFOW tool{};
  // The size without the structure's last field, which older common controls reject.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = dialog;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  // The dialog and uId together identify the tool, so the control's former tip goes before a new
  // one is added; where there was none, nothing happens.
  SendMessageW(tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  if (text.empty()) return;
  std::wstring wide = WideFromProgramText(text);
  // The tip control watches the dialog's mouse messages by itself. Without TTF_IDISHWND, uId is a
  // mere number and the rectangle counts.
  tool.uFlags = TTF_SUBCLASS;
  tool.lpszText = wide.data();
  // Screen corners become dialog coordinates: with the client area at (100, 50), a control at
  // (120, 80) gets (20, 30). The place is fixed here, so a control that moves needs its tip set
  // again.
  GetWindowRect(Window(control), &tool.rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&tool.rect), 2);
  SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The window only refers to the icon, so the caller must keep it alive while it is in use.
void SetIcon(Handle window, Handle icon, bool big) {
  SendMessageW(Window(window), WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

std::intptr_t SendTo(Handle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  return SendMessageW(Window(window), message, wParam, lParam);
}

bool PostTo(Handle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  return PostMessageW(Window(window), message, wParam, lParam) != FALSE;
}

// Without a callback the timer arrives as WM_TIMER carrying its id. An id already running on the
// window is replaced; 0 means failure.
std::uintptr_t SetTimer(Handle window, std::uintptr_t id, unsigned elapse) {
  return ::SetTimer(Window(window), id, elapse, nullptr);
}

bool KillTimer(Handle window, std::uintptr_t id) { return ::KillTimer(Window(window), id) != FALSE; }

bool GetCursorPos(int* x, int* y) {
  POINT at{};
  // On failure the caller's x and y stay untouched.
  if (::GetCursorPos(&at) == FALSE) return false;
  *x = at.x;
  *y = at.y;
  return true;
}

}  // namespace win32
