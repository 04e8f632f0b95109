// The about box, from its button and from the window menu, and the window
// menu's other commands.
#include "res/resource_ids.h"
#include "tests/ui/zentrik_window_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const CMessageBoxRecorder::Box kAboutBox{"Meridane\nVersion 1.05.00", MB_OK | MB_ICONINFORMATION};

using WindowAboutTest = ZentrikWindowTest;

// The recorder is cleared between the three ways in, so each comparison also proves that exactly
// one box was shown.
TEST_F(WindowAboutTest, TheAboutButtonAndTheWindowMenuShowTheSameBox) {
  Start();
  Click(IDC_ABOUT);
  EXPECT_EQ(m_boxes.Boxes(), std::vector<CMessageBoxRecorder::Box>{kAboutBox});

  m_boxes.Clear();
  Dialog().SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX);
  EXPECT_EQ(m_boxes.Boxes(), std::vector<CMessageBoxRecorder::Box>{kAboutBox});

  m_boxes.Clear();
  // Sets low bits of the command as Windows may do in WM_SYSCOMMAND; a handler comparing the whole
  // wParam would miss it.
  Dialog().SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX | 0x3);
  EXPECT_EQ(m_boxes.Boxes(), std::vector<CMessageBoxRecorder::Box>{kAboutBox}) << "the low four bits are the system's";
}

// SC_CLOSE must pass through the handler that picks out the about command and still hide the
// window, with no box shown.
TEST_F(WindowAboutTest, TheWindowMenusOtherCommandsKeepTheirEffect) {
  Start();
  Dialog().SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  EXPECT_FALSE(Visible());
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

}  // namespace
