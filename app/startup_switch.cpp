/*
 * Looks only at the tail, so an empty line gives false.
 */
#include "app/startup_switch.h"

bool HasStartUpSwitch(const std::string& sCommandLine) { return sCommandLine.ends_with("StartUp"); }
