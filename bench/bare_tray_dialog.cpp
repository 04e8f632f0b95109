// The start-up benchmark's yardstick: an empty toolkit dialog of a given
// size with an icon in the notification area, and nothing else; or, given a
// text, the same with that text in one label. A dialog that draws no text
// never loads a font, which every real window does.
//
//   bare_tray_dialog <width> <height> [text]
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStyle>
#include <QSystemTrayIcon>

#include <cstdlib>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  QDialog dialog;
  if (argc >= 3) dialog.setFixedSize(std::atoi(argv[1]), std::atoi(argv[2]));
  dialog.setWindowTitle("Bare");
  if (argc >= 4) new QLabel(QString::fromLocal8Bit(argv[3]), &dialog);
  QSystemTrayIcon icon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
  icon.show();
  dialog.show();
  return QApplication::exec();
}
