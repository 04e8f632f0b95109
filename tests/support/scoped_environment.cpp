/*
 * Keeps an unset variable apart from one set to an empty string, so that restoring gives back
 * exactly the state that was read.
 */
#include "tests/support/scoped_environment.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void RestoreEnvironment(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

std::filesystem::path MakeTempDirectory(const std::string& prefix) {
  // mkdtemp overwrites the six X in place, so after success this string is the new directory's
  // name.
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
  }
  return pattern;
}
