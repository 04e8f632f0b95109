/*
 * Chooses a PNG from an icon or bitmap resource and hands it out as a Windows icon. Both public
 * functions get their handle from Made, which caches it, so callers share handles and must not
 * destroy them.
 */
#include "framework/win32/resource_images.h"

#include "framework/win32/image_calls.h"

#include <cstdlib>
#include <map>
#include <span>
#include <utility>

namespace {

// A PNG's width: the first field of its IHDR chunk, big-endian, after the
// 8-byte signature and the chunk's length and type.
int PngWidth(std::span<const unsigned char> png) {
  if (png.size() < 24) return 0;
  // The bytes 0, 0, 1, 0 give 1 << 8 = 256.
  return (png[16] << 24) | (png[17] << 16) | (png[18] << 8) | png[19];
}

void* Made(std::span<const unsigned char> png) {
  // Keyed by the data's address, not its content, so the PNG bytes must stay in place. A refused
  // PNG is kept as nullptr and not tried again.
  static std::map<const unsigned char*, void*> made;
  const auto found = made.find(png.data());
  if (found != made.end()) return found->second;
  return made[png.data()] = win32::IconFromPng(png.data(), png.size());
}

}  // namespace

void* WindowsIcon(HICON icon, int size) {
  if (icon == nullptr || icon->pngs.empty()) return nullptr;
  std::span<const unsigned char> nearest = icon->pngs.front();
  for (const std::span<const unsigned char> png : icon->pngs) {
    // On a tie the earlier image stays: for size 24, widths 16 and 32 are both 8 away, so
    // whichever comes first is used.
    if (std::abs(PngWidth(png) - size) < std::abs(PngWidth(nearest) - size)) nearest = png;
  }
  return Made(nearest);
}

void* BitmapAsIcon(UINT id) {
  const HINSTANCE module = AfxGetResourceHandle();
  const ImageResource* bitmap = module == nullptr ? nullptr : module->FindImage(id, ImageKind::Bitmap);
  if (bitmap == nullptr || bitmap->pngs.empty()) return nullptr;
  return Made(bitmap->pngs.front());
}
