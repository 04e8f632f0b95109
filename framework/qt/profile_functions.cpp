// The application object's profile functions, on the settings file of
// profile_store.h.
#include "framework/win_app.h"

#include "framework/qt/profile_store.h"

#include <charconv>
#include <stdexcept>
#include <system_error>

namespace {

// Only the whole decimal text of a 32-bit number is one; anything else in its
// place (12abc, an empty value, a number out of range) reads as unreadable.
std::optional<int> ParseNumber(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no blanks and takes no plus sign, so " 5" and "+5" are refused while "-5"
  // gives -5.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

void CWinApp::SetRegistryKey(const std::string& maker) { m_sRegistryKey = maker; }

// A missing entry and one that is no number both give defaultValue, so a caller cannot tell them
// apart here.
int CWinApp::GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) {
  const std::optional<std::string> text = ReadProfileText(section, entry);
  if (!text) return defaultValue;
  return ParseNumber(*text).value_or(defaultValue);
}

std::string CWinApp::GetProfileString(const std::string& section, const std::string& entry,
                                      const std::string& defaultValue) {
  return ReadProfileText(section, entry).value_or(defaultValue);
}

// The number is stored as text, so 42 is written as "42" and GetProfileString can read it too.
BOOL CWinApp::WriteProfileInt(const std::string& section, const std::string& entry, int value) {
  return WriteProfileText(section, entry, std::to_string(value));
}

BOOL CWinApp::WriteProfileString(const std::string& section, const std::string& entry, const std::string& value) {
  return WriteProfileText(section, entry, value);
}

// Opens a block of writes that EndProfileWrites commits together; blocks do not nest, and a second
// call before the end throws.
void CWinApp::BeginProfileWrites() {
  if (m_bHoldingWrites) throw std::logic_error("profile writes are already held back");
  m_bHoldingWrites = true;
  // Without a registry key the block is open but has no store, so writes in it return FALSE.
  if (!m_sRegistryKey.empty()) m_pHeldWrites = std::make_unique<CProfileStore>(m_sRegistryKey, m_sAppName);
}

std::string CWinApp::GetProfileLocation() const {
  if (m_sRegistryKey.empty()) return {};
  return CProfileStore::FilePath(m_sRegistryKey, m_sAppName);
}

BOOL CWinApp::IsProfileReadable() const {
  if (m_sRegistryKey.empty()) return TRUE;
  return CProfileStore(m_sRegistryKey, m_sAppName).Readable() ? TRUE : FALSE;
}

// Closes the block and reports whether its writes reached the file; a block that had no store
// gives FALSE.
BOOL CWinApp::EndProfileWrites() {
  if (!m_bHoldingWrites) throw std::logic_error("profile writes were not held back");
  m_bHoldingWrites = false;
  if (!m_pHeldWrites) return FALSE;
  const bool committed = m_pHeldWrites->Commit();
  m_pHeldWrites.reset();
  return committed ? TRUE : FALSE;
}

// Inside a block the store that takes the writes also answers the reads; without a registry key
// every entry counts as absent.
std::optional<std::string> CWinApp::ReadProfileText(const std::string& section, const std::string& entry) const {
  if (m_pHeldWrites) return m_pHeldWrites->Read(section, entry);
  if (m_sRegistryKey.empty()) return std::nullopt;
  return CProfileStore(m_sRegistryKey, m_sAppName).Read(section, entry);
}

BOOL CWinApp::WriteProfileText(const std::string& section, const std::string& entry, const std::string& text) {
  if (m_pHeldWrites) {
    m_pHeldWrites->Write(section, entry, text);
    // TRUE means the value was accepted, not that it is on disk; a failed save shows up in the
    // result of EndProfileWrites.
    return TRUE;
  }
  // The flag is tested too because a key may be set after a block began without a store; writes
  // stay refused until that block ends.
  if (m_bHoldingWrites || m_sRegistryKey.empty()) return FALSE;
  CProfileStore store(m_sRegistryKey, m_sAppName);
  store.Write(section, entry, text);
  return store.Commit() ? TRUE : FALSE;
}
