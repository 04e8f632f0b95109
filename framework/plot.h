// A plot control: points over a span, left to right, against a range of
// values, drawn by the toolkit (Qt's painter on Linux, GDI on Windows). The
// program hands it the points and the texts at the ends of its two axes;
// the framework draws the frame, a line at value 0 where it lies in the
// range, the points joined in order, and the texts.
#pragma once

#include "framework/wnd.h"

#include <string>
#include <vector>

struct PlotPoint {
  double where = 0;  // 0 the span's start (left), 1 its end (right)
  double value = 0;
};

struct PlotData {
  std::vector<PlotPoint> points;
  double low = -1;  // the value at the bottom
  double high = 1;  // the value at the top
  std::string highText;   // beside the top
  std::string lowText;    // beside the bottom
  std::string startText;  // under the left end
  std::string endText;    // under the right end
  std::string emptyText;  // in the middle, when there are no points
};

class CPlot : public CWnd {
 public:
  // Shows `data` from now on, drawn anew.
  void SetPlot(const PlotData& data);
  const PlotData& GetPlot() const { return m_data; }

 private:
  PlotData m_data;
};
