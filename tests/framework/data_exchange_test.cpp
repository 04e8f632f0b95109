/*
 * Checks the exchange between a dialog's fields and its controls in both directions:
 * UpdateData(FALSE) writes the fields into the controls and UpdateData(TRUE) reads them back. The
 * tests share a fixture that holds a fresh dialog and a recorder for the message boxes a failed
 * exchange shows. Many of them change the field between writing and reading, so that a value found
 * afterwards must have come from the control. Failures are judged by the return value, the
 * message, the focus and the fields left untouched.
 */
#include "framework/data_exchange.h"

#include "framework/qt/native_window.h"
#include "framework/testing/message_box_recorder.h"
#include "tests/framework/test_dialog.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace test_dialog;

class DataExchangeTest : public ::testing::Test {
 protected:
  QLineEdit& NumberEdit() { return dynamic_cast<QLineEdit&>(dialog.Item(kNumber)); }
  QWidget* Focused() { return dialog.Widget().focusWidget(); }

  // Declared before the dialog, so it is constructed first and destroyed last.
  CMessageBoxRecorder boxes;
  CTestDialog dialog;
};

struct IntegerCase {
  std::string typed;
  std::optional<int> read;  // nullopt: "Please enter an integer."
};

TEST_F(DataExchangeTest, ReadsAnIntegerTheWayAFormattedScanDoes) {
  // Blanks and tabs before the number and text after it are ignored, but a sign must touch its
  // digits. In the last two cases 62 blanks and the 7 make exactly 63 characters, while after 63
  // blanks the 7 is the 64th and is cut off, which leaves no number.
  const IntegerCase cases[] = {
      {"15", 15},
      {" 15 ", 15},
      {"15abc", 15},
      {"\t+15", 15},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"- 5", std::nullopt},
      {std::string(62, ' ') + "7", 7},
      {std::string(63, ' ') + "7", std::nullopt},  // only 63 characters are read
  };
  for (const IntegerCase& each : cases) {
    SCOPED_TRACE("typed \"" + each.typed + "\"");
    // No case expects 99, so a successful read must have replaced it.
    dialog.m_nNumber = 99;
    NumberEdit().setText(QString::fromLatin1(each.typed));
    boxes.Clear();
    const BOOL ok = dialog.UpdateData(TRUE);
    if (each.read) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(dialog.m_nNumber, *each.read);
      EXPECT_TRUE(boxes.Boxes().empty());
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter an integer."});
    }
  }
}

TEST_F(DataExchangeTest, NoIntegerFailsWithAPlainMessageAndStops) {
  // This field is exchanged after the number. Its control does not hold "kept", so the text
  // survives only if the exchange stops at the number.
  dialog.m_sLines = "kept";
  NumberEdit().setText("abc");
  EXPECT_FALSE(dialog.UpdateData(TRUE));
  EXPECT_EQ(boxes.Boxes(), (std::vector<CMessageBoxRecorder::Box>{{"Please enter an integer.", MB_OK}}));
  EXPECT_EQ(Focused(), &NumberEdit());
  EXPECT_EQ(NumberEdit().selectedText(), "abc");
  EXPECT_EQ(dialog.m_sLines, "kept") << "the items after the failing one are not exchanged";
}

TEST_F(DataExchangeTest, OutOfRangeFailsWithTheRangeMessageAndKeepsTheValue) {
  // The values lie just below the range, just above it, and below zero with leading zeros.
  for (const char* typed : {"0", "1441", "-0015"}) {
    SCOPED_TRACE(typed);
    boxes.Clear();
    dialog.m_sLines = "kept";
    NumberEdit().setText(typed);
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    EXPECT_EQ(boxes.Boxes(), (std::vector<CMessageBoxRecorder::Box>{
                                 {"Please enter an integer between 1 and 1440.", MB_ICONEXCLAMATION}}));
    // The number is stored before its range is checked, so the field holds the refused value:
    // "-0015" leaves -15 in it, while the edit still shows the text as typed.
    EXPECT_EQ(dialog.m_nNumber, std::stoi(typed));
    EXPECT_EQ(Focused(), &NumberEdit());
    EXPECT_EQ(NumberEdit().selectedText(), typed);
    EXPECT_EQ(dialog.m_sLines, "kept");
  }
}

TEST_F(DataExchangeTest, TheLimitsThemselvesAreAccepted) {
  for (const char* typed : {"1", "1440"}) {
    NumberEdit().setText(typed);
    EXPECT_TRUE(dialog.UpdateData(TRUE)) << typed;
  }
  EXPECT_TRUE(boxes.Boxes().empty());
}

