// Plays the user at a real message box: another thread waits for a message
// box of this process to appear, notes what it shows and presses OK.
#pragma once

#include <future>
#include <optional>
#include <string>

struct ShownMessageBox {
  std::string caption;
  std::string text;
  bool hasIcon = false;
};

// The box seen, or nothing when none appeared within ten seconds.
std::future<std::optional<ShownMessageBox>> AnswerNextMessageBox();
