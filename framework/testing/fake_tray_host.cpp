/*
 * Installs itself as the tray host on construction and puts the previous one back on destruction,
 * so nested fakes must go in reverse order. Each call is logged and then applied to the list of
 * shown icons, which the tip and click lookups read.
 */
#include "framework/testing/fake_tray_host.h"

#include <algorithm>
#include <cstring>

CFakeTrayHost::CFakeTrayHost(bool bHasTray) : m_bHasTray(bHasTray), m_pPrevious(SetTrayHost(this)) {}

CFakeTrayHost::~CFakeTrayHost() { SetTrayHost(m_pPrevious); }

BOOL CFakeTrayHost::Notify(DWORD dwMessage, const NOTIFYICONDATA& data) {
  // Logged before the checks, so refused calls are recorded too.
  m_calls.push_back({dwMessage, data});
  const NOTIFYICONDATA* shown = Find(data.hWnd, data.uID);
  switch (dwMessage) {
    case NIM_ADD:
      if (!m_bHasTray || shown != nullptr) return FALSE;
      m_icons.push_back(data);
      return TRUE;
    case NIM_MODIFY:
      if (shown == nullptr) return FALSE;
      // The pointer's distance from the start of the vector is the icon's index.
      m_icons[static_cast<std::size_t>(shown - m_icons.data())] = data;
      return TRUE;
    case NIM_DELETE:
      if (shown == nullptr) return FALSE;
      m_icons.erase(m_icons.begin() + (shown - m_icons.data()));
      return TRUE;
    default:
      return FALSE;
  }
}

std::string CFakeTrayHost::TipOf(UINT uID) const {
  const NOTIFYICONDATA* shown = FindById(uID);
  if (shown == nullptr) return {};
  // The length is bounded because a tip filling the whole array may have no NUL.
  return std::string(shown->szTip, strnlen(shown->szTip, sizeof shown->szTip));
}

BOOL CFakeTrayHost::Click(UINT uID, UINT mouseMessage) const {
  const NOTIFYICONDATA* shown = FindById(uID);
  if (shown == nullptr) return FALSE;
  return PostMessage(shown->hWnd, shown->uCallbackMessage, uID, mouseMessage);
}

const NOTIFYICONDATA* CFakeTrayHost::Find(HWND hWnd, UINT uID) const {
  const auto found = std::ranges::find_if(m_icons, [&](const NOTIFYICONDATA& icon) {
    return icon.hWnd == hWnd && icon.uID == uID;
  });
  return found == m_icons.end() ? nullptr : &*found;
}

// The owner is ignored: if two windows use the same id, the icon earliest in the list is taken.
const NOTIFYICONDATA* CFakeTrayHost::FindById(UINT uID) const {
  const auto found = std::ranges::find(m_icons, uID, &NOTIFYICONDATA::uID);
  return found == m_icons.end() ? nullptr : &*found;
}
