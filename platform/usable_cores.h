// How many processor cores this process may run on: its affinity, which a
// container, taskset or a job's limits may narrow below what the machine
// has.
#pragma once

// At least 1.
unsigned UsableCores();
