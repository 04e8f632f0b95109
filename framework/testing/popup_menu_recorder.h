// Answers popup menus while it lives: it keeps what each menu offered and
// chooses a preset command (0: the user dismisses the menu).
#pragma once

#include "framework/win_types.h"

#include <string>
#include <vector>

class CPopupMenuRecorder {
 public:
  struct Item {
    std::string text;
    UINT id = 0;
    bool operator==(const Item&) const = default;
  };
  struct Shown {
    std::vector<Item> items;
    // The default item's command, or -1.
    int defaultCommand = -1;
    UINT flags = 0;
    POINT at;
  };

  explicit CPopupMenuRecorder(UINT chosenCommand = 0);
  ~CPopupMenuRecorder();
  CPopupMenuRecorder(const CPopupMenuRecorder&) = delete;
  CPopupMenuRecorder& operator=(const CPopupMenuRecorder&) = delete;

  void Choose(UINT command) { m_chosenCommand = command; }
  const std::vector<Shown>& Menus() const { return m_menus; }

 private:
  UINT m_chosenCommand = 0;
  std::vector<Shown> m_menus;
};
