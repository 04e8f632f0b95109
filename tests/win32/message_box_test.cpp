// Message boxes on the real Windows dialog, and the tests' stand-in.
#include "framework/message_box.h"
#include "framework/testing/message_box_recorder.h"
#include "framework/win_app.h"
#include "tests/win32/message_box_probe.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBoxTest, ShowsTheTextUnderTheApplicationsNameWithTheIconAsked) {
  const CWinApp app;
  struct Case {
    UINT type;
    bool hasIcon;
  };
  // MB_OK is zero and so asks for no icon, which makes it the counter-case to the stop sign.
  for (const Case c : {Case{MB_ICONSTOP, true}, Case{MB_OK, false}}) {
    // The watcher has to run before the box opens: AfxMessageBox returns only once the box is
    // answered, so this thread could not press OK itself.
    auto answer = AnswerNextMessageBox();
    EXPECT_EQ(AfxMessageBox("The port COM1 initiation failure!", c.type), IDOK);
    const std::optional<ShownMessageBox> shown = answer.get();
    ASSERT_TRUE(shown) << "no message box appeared";
    EXPECT_EQ(shown->caption, "framework_tests");
    EXPECT_EQ(shown->text, "The port COM1 initiation failure!");
    EXPECT_EQ(shown->hasIcon, c.hasIcon) << "type " << c.type;
  }
}

TEST(MessageBoxTest, ARecorderAnswersInsteadOfTheUser) {
  // No watcher is started here, so a real box would stay open and hold up the test.
  CMessageBoxRecorder recorder;
  EXPECT_EQ(AfxMessageBox("Synchronization failed.", MB_ICONEXCLAMATION), IDOK);
  EXPECT_EQ(recorder.Boxes(), (std::vector<CMessageBoxRecorder::Box>{{"Synchronization failed.", MB_ICONEXCLAMATION}}));
}

}  // namespace
