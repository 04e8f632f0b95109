// Template 102 built by the framework: every control of the main window at
// its place, of its kind, in its tab order.
#include "framework/button.h"
#include "framework/combo_box.h"
#include "framework/dialog.h"
#include "framework/qt/dialog_units.h"
#include "framework/qt/native_window.h"
#include "framework/qt/testing/test_application.h"
#include "res/main_dialog.h"
#include "res/resource_ids.h"
#include "res/zentrik_resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class MainDialogTemplateTest : public ::testing::Test {
 protected:
  // The order matters: Qt needs its application object before any widget, and Create finds the
  // template by its id in the resources set just before.
  MainDialogTemplateTest() {
    TestApplication();
    AfxSetResourceHandle(&ZentrikResources());
    dialog.Create(IDD_ZENTRIK_DIALOG);
  }
  // The handle is reset so that it does not stay set for the tests that follow.
  ~MainDialogTemplateTest() override { AfxSetResourceHandle(nullptr); }

  QWidget& Window() { return CNativeWindow::Required(dialog); }
  QRect PlaceOf(const DialogControl& control) {
    // Template coordinates are in dialog units, which depend on the font, so they are converted
    // with the window's own font.
    return CDialogUnits(Window().font()).ToPixels(control.x, control.y, control.cx, control.cy);
  }

  // A control without an id is found by its text (the picture by its image).
  QWidget* StaticControl(const DialogControl& control) {
    // The place is compared first, then the kind and content, so a label with the right text at
    // the wrong place does not count. Only direct children are searched, because their geometry is
    // relative to the window, as the template's is. The result is null when nothing fits, which
    // the caller reports as a failure.
    for (QWidget* child : Window().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->geometry() != PlaceOf(control)) continue;
      const auto* label = dynamic_cast<QLabel*>(child);
      const auto* group = dynamic_cast<QGroupBox*>(child);
      if (control.kind == ControlKind::Picture && label != nullptr && !label->pixmap().isNull()) return child;
      if (control.kind == ControlKind::Label && label != nullptr && label->text().toStdString() == control.text) {
        return child;
      }
      if (control.kind == ControlKind::GroupBox && group != nullptr && group->title().toStdString() == control.text) {
        return child;
      }
    }
    return nullptr;
  }

  CDialog dialog;
};

TEST_F(MainDialogTemplateTest, TheWindowHasTheTemplatesSizeAndCaption) {
  const CDialogUnits units(Window().font());
  // Each axis is converted separately, as horizontal and vertical dialog units differ in size.
  EXPECT_EQ(Window().size(), QSize(units.ToPixelsX(440), units.ToPixelsY(300)));
  EXPECT_EQ(Window().minimumSize(), Window().maximumSize()) << "a fixed frame";
  EXPECT_EQ(dialog.GetWindowText(), "Zentrik");
  EXPECT_TRUE(Window().isVisible());
  EXPECT_NE(dialog.GetSystemMenu(FALSE), nullptr);
}

