/*
 * Hands the path to the Windows shell and reports success as a BOOL.
 */
#include "framework/shell_execute.h"

#include "framework/win32/user_calls.h"

BOOL OpenWithDesktop(const std::string& path) { return win32::OpenWithShell(path) ? TRUE : FALSE; }
