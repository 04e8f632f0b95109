// Environment variables and scratch directories for tests that change them:
// read a variable's value (or its absence), put it back as it was, and make a
// fresh private directory under the system's temporary directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

std::optional<std::string> EnvironmentValue(const char* name);

// Sets `name` to `value`, or removes it when `value` is empty (absent).
void RestoreEnvironment(const char* name, const std::optional<std::string>& value);

// A new directory named <prefix>-XXXXXX, readable only by this user. Throws
// std::system_error when it cannot be made.
std::filesystem::path MakeTempDirectory(const std::string& prefix);
