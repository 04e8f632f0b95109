#include "framework/message_box.h"

#include "framework/win32/user_calls.h"
#include "framework/win_app.h"

#include <utility>

namespace {

MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

// The caption is the application's name, as on every box of the program.
int AfxMessageBox(const std::string& text, UINT type) {
  if (Hook()) return Hook()(text, type);
  const CWinApp* app = AfxGetApp();
  return win32::ShowMessageBox(text, app != nullptr ? app->ApplicationName() : std::string(), type);
}
