// Messages posted from other threads, timers, and the end of the loop.
#include "framework/message_box.h"
#include "framework/wnd.h"
#include "tests/framework/test_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr UINT kFirstPosted = WM_USER + 1;
constexpr UINT kLastPosted = WM_USER + 4;

std::vector<CTestDialog::Message> Posted(const CTestDialog& dialog) {
  std::vector<CTestDialog::Message> posted;
  for (const auto& each : dialog.Messages()) {
    if (each.message >= kFirstPosted && each.message <= kLastPosted) posted.push_back(each);
  }
  return posted;
}

TEST(MessageQueueTest, MessagesPostedFromAnotherThreadArriveInOrderOnTheUiThread) {
  CTestDialog dialog;
  constexpr WPARAM kCount = 400;
  std::thread reader([&dialog] {
    for (WPARAM i = 0; i < kCount; ++i) {
      PostMessage(&dialog, kFirstPosted + static_cast<UINT>(i % 4), i, -static_cast<LPARAM>(i));
    }
  });
  reader.join();
  EXPECT_TRUE(Posted(dialog).empty()) << "nothing is handled before the UI thread's loop turns";
  ASSERT_TRUE(QTest::qWaitFor([&] { return Posted(dialog).size() == kCount; }));

  const std::vector<CTestDialog::Message> posted = Posted(dialog);
  for (WPARAM i = 0; i < kCount; ++i) {
    EXPECT_EQ(posted[i].wParam, i);
    EXPECT_EQ(posted[i].message, kFirstPosted + i % 4);
    EXPECT_EQ(posted[i].lParam, -static_cast<LPARAM>(i));
    EXPECT_EQ(posted[i].thread, std::this_thread::get_id());
  }
}

TEST(MessageQueueTest, QuitEndsTheLoopWithItsCodeAfterTheMessagesPostedBefore) {
  CTestDialog dialog;
  dialog.PostMessage(kFirstPosted);
  dialog.PostMessage(WM_QUIT, 3);
  EXPECT_EQ(QCoreApplication::exec(), 3);
  EXPECT_EQ(dialog.Seen(kFirstPosted).size(), 1U);
}

TEST(MessageQueueTest, ATimerTicksWithItsIdUntilKilled) {
  CTestDialog dialog;
  EXPECT_EQ(dialog.SetTimer(7, 1), 7U);
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Seen(WM_TIMER).size() >= 2; }));
  EXPECT_EQ(dialog.Seen(WM_TIMER)[0].wParam, 7U);
  EXPECT_TRUE(dialog.KillTimer(7));
  EXPECT_FALSE(dialog.KillTimer(7));
  const std::size_t ticks = dialog.Seen(WM_TIMER).size();
  QTest::qWait(20);
  EXPECT_EQ(dialog.Seen(WM_TIMER).size(), ticks);
}

// A dialog whose first tick opens a real message box, as a failed automatic
// synchronisation does; it counts what it handles while the box is open.
class CBoxOnFirstTickDialog : public CTestDialog {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (m_bBoxOpen && message == WM_TIMER) ++m_nTicksUnderBox;
    if (m_bBoxOpen && message == kFirstPosted) ++m_nPostedUnderBox;
    const LRESULT result = CTestDialog::WindowProc(message, wParam, lParam);
    if (message == WM_TIMER && !m_bBoxShown) {
      m_bBoxShown = m_bBoxOpen = true;
      AfxMessageBox("The port COM1 initiation failure!", MB_ICONSTOP);
      m_bBoxOpen = false;
    }
    return result;
  }

  bool m_bBoxShown = false;
  bool m_bBoxOpen = false;
  int m_nTicksUnderBox = 0;
  int m_nPostedUnderBox = 0;
};

TEST(MessageQueueTest, TicksAndPostedMessagesKeepComingWhileATicksMessageBoxIsOpen) {
  CBoxOnFirstTickDialog dialog;
  // Stands for the user: closes the box once three more ticks and a posted
  // message have been handled under it, or after five seconds in any case.
  QTimer user;
  QElapsedTimer waited;
  waited.start();
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (!dialog.m_bBoxOpen) return;
    std::thread([&dialog] { PostMessage(&dialog, kFirstPosted, 0, 0); }).join();
    QWidget* box = QApplication::activeModalWidget();
    if (box != nullptr && ((dialog.m_nTicksUnderBox >= 3 && dialog.m_nPostedUnderBox >= 1) || waited.elapsed() > 5000)) {
      box->close();
    }
  });
  user.start(20);
  dialog.SetTimer(1, 10);
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.m_bBoxShown && !dialog.m_bBoxOpen; }, 10000));
  dialog.KillTimer(1);
  EXPECT_GE(dialog.m_nTicksUnderBox, 3) << "ticks stopped behind the box";
  EXPECT_GE(dialog.m_nPostedUnderBox, 1);
}

// Counts what its WindowProc is given in a place that outlives it.
class CCountingDialog : public CTestDialog {
 public:
  explicit CCountingDialog(int& handled) : m_handled(handled) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    ++m_handled;
    return CTestDialog::WindowProc(message, wParam, lParam);
  }

 private:
  int& m_handled;
};

TEST(MessageQueueTest, MessagesForADeletedDialogAreDropped) {
  int handledAfterDeletion = 0;
  auto doomed = std::make_unique<CCountingDialog>(handledAfterDeletion);
  doomed->PostMessage(kFirstPosted);
  std::thread([&doomed] { PostMessage(doomed.get(), kFirstPosted + 1, 0, 0); }).join();
  doomed->SetTimer(1, 0);
  doomed.reset();
  handledAfterDeletion = 0;

  // Posted and timed after the doomed dialog's, so once the sibling has had
  // both, the doomed dialog's would have been delivered too.
  CTestDialog sibling;
  sibling.PostMessage(kFirstPosted);
  sibling.SetTimer(1, 0);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return !sibling.Seen(kFirstPosted).empty() && sibling.Seen(WM_TIMER).size() >= 2; }));
  sibling.KillTimer(1);
  EXPECT_EQ(handledAfterDeletion, 0) << "a message reached the deleted dialog";
}

}  // namespace
