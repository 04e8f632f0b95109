// The toolkit window behind a dialog. It turns what happens to the window
// into the dialog's messages: the close box, the dialog keys (Enter, Esc,
// F1), the context menu (the dialog's window menu), timers, and messages
// posted from any thread, which arrive in the order posted.
#pragma once

#include "framework/win_types.h"

#include <QPoint>
#include <QWidget>

#include <map>
#include <optional>
#include <set>

class CMenu;
class CWnd;
class QPushButton;

class CDialogWidget final : public QWidget {
 public:
  explicit CDialogWidget(CWnd& owner);

  // The dialog object is gone: whatever still arrives is dropped.
  void Disown();

  // Hands the message to the dialog's WindowProc now.
  void Deliver(UINT message, WPARAM wParam, LPARAM lParam);
  // Queues the message for the UI thread. Safe from any thread.
  void Post(UINT message, WPARAM wParam, LPARAM lParam);

  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse);
  BOOL KillTimer(UINT_PTR nIDEvent);

  void SetDefaultButton(QPushButton* button) { m_pDefaultButton = button; }
  void SetWindowMenu(const CMenu* menu) { m_pWindowMenu = menu; }
  // Sees the dialog keys before `control` and its inner widgets do, except
  // in windows of the control's own (a drop-down box's open list).
  void WatchKeys(QWidget& control);

  // Whether anything has shown or hidden the window since it was built.
  bool VisibilityChosen() const { return m_bVisibilityChosen; }

  void setVisible(bool visible) override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  bool InThisWindow(const QObject* watched) const;
  bool HandleDialogKey(const QKeyEvent& key);
  void PressEnter();
  void DeliverTick(UINT_PTR nIDEvent);

  CWnd* m_pOwner;
  QPushButton* m_pDefaultButton = nullptr;
  const CMenu* m_pWindowMenu = nullptr;
  // Window timer id to the toolkit's timer id.
  std::map<UINT_PTR, int> m_timers;
  // Timers whose tick is queued and not yet handled.
  std::set<UINT_PTR> m_waitingTicks;
  bool m_bVisibilityChosen = false;
  // Where the window's inside was when it was last hidden.
  std::optional<QPoint> m_lastPlace;
};
