// For the start-up benchmark's child programs: when the environment names a
// file descriptor in MERIDANE_BENCH_SHOWN_FD, the first framed window the display
// server exposes is reported on it as one line "<width> <height>",
// and the descriptor is closed. Linking window_shown_report.cpp is enough:
// it hooks itself into the toolkit's application object as that is made.
#pragma once
