/*
 * Builds messages for the window by joining fixed wording with the names and paths passed in;
 * showing them is left to the caller.
 */
#include "report/window_texts.h"

std::string UnknownPortText(const std::string& name, const std::string& advice) {
  return "\"" + name + "\" names no port. " + advice;
}

std::string AbsentPortStoredText(const std::string& name) {
  return "The port " + name +
         " is stored, though its device is absent now; a Bluetooth or USB receiver may come later.";
}

std::string AbsentPortText(const std::string& shown) { return shown + " (absent)"; }

std::string HelpFileMissingText(const std::vector<std::string>& places) {
  // The line break goes before each path, so the text ends without one.
  std::string text = "No help file was found. Looked for:";
  for (const std::string& place : places) text += "\n" + place;
  return text;
}
