// A small dialog with one control of each kind, for the framework's tests. It
// remembers every message its WindowProc is given, and on which thread.
#pragma once

#include "framework/combo_box.h"
#include "framework/dialog.h"

#include <QWidget>

#include <string>
#include <thread>
#include <vector>

namespace test_dialog {

constexpr int kDefault = 10;
constexpr int kOther = 11;
constexpr int kNumber = 20;
constexpr int kText = 21;
constexpr int kLines = 22;
constexpr int kList = 30;
constexpr int kSorted = 31;
constexpr int kRadioFirst = 40;
constexpr int kCheck = 50;

DialogTemplate Template();

}  // namespace test_dialog

class CTestDialog : public CDialog {
 public:
  struct Message {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::thread::id thread;
  };

  // Built from test_dialog::Template(), hidden.
  CTestDialog();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The messages seen so far, in the order handled; those that are `message`.
  const std::vector<Message>& Messages() const { return m_messages; }
  std::vector<Message> Seen(UINT message) const;
  // The commands seen so far, as their ids.
  std::vector<int> Commands() const;

  QWidget& Widget() const;
  QWidget& Item(int id) const;

  int m_nNumber = 10;
  std::string m_sText;
  std::string m_sLines;
  int m_nChoice = 0;
  int m_nCheck = 0;
  CComboBox m_list;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  std::vector<Message> m_messages;
};
