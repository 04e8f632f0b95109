// The default capture file on the real system: the root's file where this
// user can write it, else Meridane.log in the Documents folder. Windows gives
// a user without administrator rights no new file in the root of C:; Wine's
// C: root takes one, so there the root is met, and the fallback is met where
// a folder stands in the file's place, which nobody can write as a file.
#include "platform/default_save_file.h"
#include "tests/win32/running_on_wine.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <iostream>
#include <string>

namespace {

bool RootTakesANewFile() {
  const char* probe = R"(C:\Meridane-probe.tmp)";
  HANDLE file = CreateFileA(probe, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

TEST(DefaultSaveFilePath, IsTheRootsFileWhereItCanBeWrittenElseInDocuments) {
  const std::string path = DefaultSaveFilePath();
  const bool rootExists = GetFileAttributesA(kRootSaveFile) != INVALID_FILE_ATTRIBUTES;
  if (RootTakesANewFile() && !rootExists) {
    EXPECT_EQ(path, kRootSaveFile) << SystemName() << "'s C: root takes new files";
    EXPECT_EQ(GetFileAttributesA(kRootSaveFile), INVALID_FILE_ATTRIBUTES) << "the probe left no file";
  } else if (!RootTakesANewFile() && !rootExists) {
    EXPECT_TRUE(path.ends_with(R"(\Meridane.log)")) << path;
    EXPECT_NE(path, kRootSaveFile) << SystemName() << "'s C: root takes no new file";
  }
  std::cout << "[ met      ] " << SystemName() << ": the default save file is " << path << "\n";
}

TEST(DefaultSaveFilePath, IsInTheDocumentsFolderWhereTheRootsFileCannotBeWritten) {
  if (GetFileAttributesA(kRootSaveFile) != INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << kRootSaveFile << " exists";
  ASSERT_TRUE(CreateDirectoryA(kRootSaveFile, nullptr)) << GetLastError();
  const std::string path = DefaultSaveFilePath();
  RemoveDirectoryA(kRootSaveFile);

  ASSERT_TRUE(path.ends_with(R"(\Meridane.log)")) << path;
  EXPECT_NE(path, kRootSaveFile);
  const std::string folder = path.substr(0, path.size() - std::string(R"(\Meridane.log)").size());
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) << folder;
  std::cout << "[ met      ] " << SystemName() << ": with the root's file unwritable, " << path << "\n";
}

}  // namespace
