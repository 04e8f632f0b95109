// The program's entry: everything happens in the application object, theApp.
#include "framework/win_main.h"

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
