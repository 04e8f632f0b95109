// What a plot control shows (framework/plot.h), free of the framework's
// window types so that the Win32 drawing can take it beside windows.h.
#pragma once

#include <string>
#include <vector>

struct PlotPoint {
  double where = 0;  // 0 the span's start (left), 1 its end (right)
  double value = 0;
};

// The least room, in pixels, that each point has on average for its dot to
// be drawn; closer points are drawn as their line alone.
inline constexpr int kDotSpacing = 8;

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
