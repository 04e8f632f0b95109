// Opening a file with the handler Windows has for its kind, as Help does:
// the viewer started for a file is not started again while it runs. Notepad
// itself stands for the help file and its viewer here: it is on Windows and
// in every Wine prefix (which need not know the text file's kind), and the
// test ends the Notepads it started.
#include "framework/win32/user_calls.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<DWORD> NotepadProcesses() {
  std::vector<DWORD> found;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return found;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more != FALSE; more = Process32NextW(snapshot, &entry)) {
    if (_wcsicmp(entry.szExeFile, L"notepad.exe") == 0) found.push_back(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return found;
}

// The Notepads running now that were not running `before`.
std::vector<DWORD> StartedSince(const std::vector<DWORD>& before) {
  std::vector<DWORD> started;
  for (const DWORD id : NotepadProcesses()) {
    if (std::ranges::find(before, id) == before.end()) started.push_back(id);
  }
  return started;
}

void EndAndWait(DWORD processId) {
  HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId);
  ASSERT_NE(process, nullptr);
  TerminateProcess(process, 0);
  EXPECT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
  CloseHandle(process);
}

TEST(OpenWithShell, StartsNoSecondProgramWhileTheFirstRunsAndANewOneOnceItHasEnded) {
  wchar_t system[MAX_PATH];
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0U);
  const std::string file = (std::filesystem::path(system) / "notepad.exe").string();
  const std::vector<DWORD> before = NotepadProcesses();

  EXPECT_TRUE(win32::OpenWithShell(file));
  EXPECT_TRUE(win32::OpenWithShell(file));
  EXPECT_TRUE(win32::OpenWithShell(file));
  const std::vector<DWORD> first = StartedSince(before);
  ASSERT_EQ(first.size(), 1U) << "one Notepad for three opens";
  EndAndWait(first.front());

  EXPECT_TRUE(win32::OpenWithShell(file));
  const std::vector<DWORD> second = StartedSince(before);
  ASSERT_EQ(second.size(), 1U) << "it starts anew once the first has ended";
  EXPECT_NE(second.front(), first.front());
  EndAndWait(second.front());
}

}  // namespace
