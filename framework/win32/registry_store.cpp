/*
 * Stores profile values in the current user's part of the registry. Write only queues a value and
 * Commit carries the queue out, while Read looks in the queue before the registry, so a caller
 * sees its own uncommitted values. Reads and commits both reach their section through OpenSection,
 * and CKey closes each handle when it goes out of scope.
 */
#include "framework/win32/registry_store.h"

#include "framework/win32/program_text.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// A registry key that closes itself.
class CKey {
 public:
  CKey() = default;
  ~CKey() {
    if (m_key != nullptr) RegCloseKey(m_key);
  }
  // A copy would close the same handle a second time.
  CKey(const CKey&) = delete;
  CKey& operator=(const CKey&) = delete;

  // For the calls that hand back a key. Use it on an empty CKey only: a handle already held would
  // be overwritten without being closed.
  HKEY* Out() { return &m_key; }
  HKEY Get() const { return m_key; }

 private:
  HKEY m_key = nullptr;
};

// Opens Software for reading and writing, then creates or opens the maker's,
// the application's and the section's keys in turn.
bool OpenSection(const std::string& maker, const std::string& application, const std::string& section, CKey* key) {
  CKey software;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ | KEY_WRITE, software.Out()) != ERROR_SUCCESS) {
    return false;
  }
  CKey makerKey;
  CKey applicationKey;
  const auto create = [](HKEY parent, const std::string& name, CKey* child) {
    return RegCreateKeyExW(parent, WideFromProgramText(name).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_READ | KEY_WRITE, nullptr, child->Out(), nullptr) == ERROR_SUCCESS;
  };
  // Stops at the first failure, so no call gets a parent that was not opened. The keys in between
  // close on return; the section's stays open in the caller's `key`.
  return create(software.Get(), maker, &makerKey) && create(makerKey.Get(), application, &applicationKey) &&
         create(applicationKey.Get(), section, key);
}

std::optional<ProfileValue> ValueFromData(DWORD type, const std::string& data) {
  switch (type) {
    case REG_DWORD: {
      // A number of any other length counts as unreadable.
      if (data.size() != sizeof(std::int32_t)) return std::nullopt;
      std::int32_t number = 0;
      std::memcpy(&number, data.data(), sizeof number);
      return number;
    }
    case REG_SZ:
    case REG_EXPAND_SZ: {
      // Only whole UTF-16 units are taken: 7 bytes give 3 characters and the last byte is dropped.
      std::wstring wide(data.size() / sizeof(wchar_t), L'\0');
      std::memcpy(wide.data(), data.data(), wide.size() * sizeof(wchar_t));
      // Cuts at the first NUL. Without one, find returns npos, the largest size_t, and min keeps
      // the full length: "ab" with its NUL goes from 3 units to 2, and an unterminated "ab" stays
      // at 2.
      wide.resize(std::min(wide.size(), wide.find(L'\0')));
      return ProgramTextFromWide(wide);
    }
    case REG_BINARY:
      return data;
    default:
      return std::nullopt;
  }
}

bool SetValue(HKEY key, const std::wstring& name, const ProfileValue& value) {
  // Stays REG_BINARY for a text that has no exact UTF-16 form.
  DWORD type = REG_BINARY;
  std::string data;
  if (const auto* number = std::get_if<std::int32_t>(&value)) {
    type = REG_DWORD;
    data.assign(reinterpret_cast<const char*>(number), sizeof *number);
  } else if (const std::optional<std::wstring> wide = ExactWideFromProgramText(std::get<std::string>(value))) {
    type = REG_SZ;
    // The size includes the terminating NUL: "ab" is stored as 6 bytes.
    data.assign(reinterpret_cast<const char*>(wide->c_str()), (wide->size() + 1) * sizeof(wchar_t));
  } else {
    data = std::get<std::string>(value);
  }
  return RegSetValueExW(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                        static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}

}  // namespace

std::string ProfileStoreLocation(const std::string& maker, const std::string& application) {
  return "HKEY_CURRENT_USER\\Software\\" + maker + "\\" + application;
}

std::unique_ptr<CProfileStore> OpenProfileStore(const std::string& maker, const std::string& application) {
  // Touches no key yet; a location that cannot be opened shows only in Readable, Read or Commit.
  return std::make_unique<CRegistryStore>(maker, application);
}

CRegistryStore::CRegistryStore(std::string maker, std::string application)
    : m_maker(std::move(maker)), m_application(std::move(application)) {}

std::optional<ProfileValue> CRegistryStore::Read(const std::string& section, const std::string& entry) const {
  // Searched from the newest write back, so the last of several values for one entry wins, as it
  // does after Commit.
  const auto pending = std::find_if(m_pending.rbegin(), m_pending.rend(), [&](const PendingWrite& write) {
    return write.section == section && write.entry == entry;
  });
  if (pending != m_pending.rend()) return pending->value;

  CKey key;
  if (!OpenSection(m_maker, m_application, section, &key)) return std::nullopt;
  // First the size, then the data into a buffer of that size.
  const std::wstring name = WideFromProgramText(entry);
  DWORD type = 0;
  DWORD size = 0;
  // Without a buffer, the call reports only the type and size.
  if (RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  std::string data(size, '\0');
  if (RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The second call sets `size` to what it delivered, which is less if the value shrank in
  // between; if it grew, that call fails and the entry reads as missing.
  data.resize(size);
  return ValueFromData(type, data);
}

bool CRegistryStore::Readable() const {
  const std::wstring path = WideFromProgramText("Software\\" + m_maker + "\\" + m_application);
  CKey key;
  // Opens the key for reading only and, unlike OpenSection, creates nothing.
  const LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Out());
  // A key that does not exist yet counts as readable: there is simply nothing saved.
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

void CRegistryStore::Write(const std::string& section, const std::string& entry, const ProfileValue& value) {
  m_pending.push_back({section, entry, value});
}

bool CRegistryStore::Commit() {
  bool allWritten = true;
  for (const PendingWrite& write : m_pending) {
    // Declared inside the loop, so each section key is closed before the next write opens its own.
    CKey key;
    if (!OpenSection(m_maker, m_application, write.section, &key) ||
        !SetValue(key.Get(), WideFromProgramText(write.entry), write.value)) {
      allWritten = false;
    }
  }
  // Failed writes are dropped too: another Commit does not retry them, and Read gives the
  // registry's value again.
  m_pending.clear();
  return allWritten;
}
