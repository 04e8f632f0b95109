// Windows' popup menus and notification-area icons, behind a header free of
// windows.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace win32 {

// One item of a popup menu: a command, a separator, or a popup of its own.
struct PopupLine {
  unsigned id = 0;
  std::string text;
  bool separator = false;
  bool isDefault = false;
  std::vector<PopupLine> popup;
};

// Shows the menu at (x, y) for `owner` and waits until it closes; the chosen
// command, or 0.
unsigned TrackPopup(const std::vector<PopupLine>& lines, unsigned flags, int x, int y, void* owner);

struct NotifyIcon {
  void* owner = nullptr;
  unsigned id = 0;
  unsigned flags = 0;
  unsigned callbackMessage = 0;
  void* icon = nullptr;
  std::string tip;
  // The balloon, shown with NIF_INFO among the flags; its icon is NIIF_*.
  std::string info;
  std::string infoTitle;
  std::uint32_t infoFlags = 0;
};

// Shell_NotifyIcon with the record's size that this Windows expects.
bool NotifyShell(std::uint32_t message, const NotifyIcon& icon);

}  // namespace win32
