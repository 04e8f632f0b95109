// The product's title: the main window's title, the tray icon's tip and the
// about box's heading.
#pragma once

inline constexpr char kProductTitle[] = "Meridane";
