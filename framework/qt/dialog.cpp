// Building a dialog's toolkit window from its template.
#include "framework/dialog.h"

#include "framework/call_wnd_proc.h"
#include "framework/qt/control_factory.h"
#include "framework/qt/dialog_units.h"
#include "framework/qt/dialog_widget.h"
#include "framework/qt/drop_down_box.h"
#include "framework/qt/native_window.h"
#include "framework/qt/window_text.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include <algorithm>
#include <stdexcept>

namespace {

CDialogWidget* DialogWidgetOf(const CWnd& dialog) { return dynamic_cast<CDialogWidget*>(CNativeWindow::Of(dialog)); }

Qt::WindowFlags WindowFlagsOf(const DialogTemplate& dialogTemplate) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if ((dialogTemplate.style & WS_SYSMENU) != 0) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  return flags;
}

// Sends the command of a clicked button or a changed selection to the dialog.
void ConnectNotifications(CDialogWidget& dialog, QWidget& widget, int id) {
  const auto command = [&dialog, id](WORD code) {
    dialog.Deliver(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), code), 0);
  };
  if (auto* button = dynamic_cast<QAbstractButton*>(&widget)) {
    QObject::connect(button, &QAbstractButton::clicked, &dialog, [command] { command(BN_CLICKED); });
  } else if (auto* box = dynamic_cast<QComboBox*>(&widget)) {
    QObject::connect(box, &QComboBox::activated, &dialog, [command] { command(CBN_SELCHANGE); });
    if (auto* dropDown = dynamic_cast<CDropDownBox*>(box)) dropDown->SetDropDownHandler([command] { command(CBN_DROPDOWN); });
  }
}

// A group of radio buttons whose first is a tab stop is one stop, as in a
// Windows dialog: Tab lands on the checked button (the first while none is),
// and the arrow keys move within the group.
void TabToTheCheckedButton(QButtonGroup& group) {
  const QList<QAbstractButton*> buttons = group.buttons();
  if (buttons.isEmpty() || (buttons.front()->focusPolicy() & Qt::TabFocus) == 0) return;
  const auto placeTheStop = [buttons] {
    const auto checked = std::ranges::find_if(buttons, &QAbstractButton::isChecked);
    QAbstractButton* stop = checked == buttons.end() ? buttons.front() : *checked;
    for (QAbstractButton* button : buttons) button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
  };
  placeTheStop();
  QObject::connect(&group, &QButtonGroup::buttonToggled, &group, placeTheStop);
}

}  // namespace

CDialog::CDialog() = default;

// The toolkit window goes once control is back in the event loop: the object
// may be deleted from inside one of its own handlers.
CDialog::~CDialog() {
  if (CDialogWidget* widget = DialogWidgetOf(*this)) {
    widget->Disown();
    widget->hide();
    widget->deleteLater();
  }
}

BOOL CDialog::CreateIndirect(const DialogTemplate& dialogTemplate) {
  if (GetSafeHwnd() != nullptr) throw std::logic_error("the dialog was created already");
  m_template = dialogTemplate;

  auto* widget = new CDialogWidget(*this);
  CNativeWindow::Attach(*this, widget);
  widget->setWindowFlags(WindowFlagsOf(m_template));
  widget->setWindowTitle(ToWindowText(m_template.caption));
  widget->setFont(CDialogUnits::DialogFont(m_template.pointSize));
  const CDialogUnits units(widget->font());
  widget->setFixedSize(units.ToPixelsX(m_template.cx), units.ToPixelsY(m_template.cy));
  if ((m_template.style & WS_SYSMENU) != 0) widget->SetWindowMenu(&m_windowMenu);

  QButtonGroup* radioGroup = nullptr;
  QWidget* previousTabStop = nullptr;
  for (const DialogControl& control : m_template.controls) {
    if (radioGroup == nullptr || (control.style & WS_GROUP) != 0) radioGroup = new QButtonGroup(widget);
    QWidget* controlWidget = CreateControlWidget(control, units, *widget, *radioGroup);
    widget->WatchKeys(*controlWidget);
    if (control.kind == ControlKind::DefPushButton) widget->SetDefaultButton(static_cast<QPushButton*>(controlWidget));
    // Every control that can take the focus keeps its template place in the
    // chain; Tab stops only at those that are tab stops.
    if (controlWidget->focusPolicy() != Qt::NoFocus) {
      if (previousTabStop != nullptr) QWidget::setTabOrder(previousTabStop, controlWidget);
      previousTabStop = controlWidget;
    }
    if (control.id == IDC_STATIC) continue;
    ConnectNotifications(*widget, *controlWidget, control.id);
    std::unique_ptr<CWnd> item = MakeDialogItem(control.kind);
    CNativeWindow::Attach(*item, controlWidget);
    m_items[control.id] = std::move(item);
  }
  for (QButtonGroup* group : widget->findChildren<QButtonGroup*>()) TabToTheCheckedButton(*group);
  // Group boxes are frames drawn behind the controls they surround.
  for (QGroupBox* group : widget->findChildren<QGroupBox*>()) group->lower();

  if (AfxCallWndProc(*this, WM_INITDIALOG, 0, 0) != FALSE) FocusFirstTabStop();
  if ((m_template.style & WS_VISIBLE) != 0 && !widget->VisibilityChosen()) widget->show();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CDialog* pParent) {
  const CWnd* item = pParent->GetDlgItem(static_cast<int>(nID));
  if (item == nullptr) return FALSE;
  CNativeWindow::Attach(*this, CNativeWindow::Of(*item));
  return TRUE;
}