// The range is checked only when reading from the controls; writing 5000, far above the limit of
// 1440, succeeds.
TEST_F(DataExchangeTest, WritingShowsAnOutOfRangeValueWithoutComplaint) {
  dialog.m_nNumber = 5000;
  EXPECT_TRUE(dialog.UpdateData(FALSE));
  EXPECT_EQ(NumberEdit().text(), "5000");
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DataExchangeTest, TextsMakeTheRoundTripByteForByte) {
  // The texts cover line ends in each form, alone and mixed, and bytes that are not valid UTF-8,
  // which a conversion through UTF-8 would not preserve.
  const std::string texts[] = {
      "",
      "$GPRMC,123519,A*6A\r\n$GPGGA,1*00\r\n",
      "no line end at the end",
      "lone\rCR and lone\nLF and\r\n\r\nempty line",
      "bytes \xA0\xE9\xFF stay",
      "  leading and trailing blanks  ",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    dialog.m_sLines = text;
    dialog.m_sText = text;
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    dialog.m_sLines.clear();
    dialog.m_sText.clear();
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_sLines, text);
    // Only the multi-line edit has to keep line ends, so the single-line one is compared just for
    // texts without them.
    if (text.find_first_of("\r\n") == std::string::npos) {
      EXPECT_EQ(dialog.m_sText, text);
    }
  }
}

TEST_F(DataExchangeTest, AMultiLineEditShowsCrLfAsLineBreaks) {
  dialog.m_sLines = "$GPRMC\r\n$GPZDA\r\n";
  dialog.UpdateData(FALSE);
  const auto& edit = dynamic_cast<QPlainTextEdit&>(dialog.Item(kLines));
  // Two line ends make three blocks, the last one empty. A CR kept as a character would show up in
  // the text of block 1.
  EXPECT_EQ(edit.document()->blockCount(), 3);
  EXPECT_EQ(edit.document()->findBlockByNumber(1).text(), "$GPZDA");
}

TEST_F(DataExchangeTest, TextStopsAtItsFirstNul) {
  // The length is given because a plain literal would already end at the NUL: 6 characters, the
  // NUL and 5 more make 12.
  dialog.m_sLines = std::string("before\0after", 12);
  dialog.UpdateData(FALSE);
  dialog.UpdateData(TRUE);
  EXPECT_EQ(dialog.m_sLines, "before");
}

TEST_F(DataExchangeTest, RadioGroupChecksThePositionOfTheValue) {
  const auto checked = [&] {
    std::vector<bool> states;
    for (int id = kRadioFirst; id < kRadioFirst + 3; ++id) {
      states.push_back(dynamic_cast<QRadioButton&>(dialog.Item(id)).isChecked());
    }
    return states;
  };
  dialog.m_nChoice = 1;
  dialog.UpdateData(FALSE);
  EXPECT_EQ(checked(), (std::vector<bool>{false, true, false}));
  // A value other than the checked position, so the read has to bring back 1.
  dialog.m_nChoice = 2;
  dialog.UpdateData(TRUE);
  EXPECT_EQ(dialog.m_nChoice, 1);

  // The group has the positions 0 to 2, so 3 checks no button, and reading a group with none
  // checked gives -1.
  dialog.m_nChoice = 3;
  dialog.UpdateData(FALSE);
  EXPECT_EQ(checked(), (std::vector<bool>{false, false, false})) << "no button for 3";
  dialog.UpdateData(TRUE);
  EXPECT_EQ(dialog.m_nChoice, -1);
}

TEST_F(DataExchangeTest, ClickingARadioButtonUnchecksTheOthersOfItsGroup) {
  dialog.m_nChoice = 0;
  dialog.UpdateData(FALSE);
  dynamic_cast<QRadioButton&>(dialog.Item(kRadioFirst + 2)).click();
  dialog.UpdateData(TRUE);
  EXPECT_EQ(dialog.m_nChoice, 2);
}

TEST_F(DataExchangeTest, CheckBoxTakesZeroForAValueOutsideItsStates) {
  dialog.m_nCheck = 1;
  dialog.UpdateData(FALSE);
  dialog.m_nCheck = 0;
  dialog.UpdateData(TRUE);
  EXPECT_EQ(dialog.m_nCheck, 1);

  dialog.m_nCheck = 7;
  dialog.UpdateData(FALSE);
  // Writing also corrects the field: the 7 becomes 0 at once, before anything is read back.
  EXPECT_EQ(dialog.m_nCheck, 0);
  dialog.m_nCheck = 1;
  dialog.UpdateData(TRUE);
  EXPECT_EQ(dialog.m_nCheck, 0);
}

TEST_F(DataExchangeTest, TheInitialisationsExchangeAttachesTheControlObject) {
  // The test itself has not called UpdateData, so both the attached list and the "10" in the edit
  // come from the dialog's creation.
  ASSERT_NE(dialog.m_list.GetSafeHwnd(), nullptr);
  dialog.m_list.AddString("x");
  EXPECT_EQ(static_cast<CComboBox*>(dialog.GetDlgItem(kList))->GetCount(), 1);
  EXPECT_EQ(NumberEdit().text(), "10") << "and wrote the fields into the controls";
}

}  // namespace
