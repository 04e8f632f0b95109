// Zentrik.com, the console's way into Zentrik.exe. Zentrik.exe is a GUI
// program, so that a start from Explorer or the logon task opens no console
// window; but a console does not wait for a GUI program, nor learn its exit
// code. Typed as `Zentrik --sync-once` (the console tries .com before .exe),
// this small console program runs Zentrik.exe beside it with the same
// arguments and this console's standard handles, waits for it and ends with
// its exit code. Zentrik.exe joins this console, so Ctrl+C reaches it and it
// closes its port before it ends; this program only waits.
#include <windows.h>

#include <string>

namespace {

// The program's own path with .exe in place of its extension.
std::wstring WindowProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return L"";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t dot = path.find_last_of(L'.');
  const std::size_t slash = path.find_last_of(L"\\/");
  if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) path.resize(dot);
  return path + L".exe";
}

// This program's arguments as the command line gave them, after its name.
std::wstring Arguments() {
  const wchar_t* line = GetCommandLineW();
  bool quoted = false;
  for (; *line != L'\0'; ++line) {
    if (*line == L'"') quoted = !quoted;
    if (!quoted && (*line == L' ' || *line == L'\t')) break;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return line;
}

// Distinct from every exit code of Zentrik.exe.
constexpr int kCannotStartProgram = 9;

BOOL WINAPI WaitForTheProgram(DWORD) { return TRUE; }

}  // namespace

int wmain() {
  const std::wstring program = WindowProgramPath();
  std::wstring commandLine = L"\"" + program + L"\"";
  if (const std::wstring arguments = Arguments(); !arguments.empty()) commandLine += L" " + arguments;

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    const DWORD error = GetLastError();
    const std::string message = "Zentrik: cannot start Zentrik.exe beside this program (error " +
                                std::to_string(error) + ").\r\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), message.data(), static_cast<DWORD>(message.size()), &written, nullptr);
    return kCannotStartProgram;
  }
  SetConsoleCtrlHandler(WaitForTheProgram, TRUE);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = kCannotStartProgram;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(exitCode);
}
