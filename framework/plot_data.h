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

// Where a plot's second series has points, it is drawn in a colour of its
// own and both are named in the plot's top left corner, each in its colour.
inline constexpr unsigned char kSecondSeriesRgb[3] = {214, 96, 0};

struct PlotData {
  std::vector<PlotPoint> points;
  // Values of the same kind from another source, joined among themselves.
  std::vector<PlotPoint> secondPoints;
  std::string pointsName;  // the names in the corner: of `points`,
  std::string secondName;  // and of `secondPoints`
  double low = -1;  // the value at the bottom
  double high = 1;  // the value at the top
  std::string highText;   // beside the top
  std::string lowText;    // beside the bottom
  std::string startText;  // under the left end
  std::string endText;    // under the right end
  std::string emptyText;  // in the middle, when neither series has points
};
