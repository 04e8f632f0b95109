// One application's settings file, $XDG_CONFIG_HOME/<maker>/<application>.conf
// (~/.config when XDG_CONFIG_HOME is unset, empty or relative), in INI form
// with one group per section. Numbers are kept as their decimal text.
//
// Writes reach the file together at Commit. QSettings then takes a lock file
// beside it, merges them into what the file holds at that moment and replaces
// the file by a rename, so no reader ever meets a file cut short, and two
// copies of the program committing at once leave the whole of one of them.
// A file that cannot be parsed is read as far as it goes and never fails a
// read; the next commit rewrites it in good form.
#pragma once

#include "framework/profile_store.h"

#include <QSettings>

class CSettingsFileStore final : public CProfileStore {
 public:
  explicit CSettingsFileStore(const std::string& maker, const std::string& application);

  // Every value that is one text reads as that text.
  std::optional<ProfileValue> Read(const std::string& section, const std::string& entry) const override;
  void Write(const std::string& section, const std::string& entry, const ProfileValue& value) override;
  // False when the file could not be written. A file that was already
  // unparsable when read reports only that, so a later write failure then
  // goes unnoticed: QSettings keeps the first error it meets.
  bool Commit() override;
  bool Readable() const override;

 private:
  QSettings m_settings;
};
