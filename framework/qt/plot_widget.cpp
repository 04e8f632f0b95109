/*
 * Paints up to two series of points in a frame, with texts for the value axis and the span.
 * SetData keeps a copy and asks for a repaint; paintEvent works from that copy alone. It sizes the
 * frame from the font, maps values and positions into it, and paints from back to front, so the
 * curves lie over the zero line and the names over the curves.
 */
#include "framework/qt/plot_widget.h"

#include "framework/qt/window_text.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <tuple>

// With this attribute Qt does not clear the widget before a paint, so paintEvent must fill the
// whole rectangle before any early return.
CPlotWidget::CPlotWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void CPlotWidget::SetData(const PlotData& plot) {
  m_data = plot;
  update();
}

// The texts of the value axis stand left of the frame, those of the span
// under it; the frame takes the rest.
void CPlotWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  const QFontMetrics metrics = fontMetrics();
  const int textWidth = std::max(metrics.horizontalAdvance(ToWindowText(m_data.highText)),
                                 metrics.horizontalAdvance(ToWindowText(m_data.lowText)));
  // With texts 30 wide, a font 16 high and a widget of 200 by 100, the frame starts at (38, 8) and
  // measures 156 by 66.
  const QRect frame(textWidth + 8, metrics.height() / 2, width() - textWidth - 14,
                    height() - metrics.height() * 2 - 2);
  if (frame.width() <= 0 || frame.height() <= 0) return;
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(frame);
  const double range = m_data.high - m_data.low;
  const auto y = [&](double value) {
    // High values lie at the top: from -10 to 10, a value of 5 gives 0.25, a quarter of the way
    // down. An empty range would divide by zero, so it puts every value at mid-height; values
    // outside the range stick to the edge.
    const double share = range > 0 ? (m_data.high - value) / range : 0.5;
    return frame.top() + std::clamp(share, 0.0, 1.0) * frame.height();
  };
  const auto x = [&](double where) { return frame.left() + std::clamp(where, 0.0, 1.0) * frame.width(); };
  if (m_data.low < 0 && m_data.high > 0) {
    painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
    painter.drawLine(QPointF(frame.left(), y(0)), QPointF(frame.right(), y(0)));
  }
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(QRect(0, frame.top() - metrics.height() / 2, textWidth + 4, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, ToWindowText(m_data.highText));
  painter.drawText(QRect(0, frame.bottom() - metrics.height() / 2, textWidth + 4, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, ToWindowText(m_data.lowText));
  const QRect under(frame.left(), frame.bottom() + 2, frame.width(), metrics.height());
  painter.drawText(under, Qt::AlignLeft | Qt::AlignTop, ToWindowText(m_data.startText));
  painter.drawText(under, Qt::AlignRight | Qt::AlignTop, ToWindowText(m_data.endText));
  if (m_data.points.empty() && m_data.secondPoints.empty()) {
    painter.drawText(frame, Qt::AlignCenter, ToWindowText(m_data.emptyText));
    return;
  }
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor first = palette().color(QPalette::Highlight);
  const QColor second(kSecondSeriesRgb[0], kSecondSeriesRgb[1], kSecondSeriesRgb[2]);
  const auto drawSeries = [&](const std::vector<PlotPoint>& points, const QColor& colour) {
    if (points.empty()) return;
    QPainterPath path;
    path.moveTo(x(points.front().where), y(points.front().value));
    for (const PlotPoint& point : points) path.lineTo(x(point.where), y(point.value));
    painter.setPen(QPen(colour, 1.5));
    // Dots of the first series leave a brush set, and drawPath would fill the second curve with
    // it.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    // Dots where they stand apart; a dense series is its line alone.
    if (static_cast<int>(points.size()) * kDotSpacing > frame.width()) return;
    painter.setBrush(colour);
    for (const PlotPoint& point : points) painter.drawEllipse(QPointF(x(point.where), y(point.value)), 2.0, 2.0);
  };
  drawSeries(m_data.points, first);
  drawSeries(m_data.secondPoints, second);
  if (m_data.secondPoints.empty()) return;
  // The names, each after a stroke of its series' colour.
  int left = frame.left() + 4;
  const int middle = frame.top() + 2 + metrics.height() / 2;
  for (const auto& [points, name, colour] : {std::tuple(&m_data.points, &m_data.pointsName, first),
                                             std::tuple(&m_data.secondPoints, &m_data.secondName, second)}) {
    // An empty first series gives up its place, so the second name moves to the left.
    if (points->empty()) continue;
    painter.setPen(QPen(colour, 2));
    painter.drawLine(QPointF(left, middle), QPointF(left + 12, middle));
    const QString text = ToWindowText(*name);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QPoint(left + 16, frame.top() + 2 + metrics.ascent()), text);
    left += 16 + metrics.horizontalAdvance(text) + 12;
  }
}
