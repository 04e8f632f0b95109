#include "framework/shell_notify.h"

#include "framework/tray_host.h"

namespace {

CTrayHost* g_pHost = nullptr;

}  // namespace

CTrayHost* SetTrayHost(CTrayHost* host) {
  CTrayHost* previous = g_pHost;
  g_pHost = host;
  return previous;
}

BOOL Shell_NotifyIcon(DWORD dwMessage, const NOTIFYICONDATA* lpData) {
  if (lpData == nullptr) return FALSE;
  CTrayHost& host = g_pHost != nullptr ? *g_pHost : DesktopTrayHost();
  return host.Notify(dwMessage, *lpData);
}
