// A window: the program's object for one of the toolkit's windows, either a
// dialog or a control in it. Messages reach it through WindowProc, which
// first asks the message map and then DefWindowProc. A window object is its
// own handle: posting to it from any thread queues the message for the UI
// thread, where it is handled in the order posted.
#pragma once

#include "framework/cmd_target.h"
#include "framework/message_target.h"
#include "framework/resources.h"
#include "framework/win_types.h"

#include <memory>
#include <string>

class CDialog;

// The toolkit's side of a window; only the realisation knows it.
struct CNativeWindow;

class CWnd : public CCmdTarget, public CMessageTarget {
 public:
  CWnd();
  ~CWnd() override;

  // This object's handle, or nullptr while no toolkit window is attached.
  HWND GetSafeHwnd();
  // Makes this object stand for control `nID` of `pParent` as well; FALSE
  // when the dialog has no such control.
  BOOL SubclassDlgItem(UINT nID, CDialog* pParent);

  // SW_HIDE, SW_SHOW, SW_SHOWNORMAL (which also restores a minimised
  // window) or SW_MINIMIZE (which also shows a hidden one, minimised).
  // Returns whether the window was visible before.
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  // Returns whether the window was disabled before.
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;
  // Gives a control the keyboard focus (it takes effect when its window is
  // next active); on a dialog, activates the dialog.
  void SetFocus();
  // Raises and activates the window.
  BOOL SetForegroundWindow();

  // The caption of a dialog, the label of a button, the contents of an edit
  // or of a drop-down box's text field. Texts are 8-bit and end at their
  // first NUL; in a multi-line edit CR LF separates the lines.
  void SetWindowText(const std::string& text);
  std::string GetWindowText() const;
  // What shows when the mouse rests on the window, enabled or not; "" for
  // nothing.
  void SetTipText(const std::string& text);

  // The window's title-bar (big) or small icon; both are the same image set.
  void SetIcon(HICON hIcon, BOOL bBigIcon);

  // Handles the message at once, on the calling (UI) thread.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Queues the message for the UI thread; safe from any thread. WM_QUIT ends
  // the message loop with wParam as the exit code once the messages posted
  // before it are handled.
  void PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) override;

  // Starts (or restarts) timer `nIDEvent`: WM_TIMER with that id every
  // `nElapse` ms. Returns the id.
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse);
  BOOL KillTimer(UINT_PTR nIDEvent);

  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  // What a window does with a message no map entry took: a close request
  // from the window menu (SC_CLOSE) becomes WM_CLOSE, and WM_CLOSE hides the
  // window; everything else gets the system's own handling
  // (AfxSystemWindowProc).
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The default handling, for handlers that pass the message on.
  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnTimer(UINT_PTR nIDEvent);

 private:
  friend struct CNativeWindow;

  // Looks the message up in this window's map; an unhandled command with a
  // command id (a menu or framework command) goes on to the application's.
  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  std::unique_ptr<CNativeWindow> m_pNative;
};
