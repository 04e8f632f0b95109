// Dialog units: a horizontal unit is a quarter of the dialog font's average
// character width, a vertical unit an eighth of its height, so a template
// keeps its proportions with whatever font the desktop gives.
#pragma once

#include <QFont>
#include <QRect>

class CDialogUnits {
 public:
  explicit CDialogUnits(const QFont& font);

  int ToPixelsX(int units) const;
  int ToPixelsY(int units) const;
  QRect ToPixels(int x, int y, int cx, int cy) const;

  // The desktop's default sans serif at `pointSize`.
  static QFont DialogFont(int pointSize);

 private:
  int m_baseX = 0;
  int m_baseY = 0;
};
