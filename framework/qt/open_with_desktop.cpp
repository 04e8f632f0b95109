#include "framework/shell_execute.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include <map>
#include <string>

namespace {

// The desktop's opener, xdg-open, started for one file. On a desktop
// without a session service of its own (a window manager such as openbox)
// it runs the file's viewer and ends with it; where the desktop's service
// takes the file over (GNOME, KDE), it ends at once, and that desktop's
// viewers decide whether a second open makes a second window.
class CDesktopOpener : public QProcess {
 public:
  using QProcess::QProcess;
  // An opener still waiting on its viewer ends with the program; the viewer
  // stays open.
  ~CDesktopOpener() override {
    if (state() == QProcess::NotRunning) return;
    kill();
    waitForFinished();
  }
};

// By the file's path; an entry goes null with the application object.
std::map<std::string, QPointer<CDesktopOpener>>& Openers() {
  static std::map<std::string, QPointer<CDesktopOpener>> openers;
  return openers;
}

}  // namespace

// While the viewer started for the same file still runs, nothing new starts:
// each Help press would otherwise add a window. This desktop gives a program
// no way to bring another program's window forward.
BOOL OpenWithDesktop(const std::string& path) {
  QPointer<CDesktopOpener>& opener = Openers()[path];
  if (opener != nullptr && opener->state() != QProcess::NotRunning) return TRUE;
  delete opener;
  // Owned by the application object, so that none outlives the toolkit.
  opener = new CDesktopOpener(QCoreApplication::instance());
  const QString file = QFile::decodeName(QByteArray::fromStdString(path));
  opener->start("xdg-open", QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)});
  return opener->waitForStarted() ? TRUE : FALSE;
}
