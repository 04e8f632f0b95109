/*
 * Answers GetCursorPos with the toolkit's global cursor position, or FALSE for a null pointer.
 */
#include "framework/cursor.h"

#include <QCursor>

BOOL GetCursorPos(POINT* lpPoint) {
  if (lpPoint == nullptr) return FALSE;
  const QPoint at = QCursor::pos();
  *lpPoint = POINT{at.x(), at.y()};
  return TRUE;
}
