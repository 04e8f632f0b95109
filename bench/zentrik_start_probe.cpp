// The program as it starts, for the start-up benchmark and the screenshot:
// the same application object, window and start-up as Zentrik, on the
// simulated clock, so that nothing it does can reach the computer's clock.
#include "framework/win_main.h"
#include "platform/simulated_clock.h"
#include "platform/system_clock.h"

int main(int argc, char** argv) {
  CSimulatedClock clock(SYSTEMTIME{2024, 6, 6, 15, 12, 0, 0, 0});
  InstallClockBackend(&clock);
  return AfxWinMain(argc, argv);
}
