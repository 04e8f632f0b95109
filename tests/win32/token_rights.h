// The rights of this process to set the clock and the zone.
#pragma once

// Takes both rights out of the process's token for the rest of its life (no
// call can give them back) and tells whether the token is now proved to lack
// them. A test that sets the real clock or zone to see it refused calls this
// first and sets nothing when it returns false.
bool RemoveClockAndZoneRights();
