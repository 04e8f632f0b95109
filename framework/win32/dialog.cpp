// Building a dialog's real window from its template, and handing Windows'
// messages to it.
#include "framework/dialog.h"

#include "framework/call_wnd_proc.h"
#include "framework/combo_box.h"
#include "framework/plot.h"
#include "framework/win32/combo_tips.h"
#include "framework/win32/dialog_template.h"
#include "framework/win32/native_window.h"
#include "framework/win32/plot_drawing.h"
#include "framework/win32/resource_images.h"
#include "framework/win32/window_calls.h"

#include <map>
#include <stdexcept>
#include <utility>

namespace {

// Windows' messages that the framework's own headers do not name.
constexpr UINT kWmDrawItem = 0x002B;
constexpr UINT kWmHelp = 0x0053;
constexpr UINT kWmInitMenu = 0x0116;
// Posted to itself after a drop-down list closes (WM_APP: the program's own
// messages are in the WM_USER range).
constexpr UINT kWmClosedListsHandled = 0x8000;

// What the dialog does with the messages Windows sends its window: most go
// to the dialog's WindowProc as they are; the help key's WM_HELP comes as the
// help command, the pictures are drawn here, and the program's window-menu
// items are put into the real system menu whenever it opens.
class CDialogMessages final : public win32::CWindowMessages {
 public:
  CDialogMessages(CDialog& dialog, const DialogTemplate& dialogTemplate, std::vector<CWnd*> items)
      : m_dialog(dialog), m_template(dialogTemplate), m_items(std::move(items)) {}

  std::intptr_t Initialise(win32::Handle window) override {
    m_window = window;
    CNativeWindow::Attach(m_dialog, window);
    const std::vector<win32::Handle> controls = win32::ControlsInOrder(window);
    if (controls.size() != m_template.controls.size()) throw std::logic_error("the dialog lacks controls of its template");
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const DialogControl& control = m_template.controls[i];
      if (control.kind == ControlKind::Picture) m_pictures[controls[i]] = BitmapAsIcon(control.image);
      if (auto* plot = dynamic_cast<CPlot*>(m_items[i])) m_plots[controls[i]] = plot;
      if (m_items[i] != nullptr) CNativeWindow::Attach(*m_items[i], controls[i]);
    }
    const LRESULT focusFirst = AfxCallWndProc(m_dialog, WM_INITDIALOG, 0, 0);
    ShowWindowMenu();
    return focusFirst;
  }

  std::intptr_t Receive(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
    switch (message) {
      case kWmHelp:
        return AfxCallWndProc(m_dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ID_HELP), BN_CLICKED), 0);
      case kWmDrawItem:
        if (const auto picture = m_pictures.find(win32::DrawnControl(lParam)); picture != m_pictures.end()) {
          win32::DrawPictureItem(lParam, picture->second);
          return TRUE;
        }
        if (const auto plot = m_plots.find(win32::DrawnControl(lParam)); plot != m_plots.end()) {
          win32::DrawPlotItem(lParam, plot->second->GetPlot());
          return TRUE;
        }
        break;
      case kWmInitMenu:
        ShowWindowMenu();
        break;
      case WM_QUERYDRAGICON:
        return win32::WindowIcon(m_window);
      case WM_COMMAND:
        if (auto* box = dynamic_cast<CComboBox*>(m_dialog.GetDlgItem(LOWORD(wParam)))) {
          if (HIWORD(wParam) == CBN_SELCHANGE) AfxShowChosenItemTip(*box);
          if (HIWORD(wParam) == CBN_CLOSEUP) {
            AfxNoteListClosed(*box);
            win32::PostTo(m_window, kWmClosedListsHandled, 0, 0);
          }
        }
        break;
      case kWmClosedListsHandled:
        AfxForgetClosedLists();
        return 0;
      default:
        break;
    }
    return AfxCallWndProc(m_dialog, message, wParam, lParam);
  }

 private:
  void ShowWindowMenu() {
    std::vector<win32::MenuLine> lines;
    if (const CMenu* menu = m_dialog.GetSystemMenu(FALSE)) {
      for (int pos = 0; pos < menu->GetMenuItemCount(); ++pos) {
        lines.push_back({menu->GetMenuItemID(pos), menu->IsSeparator(pos) ? std::string() : menu->GetMenuString(pos)});
      }
    }
    m_shownMenuLines = win32::ShowInSystemMenu(m_window, lines, m_shownMenuLines);
  }

  CDialog& m_dialog;
  const DialogTemplate& m_template;
  // The program's object of each control, in template order; nullptr for
  // controls it does not address.
  std::vector<CWnd*> m_items;
  win32::Handle m_window = nullptr;
  std::map<win32::Handle, void*> m_pictures;
  std::map<win32::Handle, const CPlot*> m_plots;
  std::size_t m_shownMenuLines = 0;
};

}  // namespace

CDialog::CDialog() = default;

CDialog::~CDialog() {
  if (void* window = CNativeWindow::Of(*this)) win32::DestroyDialogWindow(window);
}

BOOL CDialog::CreateIndirect(const DialogTemplate& dialogTemplate) {
  if (GetSafeHwnd() != nullptr) throw std::logic_error("the dialog was created already");
  m_template = dialogTemplate;
  std::vector<CWnd*> items;
  for (const DialogControl& control : m_template.controls) {
    if (control.id == IDC_STATIC) {
      items.push_back(nullptr);
      continue;
    }
    std::unique_ptr<CWnd>& item = m_items[control.id];
    item = MakeDialogItem(control.kind);
    items.push_back(item.get());
  }
  auto messages = std::make_unique<CDialogMessages>(*this, m_template, std::move(items));
  if (win32::CreateDialogWindow(BuildDialogTemplate(m_template), messages.get()) == nullptr) {
    throw std::runtime_error("Windows refused to make the dialog " + std::to_string(m_template.id));
  }
  CNativeWindow& native = CNativeWindow::Required(*this);
  native.messages = std::move(messages);
  if ((m_template.style & WS_VISIBLE) != 0 && !native.visibilityChosen) ShowWindow(SW_SHOWNORMAL);
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CDialog* pParent) {
  const CWnd* item = pParent->GetDlgItem(static_cast<int>(nID));
  if (item == nullptr) return FALSE;
  CNativeWindow::Attach(*this, CNativeWindow::Of(*item));
  return TRUE;
}
