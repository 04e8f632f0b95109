/*
 * Keeps one process-wide flag, raised by the constructor and lowered by the destructor, so that
 * IsRunning answers without an object at hand.
 */
#include "app/demonstration.h"

#include "report/product_title.h"

namespace {

bool g_bRunning = false;

}  // namespace

CDemonstration::CDemonstration() { g_bRunning = true; }

CDemonstration::~CDemonstration() { g_bRunning = false; }

bool CDemonstration::IsRunning() { return g_bRunning; }

std::string DemonstrationTitle() {
  return std::string(kProductTitle) + " (demonstration: simulated receiver on " + CDemoReceiver::kPortName +
         ", clock unchanged)";
}
