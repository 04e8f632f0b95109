/*
 * Asks Windows for the message number that belongs to a name.
 */
#include "framework/registered_message.h"

#include "framework/win32/user_calls.h"

UINT RegisterWindowMessage(const std::string& name) { return win32::RegisterMessage(name); }
