#include "framework/qt/single_line_edit.h"

// The toolkit scrolls the text to its cursor as it paints, starting from
// where the last text stood. When a text too long for the field follows one
// that stood scrolled further than the new one is wide, that paint shows the
// new text's end wherever the cursor is, and only the next brings the cursor
// into view: a name set to show its beginning would show its end until the
// mouse passed over it. Painting again, over the same region, puts the
// cursor in view before the picture reaches the screen.
void CSingleLineEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  if (!rect().contains(cursorRect().center())) QLineEdit::paintEvent(event);
}
