// The start options that Qt's application object takes out of the command
// line for itself (QGuiApplication's, QApplication's and the X11 platform's).
#include "framework/command_line.h"

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 14> kWithValue = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry", "-qwindowicon",
    "-qwindowtitle", "-session", "-style", "-stylesheet", "-qmljsdebugger", "-display", "-geometry", "-title",
};
constexpr std::array<std::string_view, 5> kAlone = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};

}  // namespace

ToolkitOption AfxToolkitOption(const std::string& word) {
  const std::string_view name = std::string_view(word).substr(0, word.find('='));
  for (const std::string_view option : kWithValue) {
    if (name == option) return name.size() < word.size() ? ToolkitOption::WithValue : ToolkitOption::ValueFollows;
  }
  for (const std::string_view option : kAlone) {
    if (word == option) return ToolkitOption::WithValue;
  }
  return ToolkitOption::None;
}

std::string AfxToolkitOptionsNote() {
  return "The window also takes the toolkit's own options, such as -platform NAME or\n-style NAME.\n";
}
