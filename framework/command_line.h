// The program's command line as one text: the program path, then the
// arguments, joined with single blanks.
#pragma once

#include <string>

std::string GetCommandLineA();

// Taken from main's arguments once, at start.
void AfxSetCommandLine(int argc, const char* const* argv);

// Whether `word` is one of the toolkit's own start options, which the window
// takes for itself (such as "-platform offscreen" or "-style=fusion").
enum class ToolkitOption {
  None,          // not a toolkit option
  WithValue,     // complete in itself: a switch, or "-name=value"
  ValueFollows,  // the next word is its value
};
ToolkitOption AfxToolkitOption(const std::string& word);

// What the usage says about those options: a sentence naming a few of them,
// ending with a line end; empty where the toolkit takes none.
std::string AfxToolkitOptionsNote();
