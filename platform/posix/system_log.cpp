#include "platform/system_log.h"

// systemd keeps a service's standard output in its journal, where the line
// went already.
void AddToSystemLog(const std::string&, bool) {}
