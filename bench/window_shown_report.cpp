/*
 * Hooks an event filter into the application object at start-up; the filter writes the first
 * matching window's size to the inherited descriptor and then goes idle. Without the environment
 * variable no filter is installed, and the program runs as usual.
 */
#include "bench/window_shown_report.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

class CShownReporter final : public QObject {
 public:
  explicit CShownReporter(int fd) : m_fd(fd) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // A filter that returns true would swallow the event, so every path here returns false.
    if (event->type() != QEvent::Expose || m_fd < 0) return false;
    const auto* window = qobject_cast<QWindow*>(watched);
    // A tray icon's window is frameless; the windows measured are not.
    if (window == nullptr || !window->isExposed() || (window->flags() & Qt::FramelessWindowHint) != 0) return false;
    const std::string line = std::to_string(window->width()) + " " + std::to_string(window->height()) + "\n";
    if (write(m_fd, line.data(), line.size()) < 0) std::abort();
    close(m_fd);
    // Marks the report as sent, so later expose events stop at the first test.
    m_fd = -1;
    return false;
  }

 private:
  int m_fd;
};

void InstallShownReporter() {
  const char* fd = std::getenv("MERIDANE_BENCH_SHOWN_FD");
  if (fd == nullptr) return;
  QCoreApplication* application = QCoreApplication::instance();
  application->installEventFilter(new CShownReporter(std::atoi(fd)));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallShownReporter)
