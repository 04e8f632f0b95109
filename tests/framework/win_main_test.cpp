// The program's entry, in a test program of its own: it makes the toolkit's
// application object, which a process can have only once.
#include "framework/command_line.h"
#include "framework/dialog.h"
#include "framework/win_app.h"
#include "framework/win_main.h"
#include "tests/framework/test_dialog.h"

#include <QApplication>

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

// Does all its work in InitInstance, because the application object exists only while AfxWinMain
// runs; the fields keep what it saw for checking afterwards.
class CStartingApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    m_bQuitOnLastWindowClosed = QApplication::quitOnLastWindowClosed();
    m_sCommandLine = GetCommandLineA();
    m_pDialog = std::make_unique<CDialog>();
    m_pDialog->CreateIndirect(test_dialog::Template());
    // A plain pointer; m_pDialog keeps ownership.
    m_pMainWnd = m_pDialog.get();
    // Showing and then hiding leaves no visible window, which must not end the loop before the
    // quit message does.
    m_pDialog->ShowWindow(SW_SHOW);
    m_pDialog->ShowWindow(SW_HIDE);
    // Posted before the loop starts, so it waits there and ends it with code 7.
    m_pMainWnd->PostMessage(WM_QUIT, 7);
    return TRUE;
  }

  // Starts as true, so the test's check for false also proves that InitInstance set it.
  bool m_bQuitOnLastWindowClosed = true;
  std::string m_sCommandLine;
  std::unique_ptr<CDialog> m_pDialog;
};

TEST(WinMainTest, RunsInitInstanceThenTheLoopUntilQuitAndReturnsItsCode) {
  // AfxWinMain is not handed the app, so the object must exist before the call.
  CStartingApp app;
  char program[] = "/opt/meridane/Zentrik";
  char option[] = "-platform";
  char platform[] = "offscreen";
  char startUp[] = "/StartUp";
  char* argv[] = {program, option, platform, startUp, nullptr};
  EXPECT_EQ(AfxWinMain(4, argv), 7);
  // Qt takes its own options out of the arguments, yet the command line must still hold "-platform
  // offscreen".
  EXPECT_EQ(app.m_sCommandLine, "/opt/meridane/Zentrik -platform offscreen /StartUp");
  EXPECT_FALSE(app.m_bQuitOnLastWindowClosed) << "a hidden last window does not end the program";
}

}  // namespace

namespace {

// Its main window tells on standard error what it is given at the end of the
// session; then the process ends.
class CEndingDialog : public CDialog {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Standard error is the output that the death test matches.
    if (message == WM_ENDSESSION) std::fprintf(stderr, "WM_ENDSESSION %d\n", static_cast<int>(wParam));
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

class CSignalledApp : public CWinApp {
 public:
  explicit CSignalledApp(int signal) : m_signal(signal) {}
  BOOL InitInstance() override {
    m_dialog.CreateIndirect(test_dialog::Template());
    m_pMainWnd = &m_dialog;
    // Raised before the loop has had a turn, with the main window already set to receive the end
    // of the session.
    kill(getpid(), m_signal);
    return TRUE;
  }

  int m_signal;
  CEndingDialog m_dialog;
};

int RunSignalledApp(int signal) {
  CSignalledApp app(signal);
  char program[] = "Zentrik";
  char option[] = "-platform";
  char platform[] = "offscreen";
  char* argv[] = {program, option, platform, nullptr};
  return AfxWinMain(3, argv);
}

TEST(WinMainDeathTest, AnEndingSignalEndsTheSessionThenTheProcessBySignal) {
  // This style runs the test program afresh for each child instead of continuing from a fork, so
  // each signal gets a process with its own application object.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // The process must die of the signal itself; an ordinary exit fails, even with the message
    // printed.
    EXPECT_EXIT(RunSignalledApp(signal), ::testing::KilledBySignal(signal), "WM_ENDSESSION 1\n") << signal;
  }
}

}  // namespace
