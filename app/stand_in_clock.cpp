#include "app/stand_in_clock.h"

#include "platform/system_clock.h"

// Only read from the computer: nothing here sets its clock or zone.
CSimulatedClock CStandInClock::StartedFromTheComputer() {
  CClockBackend& computer = OsClockBackend();
  SYSTEMTIME utc;
  computer.GetSystemTime(&utc);
  TIME_ZONE_INFORMATION zone;
  computer.GetTimeZoneInformation(&zone);
  return CSimulatedClock(utc, zone);
}

CStandInClock::CStandInClock() { InstallClockBackend(&m_clock); }

CStandInClock::~CStandInClock() { InstallClockBackend(nullptr); }
