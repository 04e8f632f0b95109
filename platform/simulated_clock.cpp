/*
 * Holds the time as a pair, the last reading set and the steady-clock instant it was set at, and
 * works out each UTC or local reading from that pair on demand. Setting the clock replaces both
 * halves; setting the zone replaces the zone record alone, so UTC runs on undisturbed while local
 * readings shift.
 */
#include "platform/simulated_clock.h"

#include "platform/system_time_validation.h"
#include "platform/time_zone_rule.h"
#include "platform/time_zone_validation.h"

#include <stdexcept>

namespace {

const SYSTEMTIME& Accepted(const SYSTEMTIME& reading) {
  if (!IsValidSystemTime(reading)) throw std::invalid_argument("simulated clock: start reading out of range");
  return reading;
}

const TIME_ZONE_INFORMATION& Accepted(const TIME_ZONE_INFORMATION& zone) {
  if (!IsValidTimeZone(zone)) throw std::invalid_argument("simulated clock: zone record out of range");
  return zone;
}

}  // namespace

// Accepted hands its argument back, so each check runs before the value is converted or copied.
CSimulatedClock::CSimulatedClock(const SYSTEMTIME& startUtc, const TIME_ZONE_INFORMATION& zone)
    : m_setReading(ToClockMoment(Accepted(startUtc))), m_zone(Accepted(zone)) {}

ClockMoment CSimulatedClock::Now() const {
  // The cast drops the fraction: set to 12:00:00.000, the clock reads 12:00:01.250 after 1250.9
  // ms.
  return m_setReading +
         std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_setAt);
}

void CSimulatedClock::GetSystemTime(SYSTEMTIME* utc) {
  *utc = ToSystemTime(Now());
}

void CSimulatedClock::GetLocalTime(SYSTEMTIME* local) {
  *local = ToLocalReading(m_zone, Now());
}

int CSimulatedClock::SetSystemTime(const SYSTEMTIME* utc) {
  // A refusal returns before any member changes, so the old time runs on and nothing is recorded.
  if (m_refuseSetTime || !IsSettableSystemTime(*utc)) return 0;
  m_setReading = ToClockMoment(*utc);
  m_setAt = std::chrono::steady_clock::now();
  m_acceptedSettings.push_back(*utc);
  return 1;
}

std::uint32_t CSimulatedClock::GetTimeZoneInformation(TIME_ZONE_INFORMATION* zone) {
  *zone = m_zone;
  return ZoneTimeAt(m_zone, Now());
}

int CSimulatedClock::SetTimeZoneInformation(const TIME_ZONE_INFORMATION* zone) {
  if (!IsValidTimeZone(*zone)) return 0;
  m_zone = *zone;
  return 1;
}
