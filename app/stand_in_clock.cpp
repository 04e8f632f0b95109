#include "app/stand_in_clock.h"

#include "platform/system_clock.h"

// Only read from the computer: nothing here sets its clock or zone. The zone
// is read first, so that the stand-in's clock starts at the moment the
// computer's is read rather than behind it by the time the zone took.
CSimulatedClock CStandInClock::StartedFromTheComputer() {
  CClockBackend& computer = OsClockBackend();
  TIME_ZONE_INFORMATION zone;
  computer.GetTimeZoneInformation(&zone);
  SYSTEMTIME utc;
  computer.GetSystemTime(&utc);
  return CSimulatedClock(utc, zone);
}

CStandInClock::CStandInClock() { InstallClockBackend(&m_clock); }

CStandInClock::~CStandInClock() { InstallClockBackend(nullptr); }
