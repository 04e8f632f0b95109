// The application object. There is one per program; AfxGetApp() returns it.
//
// Profile functions: the per-user settings store. After SetRegistryKey(maker)
// every call works on the store of <maker>/<application name>, where the
// application name is the executable's own file name without directory and
// extension, in the named section. A value that is missing or cannot be read
// yields exactly the default passed in; written values persist per user.
// Except while writes are held back (BeginProfileWrites), nothing is held open
// between calls. Before SetRegistryKey there is no store: reads yield their
// defaults and writes fail.
//
// The application object also starts and runs the program (see AfxWinMain):
// InitInstance once, then the message loop until WM_QUIT. Its message map
// takes the commands that no window handles, such as the help command.
#pragma once

#include "framework/cmd_target.h"
#include "framework/profile_store.h"
#include "framework/win_types.h"

#include <memory>
#include <optional>
#include <string>

class CWnd;

class CWinApp : public CCmdTarget {
 public:
  CWinApp();
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // The program's start, run once before the loop; FALSE ends the program at
  // once. The base does nothing and returns TRUE.
  virtual BOOL InitInstance();
  // Handles messages until WM_QUIT and returns its exit code.
  virtual int Run();
  // The help command (ID_HELP, from F1): opens m_strHelpFilePath with the
  // desktop's handler when the file exists.
  void OnHelp();

  // The help file of the help command; at first the file named after the
  // executable, <application name>.HLP in the executable's folder. A program
  // whose help is elsewhere, or of another kind, sets it in InitInstance.
  std::string m_strHelpFilePath;

  // The program's main window, set by InitInstance.
  CWnd* m_pMainWnd = nullptr;

  void SetRegistryKey(const std::string& maker);

  // The stored number: one stored as a number, or a text that is a whole
  // signed 32-bit decimal integer; otherwise `defaultValue`.
  int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue);
  // The stored text byte for byte up to its first NUL, otherwise
  // `defaultValue` (also for a value stored as a number).
  std::string GetProfileString(const std::string& section, const std::string& entry,
                               const std::string& defaultValue);
  BOOL WriteProfileInt(const std::string& section, const std::string& entry, int value);
  // An empty text is stored as an empty value, never as a deletion.
  BOOL WriteProfileString(const std::string& section, const std::string& entry, const std::string& value);

  // Holds back the profile writes that follow until EndProfileWrites, which
  // puts them into the store all at once: another copy of the program saving
  // at the same moment, or this one dying half-way, never leaves a store that
  // mixes old and new values. Reads in between see the held-back writes. The
  // writes report success when held; EndProfileWrites reports whether they
  // reached the store. Holding is not nested.
  void BeginProfileWrites();
  BOOL EndProfileWrites();

  const std::string& ApplicationName() const { return m_sAppName; }
  // The folder of the executable, however the program was started.
  const std::string& ProgramFolder() const { return m_sProgramFolder; }

  // Where the profile is kept (a settings file, a registry key), for
  // messages; empty before SetRegistryKey.
  std::string GetProfileLocation() const;
  // False when the profile is there but cannot be read, wholly or in part
  // (no right to it, a folder in its place, text that is not of its form):
  // reads then fall back to their defaults. A missing profile is readable.
  BOOL IsProfileReadable() const;

 private:
  std::optional<ProfileValue> ReadProfileValue(const std::string& section, const std::string& entry) const;
  BOOL WriteProfileValue(const std::string& section, const std::string& entry, const ProfileValue& value);

  std::string m_sAppName;
  std::string m_sProgramFolder;
  std::string m_sRegistryKey;
  bool m_bHoldingWrites = false;
  // The open store that collects held-back writes; empty when none are held
  // or there is no store.
  std::unique_ptr<CProfileStore> m_pHeldWrites;
};

// The program's application object, or nullptr before it is constructed.
CWinApp* AfxGetApp();
