#pragma once
/// The two roundings of the statistics. Both round halves to the even neighbour (the default
/// rounding mode), so the screens show the same whole numbers in every build.

#include <cmath>

namespace Halvex::MatchEngine::Statistics {

/// A single-precision value rounded to a whole number, ties to even (12.5 → 12, 13.5 → 14).
inline int RoundToWhole(float value) {
    return static_cast<int>(std::nearbyint(value));
}

/// A single-precision sum widened to double and rounded to one decimal, ties to even
/// (1.25 → 1.2; 1.05f, which lies just below 1.05, → 1.0).
inline float RoundToTenth(float sum) {
    return static_cast<float>(std::nearbyint(static_cast<double>(sum) * 10.0) / 10.0);
}

} // namespace Halvex::MatchEngine::Statistics
