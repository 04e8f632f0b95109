// A plot control's drawing with GDI, behind a header free of windows.h.
#pragma once

#include "framework/plot_data.h"

#include <cstdint>

namespace win32 {

// Draws `data` into the owner-drawn control that the WM_DRAWITEM record at
// `drawItem` names, in the control's font.
void DrawPlotItem(std::intptr_t drawItem, const PlotData& data);
// Has the control at `window` drawn anew.
void RedrawControl(void* window);

}  // namespace win32
