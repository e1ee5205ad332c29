#pragma once

namespace tavora::profiles {

// The slider of the heart-rate calculator: percent of the maximum heart rate.
inline constexpr int kHeartRatePercentMin = 50;
inline constexpr int kHeartRatePercentMax = 85;
inline constexpr int kHeartRatePercentOpening = 65;

// Int((220 - age) x (percent / 100)): the quotient first, then the product,
// then rounded down.
int targetHeartRate(double age, int percent);

}  // namespace tavora::profiles
