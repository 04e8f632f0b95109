/*
 * Makes Windows icons from PNG data and draws them scaled into a rectangle, passing handles as
 * void*.
 */
#include "framework/win32/image_calls.h"

#include <windows.h>

#include <algorithm>

namespace win32 {

void* IconFromPng(const unsigned char* png, std::size_t size) {
  // The version that every icon resource since Windows 3 carries.
  constexpr DWORD kIconFormat = 0x00030000;
  // TRUE asks for an icon, not a cursor; the zero sizes without LR_DEFAULTSIZE keep the image's
  // own size.
  return CreateIconFromResourceEx(const_cast<BYTE*>(png), static_cast<DWORD>(size), TRUE, kIconFormat, 0, 0,
                                  LR_DEFAULTCOLOR);
}

int SystemIconSize(bool big) { return GetSystemMetrics(big ? SM_CXICON : SM_CXSMICON); }

void DrawIconCentred(void* deviceContext, void* icon, int left, int top, int right, int bottom) {
  ICONINFO info{};
  if (GetIconInfo(static_cast<HICON>(icon), &info) == FALSE) return;
  BITMAP bitmap{};
  GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  // GetIconInfo creates both bitmaps for its caller, so they are deleted before the next return;
  // `bitmap` already holds the dimensions.
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  if (bitmap.bmWidth <= 0 || bitmap.bmHeight <= 0) return;
  const int width = right - left;
  const int height = bottom - top;
  // The smaller ratio lets both sides fit: a 32x32 icon in a 100x48 rectangle gets min(3.125, 1.5)
  // = 1.5, so it is drawn 48x48 at left + 26.
  const double scale = std::min(static_cast<double>(width) / bitmap.bmWidth, static_cast<double>(height) / bitmap.bmHeight);
  const int shownWidth = static_cast<int>(bitmap.bmWidth * scale);
  const int shownHeight = static_cast<int>(bitmap.bmHeight * scale);
  DrawIconEx(static_cast<HDC>(deviceContext), left + (width - shownWidth) / 2, top + (height - shownHeight) / 2,
             static_cast<HICON>(icon), shownWidth, shownHeight, 0, nullptr, DI_NORMAL);
}

}  // namespace win32
