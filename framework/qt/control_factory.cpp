#include "framework/qt/control_factory.h"

#include "framework/qt/dialog_units.h"
#include "framework/qt/drop_down_box.h"
#include "framework/qt/plot_widget.h"
#include "framework/qt/resource_images.h"
#include "framework/qt/single_line_edit.h"
#include "framework/qt/sorted_combo_box.h"
#include "framework/qt/window_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// True when at least one bit of `style` is set, so a mask of several bits matches on one of them.
bool Has(const DialogControl& control, DWORD style) { return (control.style & style) != 0; }

// A read-only edit looks like one: the window's colour behind the text.
void ShowAsReadOnly(QWidget& edit) {
  QPalette palette = edit.palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  edit.setPalette(palette);
}

QWidget* CreateEdit(const DialogControl& control, QWidget& dialog) {
  if (!Has(control, ES_MULTILINE)) {
    auto* edit = new CSingleLineEdit(&dialog);
    edit->setReadOnly(Has(control, ES_READONLY));
    if (edit->isReadOnly()) ShowAsReadOnly(*edit);
    return edit;
  }
  auto* edit = new QPlainTextEdit(&dialog);
  // The style's own frame is a one-pixel line that a fractional scale factor
  // (1.25, 1.5) drops; a border the style sheet draws covers whole pixels.
  edit->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid palette(mid); }"));
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit->setTabChangesFocus(true);
  edit->setVerticalScrollBarPolicy(Has(control, WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  edit->setHorizontalScrollBarPolicy(Has(control, WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  edit->setReadOnly(Has(control, ES_READONLY));
  if (edit->isReadOnly()) ShowAsReadOnly(*edit);
  return edit;
}

// The template gives the height of the dropped-down list; the box itself is
// as high as its text field.
QWidget* CreateDropDown(const DialogControl& control, const CDialogUnits& units, QWidget& dialog) {
  auto* box = new CDropDownBox(&dialog);
  box->setEditable(true);
  box->setLineEdit(new CSingleLineEdit(box));
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setCompleter(nullptr);
  if (Has(control, CBS_SORT)) MarkSortedComboBox(*box);
  // A chosen name too long for the closed box shows its beginning, as on
  // Windows; the tip shows it whole.
  QObject::connect(box, &QComboBox::currentIndexChanged, box, [box] {
    box->ShowChosenItemTip();
    if (box->lineEdit() != nullptr) box->lineEdit()->setCursorPosition(0);
  });
  const int fieldHeight = box->sizeHint().height();
  const int listHeight = units.ToPixelsY(control.cy) - fieldHeight;
  box->setMaxVisibleItems(std::max(1, listHeight / box->fontMetrics().height()));
  box->setGeometry(units.ToPixelsX(control.x), units.ToPixelsY(control.y), units.ToPixelsX(control.cx), fieldHeight);
  return box;
}

QWidget* CreateLabel(const DialogControl& control, QWidget& dialog) {
  auto* label = new QLabel(ToWindowText(control.text), &dialog);
  label->setTextFormat(Qt::PlainText);
  // A label of one line is centred on its height, as the field beside it
  // centres its text, so that a label and its field read on one line; a
  // taller one wraps its text from the top, as on Windows.
  constexpr int kOneLineLabel = 14;
  label->setAlignment(Qt::AlignLeft | (control.cy <= kOneLineLabel ? Qt::AlignVCenter : Qt::AlignTop));
  label->setWordWrap(true);
  return label;
}

// The control's size comes from dialog units, so its shape follows the font
// rather than the picture: the picture is scaled to fit it whole, keeping its
// own proportions, and centred.
QWidget* CreatePicture(const DialogControl& control, const CDialogUnits& units, QWidget& dialog) {
  auto* picture = new QLabel(&dialog);
  const QSize size(units.ToPixelsX(control.cx), units.ToPixelsY(control.cy));
  const qreal ratio = dialog.devicePixelRatioF();
  // Scaled in device pixels to stay sharp on a scaled display. At ratio 1.5 a 100 by 50 control
  // gives a 150 by 75 target, and a square picture becomes 75 by 75.
  QPixmap image = LoadBitmap(control.image).scaled(size * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  // Tells the label that the pixels are already device pixels, so that 75 by 75 picture is drawn
  // 50 by 50. Without it the picture would outgrow the control.
  image.setDevicePixelRatio(ratio);
  picture->setPixmap(image);
  picture->setAlignment(Qt::AlignCenter);
  return picture;
}

// The frame runs through the middle of the title, so controls placed just
// below the title's line sit inside the frame.
QWidget* CreateGroupBox(const DialogControl& control, QWidget& dialog) {
  auto* group = new QGroupBox(ToWindowText(control.text), &dialog);
  // Clicks inside the frame go to what lies beneath it rather than stopping at the box.
  group->setAttribute(Qt::WA_TransparentForMouseEvents);
  group->setStyleSheet(QStringLiteral(
      "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 0.5em; }"
      "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; padding: 0 2px;"
      " background: palette(window); }"));
  return group;
}

QWidget* CreatePushButton(const DialogControl& control, QWidget& dialog) {
  auto* button = new QPushButton(ToWindowText(control.text), &dialog);
  // With auto-default off, the control's kind alone decides which button is marked as the default.
  button->setAutoDefault(false);
  button->setDefault(control.kind == ControlKind::DefPushButton);
  return button;
}

QWidget* CreateWidget(const DialogControl& control, const CDialogUnits& units, QWidget& dialog,
                      QButtonGroup& radioGroup) {
  switch (control.kind) {
    case ControlKind::DefPushButton:
    case ControlKind::PushButton:
      return CreatePushButton(control, dialog);
    case ControlKind::GroupBox:
      return CreateGroupBox(control, dialog);
    case ControlKind::Label:
      return CreateLabel(control, dialog);
    case ControlKind::Picture:
      return CreatePicture(control, units, dialog);
    case ControlKind::Edit:
      return CreateEdit(control, dialog);
    case ControlKind::DropDown:
      return CreateDropDown(control, units, dialog);
    case ControlKind::RadioButton: {
      auto* radio = new QRadioButton(ToWindowText(control.text), &dialog);
      radioGroup.addButton(radio);
      return radio;
    }
    case ControlKind::CheckBox:
      return new QCheckBox(ToWindowText(control.text), &dialog);
    case ControlKind::Plot:
      return new CPlotWidget(&dialog);
  }
  return nullptr;
}

Qt::FocusPolicy FocusPolicyOf(const DialogControl& control) {
  switch (control.kind) {
    case ControlKind::GroupBox:
    case ControlKind::Label:
    case ControlKind::Picture:
    case ControlKind::Plot:
      return Qt::NoFocus;
    default:
      return Has(control, WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
  }
}

}  // namespace

QWidget* CreateControlWidget(const DialogControl& control, const CDialogUnits& units, QWidget& dialog,
                             QButtonGroup& radioGroup) {
  QWidget* widget = CreateWidget(control, units, dialog, radioGroup);
  // A drop-down's cy includes its open list, so applying it here would undo the field height
  // CreateDropDown has set.
  if (control.kind != ControlKind::DropDown) widget->setGeometry(units.ToPixels(control.x, control.y, control.cx, control.cy));
  widget->setFocusPolicy(FocusPolicyOf(control));
  return widget;
}
