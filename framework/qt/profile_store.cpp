/*
 * Keeps profile values in a per-user INI file through QSettings. The maker and application names
 * choose the file, section and entry form the key, and the helpers of profile_text.h convert
 * between byte strings and stored values. Writes change the QSettings object, and Commit syncs it
 * with the file.
 */
#include "framework/qt/profile_store.h"

#include "framework/qt/profile_text.h"

#include <QDir>
#include <QString>
#include <QtGlobal>

#include <utility>

namespace {

// The XDG base directory rule: only an absolute XDG_CONFIG_HOME counts.
QString ConfigHome() {
  const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
  // An unset variable gives an empty string, which is not absolute, so it takes the fallback as
  // well.
  if (QDir::isAbsolutePath(configured)) return configured;
  return QDir::homePath() + QStringLiteral("/.config");
}

QString SettingsFilePath(const std::string& maker, const std::string& application) {
  return ConfigHome() + u'/' + QString::fromStdString(maker) + u'/' + QString::fromStdString(application) +
         QStringLiteral(".conf");
}

// QSettings takes the slash as its group separator: section "View" with entry "Width" gives
// "View/Width", the key Width under [View].
QString Key(const std::string& section, const std::string& entry) {
  return QString::fromStdString(section) + u'/' + QString::fromStdString(entry);
}

}  // namespace

std::string ProfileStoreLocation(const std::string& maker, const std::string& application) {
  return SettingsFilePath(maker, application).toStdString();
}

std::unique_ptr<CProfileStore> OpenProfileStore(const std::string& maker, const std::string& application) {
  return std::make_unique<CSettingsFileStore>(maker, application);
}

CSettingsFileStore::CSettingsFileStore(const std::string& maker, const std::string& application)
    : m_settings(SettingsFilePath(maker, application), QSettings::IniFormat) {}

// The result holds the string alternative even for an entry written as a number, so turning it
// back into one is left to the caller.
std::optional<ProfileValue> CSettingsFileStore::Read(const std::string& section, const std::string& entry) const {
  std::optional<std::string> text = ProfileTextFromValue(m_settings.value(Key(section, entry)));
  if (!text) return std::nullopt;
  return ProfileValue{std::move(*text)};
}

void CSettingsFileStore::Write(const std::string& section, const std::string& entry, const ProfileValue& value) {
  const std::string text =
      std::holds_alternative<std::int32_t>(value) ? std::to_string(std::get<std::int32_t>(value)) : std::get<std::string>(value);
  m_settings.setValue(Key(section, entry), ProfileValueFromText(text));
}

bool CSettingsFileStore::Readable() const { return m_settings.status() == QSettings::NoError; }

// A format error still counts as success here, since only AccessError says that the file could not
// be reached.
bool CSettingsFileStore::Commit() {
  m_settings.sync();
  return m_settings.status() != QSettings::AccessError;
}
