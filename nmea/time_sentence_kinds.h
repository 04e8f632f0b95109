// The time sentences the clock setter reads.
#pragma once

#include <array>
#include <string_view>

// Each at its index in the setting nTimeCmd and in the window's "Use Command:"
// box. Later kinds come after the first three, so stored values 0 to 2 keep
// their meaning: a multi-constellation receiver's GN kinds, and the IN kinds
// of a ship's integrated navigation system.
inline constexpr std::array<std::string_view, 7> kTimeSentenceKinds = {"$GPRMC", "$GPZDA", "$ZQZDA", "$GNRMC",
                                                                       "$GNZDA", "$INRMC", "$INZDA"};

// How a time sentence lays out its time: every talker writes an RMC or a ZDA
// alike.
enum class TimeSentenceLayout { kNone, kRmc, kZda };

// The layout of a sentence by its kind, its first six characters in any
// letter case: kNone for a kind that is not in kTimeSentenceKinds.
TimeSentenceLayout LayoutOfTimeSentence(std::string_view sentence);

// The layout of a sentence by its type alone, whatever its talker: an
// "$INRMC" or a "$GARMC" is an RMC.
TimeSentenceLayout LayoutOfSentenceType(std::string_view sentence);
