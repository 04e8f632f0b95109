// The application object. There is one per program; AfxGetApp() returns it.
//
// Profile functions: the per-user settings store. After SetRegistryKey(maker)
// every call works on the store of <maker>/<application name>, where the
// application name is the executable's own file name without directory and
// extension, in the named section. A value that is missing or cannot be read
// yields exactly the default passed in; written values persist per user.
// Nothing is held open between calls.
#pragma once

#include "framework/win_types.h"

#include <string>

class CWinApp {
 public:
  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  void SetRegistryKey(const std::string& maker);

  // The stored number when its text is a whole signed 32-bit decimal integer,
  // otherwise `defaultValue`.
  int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue);
  // The stored text byte for byte, otherwise `defaultValue`.
  std::string GetProfileString(const std::string& section, const std::string& entry,
                               const std::string& defaultValue);
  BOOL WriteProfileInt(const std::string& section, const std::string& entry, int value);
  // An empty text is stored as an empty value, never as a deletion.
  BOOL WriteProfileString(const std::string& section, const std::string& entry, const std::string& value);

  const std::string& ApplicationName() const { return m_sAppName; }

 private:
  std::string m_sAppName;
  std::string m_sRegistryKey;
};

// The program's application object, or nullptr before it is constructed.
CWinApp* AfxGetApp();
