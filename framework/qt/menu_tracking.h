// Shows a menu as the toolkit's popup and waits until it closes.
#pragma once

#include "framework/win_types.h"

#include <QPoint>

class CMenu;

// The chosen item's command, or 0 when the menu was dismissed. A popup menu
// hook, when set, answers instead.
UINT TrackMenu(const CMenu& menu, UINT flags, QPoint at);
