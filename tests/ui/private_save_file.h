// theOptions takes its save file from HOME while the program's static
// objects are made, that is before the test program's main gives the process
// a private home: in a test process it names the user's own Meridane.log. A
// test that saves through the window therefore runs again in a copy of the
// test program started with the test's private home in HOME, so that the
// copy's save file lies inside it. (On Windows, where the file is the system
// drive's, see tests/win32/private_save_file_wine.cpp.)
//
//   TEST_F(SomeWindowTest, SavesTheCapture) {
//     if (RanInCopyWithPrivateSaveFile()) return;
//     ...  // only the copy gets here
//   }
#pragma once

// In the test's own process: runs the current test in the copy, fails the
// test when the copy fails, and returns true. In the copy: returns false,
// or fails the test and returns true when the save file is not private
// after all.
bool RanInCopyWithPrivateSaveFile();
