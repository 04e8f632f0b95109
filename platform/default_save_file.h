// Where "Save to File" writes when the user has named no file.
#pragma once

#include <string>

// On Windows "C:\Meridane.log" where this user can write that file (the root
// of C: takes no new file from a user without administrator rights on current
// Windows), else Meridane.log in the user's Documents folder. On POSIX
// systems, where a drive letter means nothing, Meridane.log in the home
// directory (the current directory when HOME is unset).
std::string DefaultSaveFilePath();

// Windows' choice apart from the system, so that both outcomes can be seen:
// `canWriteRootFile` is whether "C:\Meridane.log" can be written, and
// `documentsFolder` the user's Documents folder, "" when the system names
// none (then the root's path all the same: saving there tells the user why
// it failed).
std::string ChooseWindowsSaveFile(bool canWriteRootFile, const std::string& documentsFolder);

// The root's file, as the program has always named it.
inline constexpr char kRootSaveFile[] = R"(C:\Meridane.log)";
