/*
 * Passes each tray call to the installed host, or to the desktop's own when none is installed.
 */
#include "framework/shell_notify.h"

#include "framework/tray_host.h"

#include <algorithm>
#include <cstring>

namespace {

CTrayHost* g_pHost = nullptr;

}  // namespace

CTrayHost* SetTrayHost(CTrayHost* host) {
  CTrayHost* previous = g_pHost;
  g_pHost = host;
  return previous;
}

void AfxCopyNotifyText(char* member, std::size_t size, const std::string& text) {
  // Without room even for the NUL nothing is written; size - 1 would wrap round to a huge length.
  if (size == 0) return;
  const std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(member, text.data(), length);
  member[length] = '\0';
}

BOOL Shell_NotifyIcon(DWORD dwMessage, const NOTIFYICONDATA* lpData) {
  if (lpData == nullptr) return FALSE;
  CTrayHost& host = g_pHost != nullptr ? *g_pHost : DesktopTrayHost();
  return host.Notify(dwMessage, *lpData);
}
