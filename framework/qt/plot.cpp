/*
 * Keeps a plot's data and hands it on to its widget, if attached.
 */
#include "framework/plot.h"

#include "framework/qt/native_window.h"
#include "framework/qt/plot_widget.h"

void CPlot::SetPlot(const PlotData& data) {
  m_data = data;
  if (auto* widget = dynamic_cast<CPlotWidget*>(CNativeWindow::Of(*this))) widget->SetData(m_data);
}
