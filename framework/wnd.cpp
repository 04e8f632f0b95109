/*
 * Offers a message to the window's own map, then, for a command id, to the application's, and
 * leaves the rest to a default. WindowProc drives this: DefWindowProc supplies the result only
 * when OnWndMsg reports that no map took the message. OnSysCommand and OnTimer let a handler
 * rejoin that default path.
 */
#include "framework/wnd.h"

#include "framework/call_wnd_proc.h"
#include "framework/message_map.h"
#include "framework/win_app.h"

namespace {

// Menu and framework commands, as opposed to controls' notifications and
// window-menu commands.
bool IsCommandId(WORD id) { return id >= 0x8000 && id < 0xF000; }

}  // namespace

HWND CWnd::GetSafeHwnd() { return m_pNative ? this : nullptr; }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return AfxCallWndProc(*this, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (GetMessageMap().Dispatch(*this, message, wParam, lParam, result)) return true;
  CWinApp* app = AfxGetApp();
  if (message != WM_COMMAND || !IsCommandId(LOWORD(wParam)) || app == nullptr) return false;
  return app->GetMessageMap().Dispatch(*app, message, wParam, lParam, result);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The low four bits are not part of the command, so 0xF063 still matches SC_CLOSE (0xF060).
  // WM_CLOSE is sent as a new message, which lets a map entry take it before the window is hidden.
  if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) return SendMessage(WM_CLOSE);
  if (message == WM_CLOSE) {
    ShowWindow(SW_HIDE);
    return 0;
  }
  return AfxSystemWindowProc(*this, message, wParam, lParam);
}

void CWnd::OnSysCommand(UINT nID, LPARAM lParam) { DefWindowProc(WM_SYSCOMMAND, nID, lParam); }

void CWnd::OnTimer(UINT_PTR nIDEvent) { DefWindowProc(WM_TIMER, nIDEvent, 0); }
