#include "framework/win_main.h"

#include "framework/command_line.h"
#include "framework/call_wnd_proc.h"
#include "framework/win_app.h"
#include "platform/termination_signals.h"

#include <QApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// While the toolkit's application object is being made, its messages are
// held back. A fatal one means there is no display to show the window on
// (no display named, none reachable, no platform plugin that works); instead
// of the toolkit's abort the program says so in one line and ends with its
// own code. Otherwise the held messages go out as they would have.
struct HeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};

QtMessageHandler g_previousHandler = nullptr;
std::vector<HeldMessage> g_held;

void HoldToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    g_held.push_back({type, context.category != nullptr ? context.category : "", text});
    return;
  }
  const QString reason = g_held.empty() ? text : g_held.front().text;
  std::fprintf(stderr, "Zentrik: no display to show the window on (%s)\n",
               reason.simplified().toLocal8Bit().constData());
  std::_Exit(AFX_EXIT_NO_DISPLAY);
}

void ReleaseToolkitMessages() {
  qInstallMessageHandler(g_previousHandler);
  for (const HeldMessage& held : g_held) {
    const QMessageLogContext context(nullptr, 0, nullptr, held.category.c_str());
    if (g_previousHandler != nullptr) {
      g_previousHandler(held.type, context, held.text);
    } else {
      std::fprintf(stderr, "%s\n", qFormatLogMessage(held.type, context, held.text).toLocal8Bit().constData());
    }
  }
  g_held.clear();
}

// A signal that asks the program to end arrives as the end of the session
// does on Windows: the main window gets WM_ENDSESSION (on the window's
// thread, between messages, also while a message box is open), the loop
// ends, and the process ends as the signal would have.
int g_endingSignal = 0;

void EndSession(int signal) {
  if (g_endingSignal != 0) return;
  g_endingSignal = signal;
  if (CWnd* mainWnd = AfxGetApp()->m_pMainWnd) AfxCallWndProc(*mainWnd, WM_ENDSESSION, TRUE, 0);
  QCoreApplication::exit(0);
}

}  // namespace

int AfxWinMain(int argc, char** argv) {
  // Before the toolkit takes out the options it knows.
  AfxSetCommandLine(argc, argv);
  g_previousHandler = qInstallMessageHandler(HoldToolkitMessage);
  QApplication application(argc, argv);
  ReleaseToolkitMessages();
  QApplication::setQuitOnLastWindowClosed(false);
  CWinApp* app = AfxGetApp();
  if (app == nullptr) throw std::logic_error("the program has no application object");
  WatchTerminationSignals([](int signal) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [signal] { EndSession(signal); }, Qt::QueuedConnection);
  });
  // A signal that came during the start (under a box shown there) has
  // ended that box's loop; the program ends now rather than run on.
  const int exitCode = app->InitInstance() != FALSE && g_endingSignal == 0 ? app->Run() : 0;
  // Windows deleted on the way out go before the toolkit does.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (g_endingSignal != 0) EndBySignal(g_endingSignal);
  return exitCode;
}
