// The application object: its start-up loads the settings and makes the main
// window, shown, or hidden in the tray when the command line ends with the
// "StartUp" switch. The program then runs until the window's Exit command
// ends the message loop. One copy runs in a user's session: a later start
// brings the running copy's window forward and ends, and one with "StartUp"
// just ends.
#pragma once

#include "framework/win_app.h"

#include <string>

class CZentrikApp : public CWinApp {
 public:
  const CMessageMap& GetMessageMap() const override;
  BOOL InitInstance() override;
  // Opens the settings store of the maker "Tarnwick" and loads theOptions
  // from it, as start-up does; the commands without a window start here too.
  // A demonstration window goes on without the store (see the definition).
  void LoadSettings();
  // What the session's claim is made for: this program, or its
  // demonstration, which may run beside it.
  std::string SessionKey() const;
};

extern CZentrikApp theApp;
