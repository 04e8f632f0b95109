/*
 * Fills in the pointer's position; a null argument gives FALSE.
 */
#include "framework/cursor.h"

#include "framework/win32/window_calls.h"

BOOL GetCursorPos(POINT* lpPoint) {
  if (lpPoint == nullptr) return FALSE;
  return win32::GetCursorPos(&lpPoint->x, &lpPoint->y) ? TRUE : FALSE;
}