TEST_F(MainDialogTemplateTest, EveryControlIsBuiltAtItsPlaceAsItsKind) {
  for (const DialogControl& control : MainDialogTemplate().controls) {
    SCOPED_TRACE(control.text + " " + std::to_string(control.id));
    // These controls have no id of their own to look up, so they are searched for by place and
    // content instead.
    if (control.id == IDC_STATIC) {
      EXPECT_NE(StaticControl(control), nullptr);
      continue;
    }
    // Asserted, because the next line dereferences the result.
    ASSERT_NE(dialog.GetDlgItem(control.id), nullptr);
    QWidget& widget = CNativeWindow::Required(*dialog.GetDlgItem(control.id));
    const QRect place = PlaceOf(control);
    // The template's height for a drop-down box includes its opened list, so only the position and
    // width can be compared with the widget.
    if (control.kind == ControlKind::DropDown) {
      EXPECT_EQ(widget.pos(), place.topLeft());
      EXPECT_EQ(widget.width(), place.width());
      const auto& box = dynamic_cast<QComboBox&>(widget);
      EXPECT_TRUE(box.isEditable());
    } else {
      EXPECT_EQ(widget.geometry(), place);
    }
    switch (control.kind) {
      case ControlKind::DefPushButton:
      case ControlKind::PushButton:
        // Serves both kinds of button: the default flag must be set for the one and clear for the
        // other.
        EXPECT_EQ(dynamic_cast<QPushButton&>(widget).isDefault(), control.kind == ControlKind::DefPushButton);
        EXPECT_EQ(dynamic_cast<QPushButton&>(widget).text().toStdString(), control.text);
        break;
      case ControlKind::Edit:
        if ((control.style & ES_MULTILINE) != 0) {
          const auto& edit = dynamic_cast<QPlainTextEdit&>(widget);
          EXPECT_EQ(edit.lineWrapMode(), QPlainTextEdit::NoWrap);
          // Compares two conditions, so the test fails both when a wanted horizontal bar is
          // missing and when an unwanted one is always shown. The vertical bar is expected
          // whatever the style says.
          EXPECT_EQ(edit.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, (control.style & WS_HSCROLL) != 0);
          EXPECT_EQ(edit.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
          EXPECT_FALSE(edit.isReadOnly());
        } else {
          EXPECT_EQ(dynamic_cast<QLineEdit&>(widget).isReadOnly(), (control.style & ES_READONLY) != 0);
        }
        break;
      case ControlKind::RadioButton:
        EXPECT_EQ(dynamic_cast<QRadioButton&>(widget).text().toStdString(), control.text);
        // The group is one tab stop, on its checked button (none is
        // checked yet: the first).
        EXPECT_EQ(widget.focusPolicy(), control.id == IDC_ZDA_PLAIN ? Qt::StrongFocus : Qt::ClickFocus);
        break;
      case ControlKind::CheckBox:
        EXPECT_EQ(dynamic_cast<QCheckBox&>(widget).text().toStdString(), control.text);
        break;
      default:
        break;
    }
  }
}

TEST_F(MainDialogTemplateTest, ExactlyTheTwoCommandBoxesSortThemselves) {
  for (const int id : {IDC_PORT, IDC_BAUD, IDC_PARITY, IDC_DATA, IDC_STOP, IDC_BUFF_SIZE, IDC_TIME_CMD}) {
    auto* box = static_cast<CComboBox*>(dialog.GetDlgItem(id));
    // Added in reverse order: a sorting box shows "a" first, any other box "b". This relies on the
    // boxes being empty after creation.
    box->AddString("b");
    box->AddString("a");
    const auto& shown = dynamic_cast<QComboBox&>(CNativeWindow::Required(*box));
    // The equality demands sorting from the two named ids and its absence from the rest, so a box
    // that sorts wrongly fails as well.
    EXPECT_EQ(shown.itemText(0) == "a", id == IDC_STOP || id == IDC_TIME_CMD) << id;
  }
}

TEST_F(MainDialogTemplateTest, TabOrderIsTemplateOrderAndTheFirstTabStopHasTheFocus) {
  std::vector<QWidget*> tabStops;
  for (const DialogControl& control : MainDialogTemplate().controls) {
    // Collected in template order. The lookup is dereferenced at once, so a control with
    // WS_TABSTOP needs an id of its own.
    if ((control.style & WS_TABSTOP) != 0) tabStops.push_back(&CNativeWindow::Required(*dialog.GetDlgItem(control.id)));
  }
  ASSERT_EQ(Window().focusWidget(), tabStops.front());
  std::vector<QWidget*> chain{tabStops.front()};
  // Qt's focus chain is a ring that also holds widgets which are not tab stops, such as labels.
  // The walk therefore ends on returning to its start and keeps only the collected widgets, in the
  // order in which it meets them.
  for (QWidget* next = tabStops.front()->nextInFocusChain(); next != tabStops.front(); next = next->nextInFocusChain()) {
    if (std::ranges::find(tabStops, next) != tabStops.end()) chain.push_back(next);
  }
  EXPECT_EQ(chain, tabStops);
}

TEST_F(MainDialogTemplateTest, TheRadioButtonsFormOneGroupOfThree) {
  const std::vector<CButton*> group = dialog.GetRadioGroup(IDC_ZDA_PLAIN);
  // Asserted before group[2] is read. With three members, a match at the last index also shows
  // where the group ends.
  ASSERT_EQ(group.size(), 3U);
  EXPECT_EQ(static_cast<CWnd*>(group[2]), dialog.GetDlgItem(IDC_ZDA_PC_ZONE));
}

}  // namespace
