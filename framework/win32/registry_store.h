// The profile store on Windows: the registry key
// HKEY_CURRENT_USER\Software\<maker>\<application>\<section>. A number is a
// 4-byte REG_DWORD; a text is a REG_SZ with its terminating NUL, in the ANSI
// code page as Windows' A calls would store it. A text whose bytes that code
// page would change (a byte it leaves undefined, a cut double-byte
// character) is kept as REG_BINARY instead, so that it too comes back byte
// for byte.
//
// Each read or write opens Software, creates or opens the key chain below it
// (so even a first read leaves the empty section key behind), does its one
// call and closes the keys again; nothing is held open. Writes are kept until
// Commit and then made in the order given. The registry has no working
// transaction on every system this runs on (Wine has none), so another copy
// of the program writing at the same moment may interleave with them.
#pragma once

#include "framework/profile_store.h"

#include <vector>

class CRegistryStore final : public CProfileStore {
 public:
  CRegistryStore(std::string maker, std::string application);

  // REG_DWORD of 4 bytes reads as a number; REG_SZ, REG_EXPAND_SZ (as it is,
  // unexpanded) and REG_BINARY as a text; any other value as unreadable.
  std::optional<ProfileValue> Read(const std::string& section, const std::string& entry) const override;
  void Write(const std::string& section, const std::string& entry, const ProfileValue& value) override;
  // False when a key could not be opened or a value not set; the writes
  // after a failed one are still tried.
  bool Commit() override;
  // False when the application's key is there but refuses to be read.
  bool Readable() const override;

 private:
  struct PendingWrite {
    std::string section;
    std::string entry;
    ProfileValue value;
  };

  std::string m_maker;
  std::string m_application;
  std::vector<PendingWrite> m_pending;
};
