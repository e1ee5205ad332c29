#pragma once

#include <string>

namespace tavora::db {

// A text a damaged byte or two made of `text`: of its length, differing in
// a few bytes.
bool fewBytesOff(const std::string& damaged, const std::string& text);

}  // namespace tavora::db
