// Windows' notification area, through Shell_NotifyIcon itself.
#include "framework/tray_host.h"

#include "framework/win32/image_calls.h"
#include "framework/win32/menu_calls.h"
#include "framework/win32/native_window.h"
#include "framework/win32/resource_images.h"
#include "framework/wnd.h"

#include <cstring>

namespace {

// The program fills the record in one of its 32-bit forms (cbSize 88 or
// 488); the size Windows is given is that of the record this Windows knows,
// whatever the program wrote there.
class CDesktopTrayHost final : public CTrayHost {
 public:
  BOOL Notify(DWORD dwMessage, const NOTIFYICONDATA& data) override {
    auto* owner = dynamic_cast<CWnd*>(data.hWnd);
    win32::NotifyIcon icon;
    icon.owner = owner == nullptr ? nullptr : CNativeWindow::Of(*owner);
    icon.id = data.uID;
    icon.flags = data.uFlags;
    icon.callbackMessage = data.uCallbackMessage;
    icon.icon = WindowsIcon(data.hIcon, win32::SystemIconSize(false));
    icon.tip.assign(data.szTip, strnlen(data.szTip, sizeof data.szTip));
    icon.info.assign(data.szInfo, strnlen(data.szInfo, sizeof data.szInfo));
    icon.infoTitle.assign(data.szInfoTitle, strnlen(data.szInfoTitle, sizeof data.szInfoTitle));
    icon.infoFlags = data.dwInfoFlags;
    return win32::NotifyShell(dwMessage, icon) ? TRUE : FALSE;
  }
};

}  // namespace

CTrayHost& DesktopTrayHost() {
  static CDesktopTrayHost host;
  return host;
}
