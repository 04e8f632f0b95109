// Security attributes from an SDDL text, for an object made with rights of
// its own rather than its creator's default.
#pragma once

#include <windows.h>
#include <sddl.h>

#include <string>

class SecurityAttributes {
 public:
  explicit SecurityAttributes(const std::string& sddl) {
    if (ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &m_descriptor,
                                                             nullptr)) {
      m_attributes.lpSecurityDescriptor = m_descriptor;
    }
  }
  ~SecurityAttributes() { LocalFree(m_descriptor); }
  SecurityAttributes(const SecurityAttributes&) = delete;
  SecurityAttributes& operator=(const SecurityAttributes&) = delete;

  // Null where the text could not be made into a descriptor: the creator's
  // default, for a caller that may fall back to it.
  SECURITY_ATTRIBUTES* Get() { return m_descriptor != nullptr ? &m_attributes : nullptr; }

 private:
  PSECURITY_DESCRIPTOR m_descriptor = nullptr;
  SECURITY_ATTRIBUTES m_attributes{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
};
