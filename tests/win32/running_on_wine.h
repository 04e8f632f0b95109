// Whether the test runs under Wine rather than on Windows. The tests state
// Windows' behaviour; where Wine is known to differ, they say which of the two
// they met.
#pragma once

bool RunningOnWine();

// "Windows" or "Wine", for the messages of such tests.
const char* SystemName();
