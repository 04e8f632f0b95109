#include "settings/options.h"

#include "framework/win_app.h"

#include <iostream>

COptions theOptions;

void COptions::Load() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  nEvery = app->GetProfileInt(sSection, "nEvery", nEvery);
  sPort = app->GetProfileString(sSection, "sPort", sPort);
  sBaud = app->GetProfileString(sSection, "sBaud", sBaud);
  sParity = app->GetProfileString(sSection, "sParity", sParity);
  sData = app->GetProfileString(sSection, "sData", sData);
  sStop = app->GetProfileString(sSection, "sStop", sStop);
  nBuffSize = app->GetProfileInt(sSection, "nBuffSize", nBuffSize);
  nTimeCmd = app->GetProfileInt(sSection, "nTimeCmd", nTimeCmd);
  nZDAType = app->GetProfileInt(sSection, "nZDAType", nZDAType);
  IgnorCheckSumError = app->GetProfileInt(sSection, "IgnorCheckSumError", IgnorCheckSumError);
  nReceiverDelay = app->GetProfileInt(sSection, "nReceiverDelay", nReceiverDelay);
}

void COptions::Save() {
  CWinApp* app = AfxGetApp();
  // Without a settings store (the demonstration) there is nothing to save.
  if (app == nullptr || app->GetProfileLocation().empty()) return;
  // Held back and written together, so that a second copy of the program
  // saving at the same moment, or a crash half-way, cannot leave a mixture of
  // two records.
  app->BeginProfileWrites();
  app->WriteProfileInt(sSection, "nEvery", nEvery);
  app->WriteProfileString(sSection, "sPort", sPort);
  app->WriteProfileString(sSection, "sBaud", sBaud);
  app->WriteProfileString(sSection, "sParity", sParity);
  app->WriteProfileString(sSection, "sData", sData);
  app->WriteProfileString(sSection, "sStop", sStop);
  app->WriteProfileInt(sSection, "nBuffSize", nBuffSize);
  app->WriteProfileInt(sSection, "nTimeCmd", nTimeCmd);
  app->WriteProfileInt(sSection, "nZDAType", nZDAType);
  app->WriteProfileInt(sSection, "IgnorCheckSumError", IgnorCheckSumError);
  app->WriteProfileInt(sSection, "nReceiverDelay", nReceiverDelay);
  // The window has no message for it; a line on standard error at least
  // tells where the changes were lost.
  if (app->EndProfileWrites() == FALSE) {
    std::cerr << "Zentrik: the settings could not be saved to " << app->GetProfileLocation() << "\n";
  }
}
