// The history window: a plot of the clock's steps over the last day and
// over the last week, the drift figure and the counts, from the history
// file (sync/sync_history.h) and, where there is one, the boot task's,
// whose steps are drawn beside this user's in a colour of their own and
// count in the drift. The tray menu's "History" shows it; "Close", Esc and
// the close box hide it. It reads the files anew each time it is shown and
// after each synchronisation while it is open.
#pragma once

#include "framework/dialog.h"

#include <string>

class CHistoryDlg : public CDialog {
 public:
  CHistoryDlg(std::string sHistoryFile, std::string sBootTaskHistoryFile)
      : m_sHistoryFile(std::move(sHistoryFile)), m_sBootTaskHistoryFile(std::move(sBootTaskHistoryFile)) {}

  const CMessageMap& GetMessageMap() const override;

  // Reads the history again and shows it; the drift needs synchronisations
  // at least `nEveryMinutes` apart.
  void Refresh(int nEveryMinutes);

 private:
  void OnCloseButton();

  std::string m_sHistoryFile;
  std::string m_sBootTaskHistoryFile;
};
