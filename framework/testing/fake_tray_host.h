// A notification area for tests: it accepts icons or, standing for a desktop
// without one, refuses them; it records every call and lets the test click
// an icon.
#pragma once

#include "framework/tray_host.h"

#include <string>
#include <vector>

class CFakeTrayHost final : public CTrayHost {
 public:
  struct Call {
    DWORD message = 0;
    NOTIFYICONDATA data;
  };

  // Takes Shell_NotifyIcon's calls until destroyed.
  explicit CFakeTrayHost(bool bHasTray = true);
  ~CFakeTrayHost() override;

  BOOL Notify(DWORD dwMessage, const NOTIFYICONDATA& data) override;

  const std::vector<Call>& Calls() const { return m_calls; }
  // The icons shown now.
  const std::vector<NOTIFYICONDATA>& Icons() const { return m_icons; }
  // The tip of icon `uID`, or an empty text when it is not shown.
  std::string TipOf(UINT uID) const;

  // The user does `mouseMessage` over icon `uID`: its owner gets the
  // callback message posted, as long as the icon is shown. FALSE otherwise.
  BOOL Click(UINT uID, UINT mouseMessage) const;

 private:
  const NOTIFYICONDATA* Find(HWND hWnd, UINT uID) const;
  const NOTIFYICONDATA* FindById(UINT uID) const;

  bool m_bHasTray = true;
  CTrayHost* m_pPrevious = nullptr;
  std::vector<Call> m_calls;
  std::vector<NOTIFYICONDATA> m_icons;
};
