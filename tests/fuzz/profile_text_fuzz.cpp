// The settings' text conversion on any bytes: a text stored as a value in the
// INI settings file and read back from the file is the same text, byte for
// byte. The file is read by a settings object that never saw it written, as a
// later run of the program would.
#include "framework/qt/profile_text.h"
#include "tests/fuzz/fuzz_checks.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

QTemporaryDir& Folder() {
  static QTemporaryDir folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static long runs = 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(ProfileTextFromValue(ProfileValueFromText(text)) == text);

  const QString written = Folder().filePath(QStringLiteral("written.conf"));
  QFile::remove(written);
  {
    QSettings settings(written, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Options/sPort"), ProfileValueFromText(text));
    settings.sync();
    FUZZ_CHECK(settings.status() == QSettings::NoError);
  }
  const QString fresh = Folder().filePath(QStringLiteral("read-%1.conf").arg(++runs));
  FUZZ_CHECK(QFile::copy(written, fresh));
  std::optional<std::string> read;
  {
    const QSettings settings(fresh, QSettings::IniFormat);
    read = ProfileTextFromValue(settings.value(QStringLiteral("Options/sPort")));
  }
  QFile::remove(fresh);
  FUZZ_CHECK(read == text);
  return 0;
}
