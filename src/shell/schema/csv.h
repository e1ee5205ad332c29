#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavora::schema {

// A data file of shipped rows: lines beginning with "#" say where the rows
// come from and are skipped; the first other line names the columns; fields
// are separated by commas and may be quoted ("a, b", "say ""hi"""); an
// empty field, quoted or not, is Null.
struct CsvTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::optional<std::string>>> rows;

    // Index of a column; basic::Error 3265 (item not found) when absent.
    std::size_t column(std::string_view name) const;
};

// Raises basic::Error 3075 for a row whose field count differs from the
// header's or an unterminated quote.
CsvTable parseCsv(std::string_view text);

}  // namespace tavora::schema
