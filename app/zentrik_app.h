// The application object: its start-up loads the settings and makes the main
// window, shown, or hidden in the tray when the command line ends with the
// "StartUp" switch. The program then runs until the window's Exit command
// ends the message loop.
#pragma once

#include "framework/win_app.h"

class CZentrikApp : public CWinApp {
 public:
  const CMessageMap& GetMessageMap() const override;
  BOOL InitInstance() override;
  // Opens the settings store of the maker "Tarnwick" and loads theOptions
  // from it, as start-up does; the commands without a window start here too.
  // A demonstration window goes on without the store (see the definition).
  void LoadSettings();
};

extern CZentrikApp theApp;
