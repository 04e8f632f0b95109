// The toolkit's combo box as a dialog's drop-down box: it tells the dialog
// when its list is about to open, so that the dialog can fill the list afresh
// (CBN_DROPDOWN), and it knows whether a choice is being made in its list.
#pragma once

#include <QComboBox>

#include <functional>
#include <utility>

class CDropDownBox final : public QComboBox {
 public:
  using QComboBox::QComboBox;

  void SetDropDownHandler(std::function<void()> handler) { m_onDropDown = std::move(handler); }

  void showPopup() override;
  void hidePopup() override;

  // The list is open, or has just closed with the choice the toolkit is
  // about to report.
  bool IsDropped() const;

  // The closed box shows, when the mouse rests on it, the tip of its chosen
  // item, as on Windows; a box whose items have no tips keeps its own.
  void ShowChosenItemTip();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::function<void()> m_onDropDown;
  bool m_bClosing = false;
};
