// The program's texts are 8-bit; Windows' own are UTF-16. Between the two,
// this system's ANSI code page applies, as it does for Windows' A calls.
// Header free of windows.h: the framework's own types share names with it.
#pragma once

#include <optional>
#include <string>

// The UTF-16 form of `text`; bytes the code page does not define come out as
// the code page's nearest or default character.
std::wstring WideFromProgramText(const std::string& text);
// The UTF-16 form of `text` only when it turns back into the same bytes.
std::optional<std::wstring> ExactWideFromProgramText(const std::string& text);
// The 8-bit form of a Windows text; characters the code page lacks become
// its default character.
std::string ProgramTextFromWide(const std::wstring& text);
