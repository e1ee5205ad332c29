#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tavora::schema {

// Data files built into the program: the schema steps ("sql/<database>/NNN-*.sql"),
// the shipped rows ("data/rows/<database>/<Table>.csv"), "data/bar_glyphs.csv"
// and the first-run settings "data/settings/Larkwell.ini".

// The text of an embedded file; raises basic::Error 53 (file not found) when absent.
std::string_view embeddedFile(std::string_view name);

// Names of the embedded files that begin with `prefix`, in name order.
std::vector<std::string_view> embeddedFileNames(std::string_view prefix);

namespace detail {
struct EmbeddedFile {
    const char* name;
    const char* text;
};
extern const EmbeddedFile embeddedFileTable[];
extern const std::size_t embeddedFileCount;
}  // namespace detail

}  // namespace tavora::schema
