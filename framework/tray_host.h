// Where Shell_NotifyIcon puts its icons: the desktop's notification area, or
// a stand-in that tests install.
#pragma once

#include "framework/shell_notify.h"

class CTrayHost {
 public:
  CTrayHost() = default;
  virtual ~CTrayHost() = default;
  CTrayHost(const CTrayHost&) = delete;
  CTrayHost& operator=(const CTrayHost&) = delete;

  // Carries out one Shell_NotifyIcon call, with its result.
  virtual BOOL Notify(DWORD dwMessage, const NOTIFYICONDATA& data) = 0;
};

// Makes `host` take the calls from now on (nullptr: the desktop again) and
// returns the one that took them before (nullptr for the desktop).
CTrayHost* SetTrayHost(CTrayHost* host);

// The desktop's own notification area.
CTrayHost& DesktopTrayHost();
