// Icon and bitmap resources as Windows icons, each made once and kept while
// the program runs.
#pragma once

#include "framework/resources.h"

// The image of `icon` whose width is nearest `size` pixels; nullptr for
// nullptr.
void* WindowsIcon(HICON icon, int size);
// Bitmap `id` of the resource module at its own size; nullptr when the module
// has none.
void* BitmapAsIcon(UINT id);
