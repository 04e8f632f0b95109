// The program's entry: main hands its arguments here.
#pragma once

// Keeps the command line, starts the toolkit (its windows may live on when
// the last one closes: the program ends only by WM_QUIT), runs the
// application object's InitInstance and then its message loop, and returns
// the loop's exit code. The application object must exist by then.
int AfxWinMain(int argc, char** argv);
