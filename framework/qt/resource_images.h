// Icon and bitmap resources as the toolkit's images.
#pragma once

#include "framework/resources.h"

#include <QIcon>
#include <QPixmap>

// Every size of the icon; an empty icon for nullptr.
QIcon IconOf(HICON icon);
// Bitmap `id` of the resource module; a null pixmap when it has none.
QPixmap LoadBitmap(UINT id);
