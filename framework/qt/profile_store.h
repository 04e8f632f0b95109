// One application's settings file, $XDG_CONFIG_HOME/<maker>/<application>.conf
// (~/.config when XDG_CONFIG_HOME is unset, empty or relative), in INI form
// with one group per section.
//
// Writes reach the file together at Commit. QSettings then takes a lock file
// beside it, merges them into what the file holds at that moment and replaces
// the file by a rename, so no reader ever meets a file cut short, and two
// copies of the program committing at once leave the whole of one of them.
// A file that cannot be parsed is read as far as it goes and never fails a
// read; the next commit rewrites it in good form.
#pragma once

#include <QSettings>

#include <optional>
#include <string>

class CProfileStore {
 public:
  explicit CProfileStore(const std::string& maker, const std::string& application);
  CProfileStore(const CProfileStore&) = delete;
  CProfileStore& operator=(const CProfileStore&) = delete;

  // The stored text, or nothing when it is missing or unreadable.
  std::optional<std::string> Read(const std::string& section, const std::string& entry) const;
  void Write(const std::string& section, const std::string& entry, const std::string& text);
  // False when the file could not be written. A file that was already
  // unparsable when read reports only that, so a later write failure then
  // goes unnoticed: QSettings keeps the first error it meets.
  bool Commit();
  // False when the file is there but could not be read or parsed.
  bool Readable() const;

  // The file that holds `application`'s settings.
  static std::string FilePath(const std::string& maker, const std::string& application);

 private:
  QSettings m_settings;
};
