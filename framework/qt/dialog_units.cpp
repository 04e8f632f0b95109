/*
 * Converts dialog units to pixels. The constructor measures a font once into two base sizes, and
 * the conversions scale by them, so the font passed in must be the one the dialog uses.
 */
#include "framework/qt/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// units × base / divisor, rounded to the nearest pixel.
int Scale(int units, int base, int divisor) { return (2 * units * base + divisor) / (2 * divisor); }

}  // namespace

CDialogUnits::CDialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  // The average over both cases of the alphabet, rounded half up.
  m_baseX = (metrics.horizontalAdvance(QString::fromLatin1(kAlphabet)) / 26 + 1) / 2;
  m_baseY = metrics.height();
}

int CDialogUnits::ToPixelsX(int units) const { return Scale(units, m_baseX, 4); }

int CDialogUnits::ToPixelsY(int units) const { return Scale(units, m_baseY, 8); }

// Each value is rounded on its own, so edges can differ by a pixel: at base 7, x = 2 and cx = 2
// give 4 each, while 4 units give 7.
QRect CDialogUnits::ToPixels(int x, int y, int cx, int cy) const {
  return {ToPixelsX(x), ToPixelsY(y), ToPixelsX(cx), ToPixelsY(cy)};
}

QFont CDialogUnits::DialogFont(int pointSize) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(pointSize);
  return font;
}
