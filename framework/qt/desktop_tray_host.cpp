// The desktop's notification area, through the toolkit's tray icons.
#include "framework/tray_host.h"

#include "framework/qt/resource_images.h"

#include <QString>
#include <QSystemTrayIcon>

#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace {

// Keeps one toolkit icon for each pair of window and icon id. Notify looks the pair up first and
// then adds, changes or removes the icon; the map owns the icons, so erasing an entry takes its
// icon off the desktop.
class CDesktopTrayHost final : public CTrayHost {
 public:
  BOOL Notify(DWORD dwMessage, const NOTIFYICONDATA& data) override {
    const Key key{data.hWnd, data.uID};
    const auto found = m_icons.find(key);
    switch (dwMessage) {
      case NIM_ADD:
        // A pair can be added once; a second NIM_ADD fails and leaves the first icon as it was.
        if (found != m_icons.end() || !QSystemTrayIcon::isSystemTrayAvailable()) return FALSE;
        Add(key, data);
        return TRUE;
      case NIM_MODIFY:
        if (found == m_icons.end()) return FALSE;
        Apply(*found->second, data);
        return TRUE;
      case NIM_DELETE:
        if (found == m_icons.end()) return FALSE;
        m_icons.erase(found);
        return TRUE;
      default:
        return FALSE;
    }
  }

 private:
  using Key = std::pair<HWND, UINT>;

  // Touches only the parts whose flag is set, so NIM_MODIFY with NIF_TIP alone keeps the present
  // picture.
  static void Apply(QSystemTrayIcon& icon, const NOTIFYICONDATA& data) {
    if ((data.uFlags & NIF_ICON) != 0) icon.setIcon(IconOf(data.hIcon));
    if ((data.uFlags & NIF_TIP) != 0) icon.setToolTip(TextOf(data.szTip));
    // The desktop shows it as a balloon by the icon or as a notification.
    if ((data.uFlags & NIF_INFO) != 0 && data.szInfo[0] != '\0') {
      icon.showMessage(TextOf(data.szInfoTitle), TextOf(data.szInfo), BalloonIconOf(data.dwInfoFlags));
    }
  }

  // The array's size is deduced from the member, and strnlen stops there, so text that fills the
  // array without a terminator is not read past its end.
  template <std::size_t Size>
  static QString TextOf(const char (&member)[Size]) {
    return QString::fromLatin1(member, static_cast<qsizetype>(strnlen(member, Size)));
  }

  static QSystemTrayIcon::MessageIcon BalloonIconOf(DWORD flags) {
    switch (flags) {
      case NIIF_INFO: return QSystemTrayIcon::Information;
      case NIIF_WARNING: return QSystemTrayIcon::Warning;
      case NIIF_ERROR: return QSystemTrayIcon::Critical;
      default: return QSystemTrayIcon::NoIcon;
    }
  }

  // The toolkit reports what the user did; the owner hears it as the mouse
  // message a notification icon sends.
  void Add(const Key& key, const NOTIFYICONDATA& data) {
    auto icon = std::make_unique<QSystemTrayIcon>();
    Apply(*icon, data);
    // Without NIF_MESSAGE nothing is connected and the owner hears of no clicks.
    if ((data.uFlags & NIF_MESSAGE) != 0) {
      QObject::connect(icon.get(), &QSystemTrayIcon::activated, icon.get(),
                       [owner = data.hWnd, id = data.uID, message = data.uCallbackMessage](
                           QSystemTrayIcon::ActivationReason reason) {
                         // Posted with the icon's id as wParam and the mouse message as lParam: a
                         // double click arrives as (id, WM_LBUTTONDBLCLK). The lambda holds
                         // copies, since `data` need not outlive the call.
                         if (const UINT mouse = MouseMessageOf(reason); mouse != 0) PostMessage(owner, message, id, mouse);
                       });
    }
    icon->show();
    // Moving the pointer leaves the icon at its address, so the connection made above stays valid.
    m_icons[key] = std::move(icon);
  }

  static UINT MouseMessageOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
      case QSystemTrayIcon::DoubleClick: return WM_LBUTTONDBLCLK;
      case QSystemTrayIcon::Context: return WM_RBUTTONDOWN;
      case QSystemTrayIcon::Trigger: return WM_LBUTTONUP;
      // Zero means no message is posted, as for a middle click.
      default: return 0;
    }
  }

  std::map<Key, std::unique_ptr<QSystemTrayIcon>> m_icons;
};

}  // namespace

// Never destroyed: icons still shown at exit must not outlive the toolkit.
CTrayHost& DesktopTrayHost() {
  static auto* host = new CDesktopTrayHost;
  return *host;
}
