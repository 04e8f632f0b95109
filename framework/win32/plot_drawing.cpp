/*
 * Paints an owner-drawn plot control from its WM_DRAWITEM record and a PlotData. DrawPlotItem
 * measures the axis texts in the control's font, derives the frame from them, and maps values and
 * positions to pixels with two lambdas that DrawSeries shares. Everything is drawn through one
 * device context whose selected font, pen and brush are shared state, so each step puts back what
 * it replaced. RedrawControl only asks for a repaint; the drawing follows when Windows sends the
 * message.
 */
#include "framework/win32/plot_drawing.h"

#include "framework/win32/program_text.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace win32 {

namespace {

// The box is a copy because DrawTextW takes it by writable pointer. DT_SINGLELINE is what makes
// DT_VCENTER and DT_BOTTOM work, and DT_NOPREFIX keeps an ampersand visible.
void Text(HDC dc, const std::string& text, RECT box, UINT format) {
  std::wstring wide = WideFromProgramText(text);
  DrawTextW(dc, wide.data(), static_cast<int>(wide.size()), &box, format | DT_SINGLELINE | DT_NOPREFIX);
}

// Measures in the font selected at the moment, so the control's font has to be selected first.
int TextWidth(HDC dc, const std::string& text) {
  const std::wstring wide = WideFromProgramText(text);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.data(), static_cast<int>(wide.size()), &size);
  return size.cx;
}

// One series: its points joined, with dots where they stand apart (a dense
// series is its line alone).
template <typename X, typename Y>
void DrawSeries(HDC dc, const std::vector<PlotPoint>& points, COLORREF colour, const RECT& frame, const X& x,
                const Y& y) {
  if (points.empty()) return;
  HPEN pen = CreatePen(PS_SOLID, 2, colour);
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  MoveToEx(dc, x(points.front().where), y(points.front().value), nullptr);
  for (const PlotPoint& point : points) LineTo(dc, x(point.where), y(point.value));
  // Dots appear only if the frame's width gives each point at least kDotSpacing pixels.
  if (static_cast<int>(points.size()) * kDotSpacing <= frame.right - frame.left) {
    SelectObject(dc, brush);
    for (const PlotPoint& point : points) {
      // Ellipse leaves out its right and bottom edges, so -2 and +3 give five pixels centred on
      // the point.
      Ellipse(dc, x(point.where) - 2, y(point.value) - 2, x(point.where) + 3, y(point.value) + 3);
    }
  }
  // GDI does not delete a pen or brush while it is selected, so the old ones go back first.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

}  // namespace

// As the toolkit's drawing on Linux: the value axis's texts left of the
// frame, the span's under it, a dashed line at 0, the points joined.
void DrawPlotItem(std::intptr_t drawItem, const PlotData& data) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(drawItem);
  HDC dc = item->hDC;
  const RECT all = item->rcItem;
  FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(item->hwndItem, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int lineHeight = metrics.tmHeight;
  const int textWidth = std::max(TextWidth(dc, data.highText), TextWidth(dc, data.lowText));
  // With a control of 200 by 100, textWidth 30 and lineHeight 16, the frame is left 38, top 8,
  // right 194, bottom 70.
  const RECT frame{all.left + textWidth + 8, all.top + lineHeight / 2, all.right - 6, all.bottom - lineHeight * 2 + 2};
  // A control too small for a frame shows its background only; just the font needs restoring here.
  if (frame.right <= frame.left || frame.bottom <= frame.top) {
    SelectObject(dc, oldFont);
    return;
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  HPEN framePen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ oldPen = SelectObject(dc, framePen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
  const double range = data.high - data.low;
  const auto y = [&](double value) {
    // An empty or reversed range puts every value at mid-height and avoids dividing by zero.
    const double share = range > 0 ? (data.high - value) / range : 0.5;
    // High values lie at the top: with high 10, low -10, top 8 and bottom 109, the value 5 has
    // share 0.25 and lands on 33. Values outside the range stick to the frame's edge.
    return frame.top + static_cast<int>(std::clamp(share, 0.0, 1.0) * (frame.bottom - 1 - frame.top));
  };
  const auto x = [&](double where) {
    return frame.left + static_cast<int>(std::clamp(where, 0.0, 1.0) * (frame.right - 1 - frame.left));
  };
  HPEN dashPen = CreatePen(PS_DOT, 1, GetSysColor(COLOR_BTNSHADOW));
  // A zero at either limit would fall on the frame itself, so it gets no line.
  if (data.low < 0 && data.high > 0) {
    SelectObject(dc, dashPen);
    MoveToEx(dc, frame.left, y(0), nullptr);
    LineTo(dc, frame.right, y(0));
  }
  Text(dc, data.highText, {all.left, frame.top - lineHeight / 2, all.left + textWidth + 4, frame.top + lineHeight},
       DT_RIGHT | DT_TOP);
  Text(dc, data.lowText, {all.left, frame.bottom - lineHeight, all.left + textWidth + 4, frame.bottom + lineHeight / 2},
       DT_RIGHT | DT_BOTTOM);
  const RECT under{frame.left, frame.bottom + 2, frame.right, frame.bottom + 2 + lineHeight};
  Text(dc, data.startText, under, DT_LEFT | DT_TOP);
  Text(dc, data.endText, under, DT_RIGHT | DT_TOP);
  const COLORREF first = GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF second = RGB(kSecondSeriesRgb[0], kSecondSeriesRgb[1], kSecondSeriesRgb[2]);
  if (data.points.empty() && data.secondPoints.empty()) {
    Text(dc, data.emptyText, frame, DT_CENTER | DT_VCENTER);
  } else {
    DrawSeries(dc, data.points, first, frame, x, y);
    DrawSeries(dc, data.secondPoints, second, frame, x, y);
  }
  // The names, each after a stroke of its series' colour.
  if (!data.secondPoints.empty()) {
    // Each entry takes a 12-pixel stroke, a gap of 4, the name and a gap of 12: a name 40 wide
    // moves left by 68.
    int left = frame.left + 4;
    const int middle = frame.top + 2 + lineHeight / 2;
    for (const auto& [points, name, colour] : {std::tuple(&data.points, &data.pointsName, first),
                                               std::tuple(&data.secondPoints, &data.secondName, second)}) {
      if (points->empty()) continue;
      HPEN pen = CreatePen(PS_SOLID, 2, colour);
      SelectObject(dc, pen);
      MoveToEx(dc, left, middle, nullptr);
      LineTo(dc, left + 12, middle);
      // Selecting framePen releases the stroke's pen for deletion.
      SelectObject(dc, framePen);
      DeleteObject(pen);
      const int width = TextWidth(dc, *name);
      Text(dc, *name, {left + 16, frame.top + 2, left + 16 + width, frame.top + 2 + lineHeight}, DT_LEFT | DT_TOP);
      left += 16 + width + 12;
    }
  }
  // The caller's objects return before dashPen and framePen are deleted, as either could still be
  // selected.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldFont);
  DeleteObject(dashPen);
  DeleteObject(framePen);
}

void RedrawControl(void* window) { InvalidateRect(static_cast<HWND>(window), nullptr, TRUE); }

}  // namespace win32
