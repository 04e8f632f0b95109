// The time sentences the clock setter reads.
#pragma once

#include <array>
#include <string_view>

// Each at its index in the setting nTimeCmd and in the window's "Use Command:"
// box. The GN kinds come last, so stored values 0 to 2 keep their meaning.
inline constexpr std::array<std::string_view, 5> kTimeSentenceKinds = {"$GPRMC", "$GPZDA", "$ZQZDA", "$GNRMC",
                                                                       "$GNZDA"};

// How a time sentence lays out its time: a multi-constellation receiver's GN
// kinds are written exactly as their GP twins.
enum class TimeSentenceLayout { kNone, kRmc, kZda };

// The layout of a sentence by its kind, its first six characters in any
// letter case: kNone for a kind that is not in kTimeSentenceKinds.
TimeSentenceLayout LayoutOfTimeSentence(std::string_view sentence);
