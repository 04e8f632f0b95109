/*
 * Decodes the PNG data of icon and bitmap resources into Qt images.
 */
#include "framework/qt/resource_images.h"

namespace {

QPixmap Decode(std::span<const unsigned char> png) {
  QPixmap pixmap;
  pixmap.loadFromData(png.data(), static_cast<uint>(png.size()), "PNG");
  return pixmap;
}

}  // namespace

QIcon IconOf(HICON icon) {
  QIcon result;
  if (icon == nullptr) return result;
  // QIcon keeps the pixmaps side by side and picks by size when drawing.
  for (std::span<const unsigned char> png : icon->pngs) result.addPixmap(Decode(png));
  return result;
}

QPixmap LoadBitmap(UINT id) {
  HINSTANCE module = AfxGetResourceHandle();
  const ImageResource* bitmap = module == nullptr ? nullptr : module->FindImage(id, ImageKind::Bitmap);
  // No module, no such bitmap and no image data all end in a null pixmap.
  if (bitmap == nullptr || bitmap->pngs.empty()) return {};
  return Decode(bitmap->pngs.front());
}
