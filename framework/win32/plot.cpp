#include "framework/plot.h"

#include "framework/win32/native_window.h"
#include "framework/win32/plot_drawing.h"

// The dialog draws the control from GetPlot() when Windows asks it to.
void CPlot::SetPlot(const PlotData& data) {
  m_data = data;
  if (void* window = CNativeWindow::Of(*this)) win32::RedrawControl(window);
}
