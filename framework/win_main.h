// The program's entry: main hands its arguments here.
#pragma once

// Keeps the command line, starts the toolkit (its windows may live on when
// the last one closes: the program ends only by WM_QUIT), runs the
// application object's InitInstance and then its message loop, and returns
// the loop's exit code. The application object must exist by then. Where
// the toolkit finds no display to show windows on, it prints one line on
// standard error and ends the process with AFX_EXIT_NO_DISPLAY. A signal
// that asks the program to end (platform/termination_signals.h) reaches the
// main window as WM_ENDSESSION; then the loop ends and the process ends by
// that signal. On Windows the session's end sends WM_ENDSESSION itself.
constexpr int AFX_EXIT_NO_DISPLAY = 8;
int AfxWinMain(int argc, char** argv);
