// The commands of the "&Sample Rate" menus, which ensemble files also store as the chosen
// rate: kCmRateBase + n selects rate index n, the port's rate code 15 - n. The board list
// offers kCmRate15 (20000 Hz) down to kCmRate3 (80000 Hz), the wave list kCmRate13 (22050 Hz),
// kCmRate9, kCmRate6, kCmRate4, kCmRate3 and kCmRate2 (132300 Hz).
#pragma once

inline constexpr int kCmRateBase = 1100;
inline constexpr int kCmRate2 = kCmRateBase + 2;
inline constexpr int kCmRate3 = kCmRateBase + 3;
inline constexpr int kCmRate4 = kCmRateBase + 4;
inline constexpr int kCmRate5 = kCmRateBase + 5;
inline constexpr int kCmRate6 = kCmRateBase + 6;
inline constexpr int kCmRate7 = kCmRateBase + 7;
inline constexpr int kCmRate8 = kCmRateBase + 8;
inline constexpr int kCmRate9 = kCmRateBase + 9;
inline constexpr int kCmRate10 = kCmRateBase + 10;
inline constexpr int kCmRate11 = kCmRateBase + 11;
inline constexpr int kCmRate12 = kCmRateBase + 12;
inline constexpr int kCmRate13 = kCmRateBase + 13;
inline constexpr int kCmRate14 = kCmRateBase + 14;
inline constexpr int kCmRate15 = kCmRateBase + 15;
