// On Windows the store is the test program's key under HKEY_CURRENT_USER,
// removed before the test and after it.
#include "tests/ui/private_settings.h"

#include "framework/win32/user_calls.h"
#include "tests/win32/registry_keys.h"

namespace {

std::string ProgramKey() { return "Software\\Tarnwick\\" + win32::ExecutablePath().stem().string(); }

}  // namespace

struct PrivateSettings::Place {};

PrivateSettings::PrivateSettings() { DeleteRegistryKey(ProgramKey()); }

PrivateSettings::~PrivateSettings() { DeleteRegistryKey(ProgramKey()); }

std::string PrivateSettings::Location() const { return "HKEY_CURRENT_USER\\" + ProgramKey(); }
