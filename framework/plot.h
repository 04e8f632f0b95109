// A plot control: points over a span, left to right, against a range of
// values, drawn by the toolkit (Qt's painter on Linux, GDI on Windows). The
// program hands it the points and the texts at the ends of its two axes;
// the framework draws the frame, a line at value 0 where it lies in the
// range, the points joined in order, and the texts; a second series of
// points beside the first in a colour of its own, with the names of both.
#pragma once

#include "framework/plot_data.h"
#include "framework/wnd.h"

class CPlot : public CWnd {
 public:
  // Shows `data` from now on, drawn anew.
  void SetPlot(const PlotData& data);
  const PlotData& GetPlot() const { return m_data; }

 private:
  PlotData m_data;
};
