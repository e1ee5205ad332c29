#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavora::basic {

// Text helpers with the rules the screens were written against.  Texts are
// byte strings; letter case is changed and ignored for the ASCII letters only,
// so UTF-8 and 8-bit texts pass through unharmed.  Positions are 1-based.

// Blanks (" ") removed from both ends, the start or the end; tabs stay.
std::string trim(std::string_view text);
std::string ltrim(std::string_view text);
std::string rtrim(std::string_view text);

std::string ucase(std::string_view text);
std::string lcase(std::string_view text);
char lcase(char c);  // A to Z only

// Comparison without regard to letter case: < 0, 0 or > 0.
int compareNoCase(std::string_view a, std::string_view b);
bool equalsNoCase(std::string_view a, std::string_view b);

// The first / last `length` characters (all of a shorter text).  Error 5 for a
// negative length.
std::string left(std::string_view text, int length);
std::string right(std::string_view text, int length);
// From the 1-based `start` on, `length` characters or to the end (length < 0
// means to the end); "" when start is past the end.  Error 5 for start < 1.
std::string mid(std::string_view text, int start, int length = -1);

// A text cut or padded with blanks on the right to exactly `width` characters,
// as a fixed-width field stores it.
std::string fixedWidth(std::string_view text, int width);

// The 1-based position of `find` in `text` from `start` on, 0 when it is not
// there; an empty `find` gives `start` (when start is within the text + 1).
// With ignoreCase the comparison disregards letter case.
int inStr(std::string_view text, std::string_view find, int start = 1, bool ignoreCase = false);

// Every occurrence of `find` (not empty) replaced by `with`, left to right.
std::string replace(std::string_view text, std::string_view find, std::string_view with);

// The pieces between the delimiters (not empty); "" gives one empty piece.
std::vector<std::string> split(std::string_view text, std::string_view delimiter);

}  // namespace tavora::basic
