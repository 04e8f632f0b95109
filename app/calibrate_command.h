// Measuring the receiver's output delay: `Zentrik --calibrate`. Each of
// `bursts` synchronisation reads dates the start of the found sentence's
// burst against the computer's clock, which must be known to be right (kept
// synchronised by NTP or similar) unless the receiver is the demonstration's,
// which runs on the computer's clock itself. Prints the median delay and its
// spread on `out`; with `store`, keeps the median, rounded to a millisecond,
// as the receiver delay setting. Returns its exit code (exit_codes.h).
#pragma once

#include "app/headless_commands.h"
#include "app/headless_settings.h"

#include <ostream>

struct CalibrateRequest {
  int bursts = 20;
  bool store = false;
  // The computer's clock needs no time service: the receiver is simulated
  // from it.
  bool receiverRunsOnThisClock = false;
};

int RunCalibrate(const HeadlessSettings& settings, const CalibrateRequest& request, std::ostream& out,
                 std::ostream& err, ResultForm form = ResultForm::kText);
