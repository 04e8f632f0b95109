/*
 * Installs a hook that appends each box to a list; the hook captures `this`, so the destructor
 * must clear it.
 */
#include "framework/testing/message_box_recorder.h"

#include "framework/message_box.h"

CMessageBoxRecorder::CMessageBoxRecorder() {
  SetMessageBoxHook([this](const std::string& text, UINT type) {
    m_boxes.push_back({text, type});
    return IDOK;
  });
}

CMessageBoxRecorder::~CMessageBoxRecorder() { SetMessageBoxHook(nullptr); }

std::vector<std::string> CMessageBoxRecorder::Texts() const {
  std::vector<std::string> texts;
  for (const Box& box : m_boxes) texts.push_back(box.text);
  return texts;
}
