#include "framework/qt/profile_store.h"

#include "framework/qt/profile_text.h"

#include <QDir>
#include <QString>
#include <QtGlobal>

namespace {

// The XDG base directory rule: only an absolute XDG_CONFIG_HOME counts.
QString ConfigHome() {
  const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (QDir::isAbsolutePath(configured)) return configured;
  return QDir::homePath() + QStringLiteral("/.config");
}

QString SettingsFilePath(const std::string& maker, const std::string& application) {
  return ConfigHome() + u'/' + QString::fromStdString(maker) + u'/' + QString::fromStdString(application) +
         QStringLiteral(".conf");
}

QString Key(const std::string& section, const std::string& entry) {
  return QString::fromStdString(section) + u'/' + QString::fromStdString(entry);
}

}  // namespace

CProfileStore::CProfileStore(const std::string& maker, const std::string& application)
    : m_settings(SettingsFilePath(maker, application), QSettings::IniFormat) {}

std::optional<std::string> CProfileStore::Read(const std::string& section, const std::string& entry) const {
  return ProfileTextFromValue(m_settings.value(Key(section, entry)));
}

void CProfileStore::Write(const std::string& section, const std::string& entry, const std::string& text) {
  m_settings.setValue(Key(section, entry), ProfileValueFromText(text));
}

bool CProfileStore::Readable() const { return m_settings.status() == QSettings::NoError; }

std::string CProfileStore::FilePath(const std::string& maker, const std::string& application) {
  return SettingsFilePath(maker, application).toStdString();
}

bool CProfileStore::Commit() {
  m_settings.sync();
  return m_settings.status() != QSettings::AccessError;
}
