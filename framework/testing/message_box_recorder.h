// Answers message boxes with OK while it lives, and keeps what they said.
#pragma once

#include "framework/win_types.h"

#include <string>
#include <vector>

class CMessageBoxRecorder {
 public:
  struct Box {
    std::string text;
    UINT type = MB_OK;

    UINT Icon() const { return type & MB_ICONMASK; }
    bool operator==(const Box&) const = default;
  };

  CMessageBoxRecorder();
  ~CMessageBoxRecorder();
  CMessageBoxRecorder(const CMessageBoxRecorder&) = delete;
  CMessageBoxRecorder& operator=(const CMessageBoxRecorder&) = delete;

  const std::vector<Box>& Boxes() const { return m_boxes; }
  // The texts alone, in the order shown.
  std::vector<std::string> Texts() const;
  void Clear() { m_boxes.clear(); }

 private:
  std::vector<Box> m_boxes;
};
