#pragma once

#include <string>
#include <string_view>

namespace tavora::basic {

class Variant;

// Numbers as text, the way the screens and printouts show them.

// The general form of a number: up to 15 significant digits, no trailing zeros,
// a leading "0" before the point ("0.5", "-2.25", "2520"), and the exponent
// form from 1E+15 up and below 0.0001 ("1E+15", "1.5E-05").  This is what a
// number becomes when it is joined to a text or written into a box.
std::string cStr(double value);
// The same for a single-precision value, with up to 7 significant digits.
std::string cStrSingle(float value);

// A number turned into text with its sign place: a blank before a number that
// is not negative, and no "0" before the point (" 12", " .5", "-.5").
std::string str(double value);

// A number printed on its own on a picture or the printer: the general form
// with a blank before it when it is not negative and a blank after it
// (" 12 ", "-3.5 ").
std::string printed(double value);

// A number in a picture pattern, rounded to the pattern's last digit with
// halves away from zero:
//   "0"  a digit, shown always (leading and trailing zeros included);
//   "#"  a digit, shown only when significant (so 0 in "###" shows nothing);
//   "."  the decimal point (the first one), always shown;
//   ","  between digit places: thousands separators in the whole part;
//   "%"  shows "%" and multiplies the value by 100;
//   "\x" shows the character x; "text" in double quotes shows the text;
//   anything else is shown as it stands.
// Whole digits beyond the pattern's places are all shown.  A negative value
// that does not round to zero gets "-" in front.
// "###.00": 0.5 -> ".50"; "##0.00": 0.5 -> "0.50"; "#####.#": 12 -> "12.";
// "###,##0": 1234.5 -> "1,235"; "##0.##": 25.5 -> "25.5"; "###\%": 45 -> "45%".
std::string format(double value, std::string_view pattern);

// A value in a pattern: Null gives ""; numbers (and text that is wholly a
// number) go through the number pattern; dates and date-times through the
// date pattern of date_text.h; any other text comes back unchanged.  The
// pattern "Yes/No" shows a number as "No" when it is 0 and "Yes" otherwise.
std::string format(const Variant& value, std::string_view pattern);

}  // namespace tavora::basic
