// The UTC day this program's source was made (cmake/MeridaneBuildDate.cmake).
// No receiver that truly knows the time can report a moment before it, and
// two-digit years are put in the century nearest to it.
#pragma once

#include <chrono>

extern const std::chrono::sys_days kBuildDate;
