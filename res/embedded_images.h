// The PNG files of res/images/, compiled into the program (the build
// generates their bytes).
#pragma once

#include <span>

extern const std::span<const unsigned char> kIcon128Size48Png;
extern const std::span<const unsigned char> kIcon128Size32Png;
extern const std::span<const unsigned char> kIcon128Size16Png;
extern const std::span<const unsigned char> kIconOkSize48Png;
extern const std::span<const unsigned char> kIconOkSize32Png;
extern const std::span<const unsigned char> kIconOkSize16Png;
extern const std::span<const unsigned char> kIconFailedSize48Png;
extern const std::span<const unsigned char> kIconFailedSize32Png;
extern const std::span<const unsigned char> kIconFailedSize16Png;
extern const std::span<const unsigned char> kBitmap129Png;
