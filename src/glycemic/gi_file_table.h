#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace tavora::glycemic {

// The list documents of one food category.  Only "FJ" names a different
// unacceptable document for the viewer's opening and for its list switch.
struct GIListFiles {
    std::string_view code;
    std::string_view acceptable;
    std::string_view unacceptableOnOpening;
    std::string_view unacceptableOnSwitching;
};

// Every category code with its documents, in the order of the food groups.
std::span<const GIListFiles> giFileTable();

// How the viewer came to the unacceptable list.
enum class ListEntry { Opening, Switching };

// The document of a category on one list; nothing for a code outside the
// table (codes are compared exactly).
std::optional<std::string_view> acceptableFileOf(std::string_view code);
std::optional<std::string_view> unacceptableFileOf(std::string_view code, ListEntry entry);

// The full path of a list document: the program folder's Textfiles/ + name.
std::filesystem::path listDocumentPath(std::string_view fileName);

}  // namespace tavora::glycemic
