// The toolkit's combo box as a dialog's drop-down box: it tells the dialog
// when its list is about to open, so that the dialog can fill the list afresh
// (CBN_DROPDOWN).
#pragma once

#include <QComboBox>

#include <functional>
#include <utility>

class CDropDownBox final : public QComboBox {
 public:
  using QComboBox::QComboBox;

  void SetDropDownHandler(std::function<void()> handler) { m_onDropDown = std::move(handler); }

  void showPopup() override;

 private:
  std::function<void()> m_onDropDown;
};
