// The application object's profile functions, on the store that
// profile_store.h opens for this system.
#include "framework/win_app.h"

#include <charconv>
#include <stdexcept>
#include <system_error>

namespace {

// Only the whole decimal text of a 32-bit number is one; anything else in its
// place (12abc, an empty value, a number out of range) reads as unreadable.
std::optional<int> ParseNumber(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  // No leading blank or plus sign is accepted, so " 12" and "+12" are unreadable while "-12" is
  // read. Trailing characters raise no error here, hence the separate test that the parse stopped
  // at the end.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

void CWinApp::SetRegistryKey(const std::string& maker) { m_sRegistryKey = maker; }

int CWinApp::GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) {
  const std::optional<ProfileValue> value = ReadProfileValue(section, entry);
  if (!value) return defaultValue;
  if (const auto* number = std::get_if<std::int32_t>(&*value)) return *number;
  // A number stored as text still counts: "8080" gives 8080.
  return ParseNumber(std::get<std::string>(*value)).value_or(defaultValue);
}

std::string CWinApp::GetProfileString(const std::string& section, const std::string& entry,
                                      const std::string& defaultValue) {
  const std::optional<ProfileValue> value = ReadProfileValue(section, entry);
  const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
  // A stored number is not turned into text; it gives the default, just as a missing value does.
  if (text == nullptr) return defaultValue;
  // Cuts the text at its first NUL; without one, find returns npos and the whole text is kept.
  return text->substr(0, text->find('\0'));
}

BOOL CWinApp::WriteProfileInt(const std::string& section, const std::string& entry, int value) {
  return WriteProfileValue(section, entry, std::int32_t{value});
}

BOOL CWinApp::WriteProfileString(const std::string& section, const std::string& entry, const std::string& value) {
  return WriteProfileValue(section, entry, value);
}

void CWinApp::BeginProfileWrites() {
  // Brackets do not nest: a second begin would replace the held store and lose its uncommitted
  // writes.
  if (m_bHoldingWrites) throw std::logic_error("profile writes are already held back");
  m_bHoldingWrites = true;
  // Without a registry key the bracket is open but has no store, so writes within it return FALSE
  // and so does EndProfileWrites.
  if (!m_sRegistryKey.empty()) m_pHeldWrites = OpenProfileStore(m_sRegistryKey, m_sAppName);
}

std::string CWinApp::GetProfileLocation() const {
  if (m_sRegistryKey.empty()) return {};
  return ProfileStoreLocation(m_sRegistryKey, m_sAppName);
}

BOOL CWinApp::IsProfileReadable() const {
  if (m_sRegistryKey.empty()) return TRUE;
  return OpenProfileStore(m_sRegistryKey, m_sAppName)->Readable() ? TRUE : FALSE;
}

BOOL CWinApp::EndProfileWrites() {
  if (!m_bHoldingWrites) throw std::logic_error("profile writes were not held back");
  m_bHoldingWrites = false;
  if (!m_pHeldWrites) return FALSE;
  const bool committed = m_pHeldWrites->Commit();
  // The store is dropped whether or not the commit succeeded, so later reads and writes open a
  // fresh one.
  m_pHeldWrites.reset();
  return committed ? TRUE : FALSE;
}

std::optional<ProfileValue> CWinApp::ReadProfileValue(const std::string& section, const std::string& entry) const {
  // Inside a bracket the held store answers, so a value written there is seen before it is
  // committed.
  if (m_pHeldWrites) return m_pHeldWrites->Read(section, entry);
  if (m_sRegistryKey.empty()) return std::nullopt;
  return OpenProfileStore(m_sRegistryKey, m_sAppName)->Read(section, entry);
}

BOOL CWinApp::WriteProfileValue(const std::string& section, const std::string& entry, const ProfileValue& value) {
  if (m_pHeldWrites) {
    m_pHeldWrites->Write(section, entry, value);
    // TRUE means only that the write was taken; whether it reached the store is known from
    // EndProfileWrites.
    return TRUE;
  }
  if (m_bHoldingWrites || m_sRegistryKey.empty()) return FALSE;
  // Outside a bracket each write opens and commits a store of its own, so its result is final.
  const std::unique_ptr<CProfileStore> store = OpenProfileStore(m_sRegistryKey, m_sAppName);
  store->Write(section, entry, value);
  return store->Commit() ? TRUE : FALSE;
}
