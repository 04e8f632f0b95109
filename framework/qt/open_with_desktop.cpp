#include "framework/shell_execute.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

BOOL OpenWithDesktop(const std::string& path) {
  const QString file = QFile::decodeName(QByteArray::fromStdString(path));
  return QDesktopServices::openUrl(QUrl::fromLocalFile(file)) ? TRUE : FALSE;
}
