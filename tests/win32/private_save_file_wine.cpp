// On Windows the save file is the system drive's root's (C:\Meridane.log),
// which no home directory changes. Under Wine that drive is the private
// prefix that scripts/windows-tests makes, so the test runs here; on
// Windows the file would be the user's, and the test does not run. The
// tests share the drive, so what one left at the file's place goes first.
#include "tests/ui/private_save_file.h"

#include "settings/options.h"
#include "tests/win32/running_on_wine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

bool RanInCopyWithPrivateSaveFile() {
  if (RunningOnWine()) {
    // Each test starts without the file, as in a private home of its own.
    std::filesystem::remove_all(theOptions.GetSaveFile());
    return false;
  }
  std::cout << "Not run on Windows: it would write the user's capture file\n";
  return true;
}
