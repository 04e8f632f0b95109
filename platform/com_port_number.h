// The number in a COM port's name, as both systems read it.
#pragma once

#include <optional>
#include <string>

// n for "COMn" with n a decimal number from 1 without leading zeros, in
// either letter case as Windows takes device names; nullopt for any other
// name.
std::optional<unsigned> ComPortNumber(const std::string& name);
