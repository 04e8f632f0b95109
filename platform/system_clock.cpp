/*
 * Routes the five free calls to one backend, looked up anew on each call, so an installation takes
 * effect from the next call on. The pointer is not owned, and null stands for the operating
 * system's backend.
 */
#include "platform/system_clock.h"

#include <atomic>

namespace {

std::atomic<CClockBackend*> installedBackend{nullptr};

CClockBackend& Backend() {
  // Loaded once, so the null test and the dereference see the same pointer.
  CClockBackend* backend = installedBackend.load();
  return backend != nullptr ? *backend : OsClockBackend();
}

}  // namespace

void InstallClockBackend(CClockBackend* backend) {
  installedBackend.store(backend);
}

void GetSystemTime(SYSTEMTIME* utc) {
  Backend().GetSystemTime(utc);
}

void GetLocalTime(SYSTEMTIME* local) {
  Backend().GetLocalTime(local);
}

int SetSystemTime(const SYSTEMTIME* utc) {
  return Backend().SetSystemTime(utc);
}

std::uint32_t GetTimeZoneInformation(TIME_ZONE_INFORMATION* zone) {
  return Backend().GetTimeZoneInformation(zone);
}

int SetTimeZoneInformation(const TIME_ZONE_INFORMATION* zone) {
  return Backend().SetTimeZoneInformation(zone);
}
