// Windows' side of a CWnd: the window handle it stands for. Tests reach the
// real windows through it as well.
#pragma once

#include "framework/win32/window_calls.h"
#include "framework/wnd.h"

#include <cstdint>
#include <map>
#include <memory>

struct CNativeWindow {
  void* hwnd = nullptr;
  // Whether anything has shown or hidden the window since it was built.
  bool visibilityChosen = false;
  // A dialog's handling of the messages Windows sends its window.
  std::unique_ptr<win32::CWindowMessages> messages;
  // The period in ms of each timer running on the window, by its id:
  // Windows does not tell it, and tests look at it.
  std::map<std::uintptr_t, unsigned> timerPeriods;

  // The handle of `wnd`, or nullptr when none is attached.
  static void* Of(const CWnd& wnd);
  // The state of `wnd`; a window without a handle is a programming error.
  static CNativeWindow& Required(const CWnd& wnd);
  static void Attach(CWnd& wnd, void* hwnd);
};
