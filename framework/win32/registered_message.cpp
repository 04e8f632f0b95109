#include "framework/registered_message.h"

#include <windows.h>

UINT RegisterWindowMessage(const std::string& name) { return ::RegisterWindowMessageA(name.c_str()); }
