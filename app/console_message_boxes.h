// Message boxes of a command run in a console: there is no one to answer a
// box, so while one of these lives each box's text goes to the error stream
// as a line and is answered OK at once.
#pragma once

#include "framework/message_box.h"

#include <ostream>

class CConsoleMessageBoxes {
 public:
  explicit CConsoleMessageBoxes(std::ostream& err) {
    SetMessageBoxHook([this, &err](const std::string& text, UINT) {
      err << text << "\n";
      m_bShown = true;
      return IDOK;
    });
  }
  ~CConsoleMessageBoxes() { SetMessageBoxHook(nullptr); }
  CConsoleMessageBoxes(const CConsoleMessageBoxes&) = delete;
  CConsoleMessageBoxes& operator=(const CConsoleMessageBoxes&) = delete;

  // Whether a box was shown since this began.
  bool Shown() const { return m_bShown; }

 private:
  bool m_bShown = false;
};
