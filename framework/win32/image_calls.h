// Windows icons made from PNG images, behind a header free of windows.h.
#pragma once

#include <cstddef>

namespace win32 {

// A Windows icon of the PNG's own size (Windows takes PNG data as an icon
// image since Vista); nullptr when Windows refuses the data.
void* IconFromPng(const unsigned char* png, std::size_t size);
// The size in pixels of the system's big (title bar, Alt+Tab) or small
// (caption, notification area) icons.
int SystemIconSize(bool big);
// Draws the icon scaled to fit the rectangle whole, keeping its proportions,
// centred in it.
void DrawIconCentred(void* deviceContext, void* icon, int left, int top, int right, int bottom);

}  // namespace win32
