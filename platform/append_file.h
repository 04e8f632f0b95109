// Adding a record to the end of a file that several runs of the program
// write (the history of synchronisations).
#pragma once

#include <optional>
#include <string>

// Appends `bytes` to the file at `path` in one write, making the file when
// there is none (writable by its owner alone). Another run appending at the
// same time never interleaves with it. A symbolic link at `path` is not
// followed (the folder is the user's own). Nullopt when all the bytes were
// written; else why not, in the system's words.
std::optional<std::string> AppendToFile(const std::string& path, const std::string& bytes);
