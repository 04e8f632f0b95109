// Writing a whole buffer to a file descriptor, across short writes and
// interrupted calls.
#pragma once

#include <string_view>

// False when a write fails (errno tells why).
bool WriteAll(int fd, std::string_view data);
