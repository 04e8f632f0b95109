// The system's own log, for the one-line result of a command that a system
// service or task runs without anyone watching its output.
#pragma once

#include <string>

// Adds `line` to the system's log as one entry, an error when `failed`. On
// Linux a service's standard output is its journal already, and nothing is
// written here; on Windows the entry goes to the Application log under the
// source "Meridane", whose message table is in Zentrik.exe (the installer
// registers it). Failing to write is not reported: the line has gone to
// standard output all the same.
void AddToSystemLog(const std::string& line, bool failed);
