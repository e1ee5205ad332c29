#pragma once

// Users.Sample tells the user's own profiles (0) from the sample profiles a
// new data folder ships (-1).  Signing in, the default profile and the
// profile lists know only the user's own; the review of a sample lists only
// the samples, and saving a reviewed sample makes it the user's own.

namespace tavora::shell {

// Conditions on a Users row, for a WHERE clause.
inline constexpr const char* kOwnProfile = "Sample = 0";
inline constexpr const char* kSampleProfile = "Sample <> 0";

}  // namespace tavora::shell
