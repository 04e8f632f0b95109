// The toolkit's one-line edit, as a dialog's edit and as a drop-down box's
// text field: every picture of it shows the text around its cursor, the first
// after a new text among them.
#pragma once

#include <QLineEdit>

class CSingleLineEdit final : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
