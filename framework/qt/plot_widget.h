// The toolkit's widget of a plot control (framework/plot.h), drawn with
// Qt's painter.
#pragma once

#include "framework/plot.h"

#include <QWidget>

class CPlotWidget : public QWidget {
 public:
  explicit CPlotWidget(QWidget* parent);
  void SetData(const PlotData& plot);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PlotData m_data;
};
