#include "tests/win32/running_on_wine.h"

#include <windows.h>

bool RunningOnWine() {
  // Wine's ntdll exports its version; Windows' has no such function.
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

const char* SystemName() {
  return RunningOnWine() ? "Wine" : "Windows";
}
