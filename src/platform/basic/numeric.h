#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavora::basic {

// Numbers read from text and whole-number conversions, following the rules the
// screens were written against.  Errors are tavora::basic::Error: 6 (overflow)
// and 13 (type mismatch).

// The number a text begins with: blanks, tabs and line feeds are skipped
// wherever they stand, "." is the only decimal point, an exponent may follow
// ("1E3", "1D3"), and reading stops at the first character that cannot continue
// the number.  A text that begins with no number gives 0 ("1,5" gives 1, "1/2"
// gives 1, "abc" gives 0).  Error 6 when the number is too large for a double.
double val(std::string_view text);

// The number a whole text converts to: blanks around it, an optional sign,
// digits with thousands separators "," in the whole part, at most one ".", an
// optional exponent.  nullopt for anything else ("", ".", "-", "2x").
std::optional<double> toNumber(std::string_view text);
bool isNumeric(std::string_view text);

// toNumber, raising error 13 when the text is not wholly a number.
double cDbl(std::string_view text);

// Nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
double roundHalfEven(double value);

// Whole numbers of 16 and 32 bits, rounded halves to even; error 6 when the
// rounded value does not fit (or is not finite), error 13 for text that is not
// wholly a number.
std::int16_t cInt(double value);
std::int16_t cInt(std::string_view text);
std::int32_t cLng(double value);
std::int32_t cLng(std::string_view text);

// The whole part rounded down (-2.5 gives -3) and rounded toward zero (-2.5
// gives -2).
double intFloor(double value);
double fix(double value);

// The value held in single precision; error 6 beyond its range.
float cSng(double value);

}  // namespace tavora::basic
