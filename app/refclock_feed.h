// Feeding a time service: `Zentrik --feed-chrony SOCKET` and `Zentrik
// --feed-shm UNIT`. One feed run reads the receiver until a signal ends the
// program, and each burst it dates from its start gives the service a
// sample: the burst's sentence's time, with the receiver delay, against this
// computer's clock at the burst's start. The service's own filter chooses
// among them. The clock is never set here: the service disciplines it. A
// receiver that goes away (unplugged, enumerated anew) is waited for. The two
// feeds differ only in where the samples go.
// Prints a line on `out` when samples start going to the service, and on
// `err` when they stop, with the reason, once each time the reason changes;
// as JSON, one line on `out` for each sample instead.
#pragma once

#include "app/headless_commands.h"
#include "app/headless_settings.h"

#include <ostream>
#include <string>

// Each returns EXIT_OK when stopped, EXIT_PORT_ERROR when the port cannot be
// opened at the start, and EXIT_FAILED when the service's intake
// cannot be had: a `socketPath` that can name no socket; a `unit` whose
// segment this user may not make or write, or one of another size.
int RunFeedChrony(const HeadlessSettings& settings, const std::string& socketPath, std::ostream& out,
                  std::ostream& err, ResultForm form = ResultForm::kText);
int RunFeedShm(const HeadlessSettings& settings, int unit, std::ostream& out, std::ostream& err,
               ResultForm form = ResultForm::kText);
