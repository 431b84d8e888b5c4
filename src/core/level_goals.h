// The experience at which each skill level and each common level is
// reached. The rules count against them, and the experience bars carry
// them as printed labels, made when the pictures are loaded.
#pragma once

inline constexpr int skillLevelThresholds[5] = {2000, 6000, 12000, 24000, 50000};
inline constexpr int commonLevelThresholds[10] = {3000, 9000, 18000, 30000, 45000, 63000, 84000, 108000, 135000, 0};
