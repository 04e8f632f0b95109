// The tests' own look at a dialog's real window, past the framework, behind
// a header free of windows.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool operator==(const PixelRect&) const = default;
};

struct ShownControl {
  std::string className;
  std::uint32_t style = 0;
  int id = 0;
  std::string text;
  // In the dialog's client coordinates.
  PixelRect place;
};

// The dialog's controls, in the order Windows made them.
std::vector<ShownControl> ShownControls(void* dialog);
// A rectangle in dialog units as this dialog's font makes it in pixels.
PixelRect DialogUnitsToPixels(void* dialog, int x, int y, int cx, int cy);
PixelRect ClientRect(void* dialog);
// The height in pixels that the dialog's font asks for, and the point size
// that would give it on this display.
int FontPointSize(void* dialog);

struct SystemMenuLine {
  unsigned id = 0;
  std::string text;

  bool operator==(const SystemMenuLine&) const = default;
};
std::vector<SystemMenuLine> SystemMenuLines(void* dialog);

// Queues a key press and release for `window`, as the keyboard would.
void QueueKey(void* window, unsigned virtualKey);
void* FocusedWindow();
// A drop-down box's open list width (CB_GETDROPPEDWIDTH) and the box's own,
// in pixels.
int DroppedWidth(void* box);
int WindowWidth(void* window);
bool IsMinimised(void* window);
