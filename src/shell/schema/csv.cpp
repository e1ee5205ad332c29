/*
 * Parses comma-separated text into a table of optional strings. parseCsv lets dataLines pick out
 * the lines that count and splitFields cut each into fields; the first line becomes the header,
 * which fixes the field count for the rest. Lines are cut before quotes are looked at, so a quoted
 * field cannot hold a line break.
 */
#include "shell/schema/csv.h"

#include "platform/basic/error.h"

namespace tavora::schema {

namespace {

constexpr int kBadData = 3075;
constexpr int kItemNotFound = 3265;

std::vector<std::string_view> dataLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        // A last line without a newline is still taken, and the emptied view then ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Stripped before the emptiness test, so a blank line of a CRLF file is skipped too.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (!line.empty() && !line.starts_with('#'))
            lines.push_back(line);
    }
    return lines;
}

// A quote switches the mode anywhere in a field, not only at its start: a"b,c"d is the single
// field ab,cd.
std::vector<std::optional<std::string>> splitFields(std::string_view line) {
    std::vector<std::optional<std::string>> fields;
    std::string field;
    bool quoted = false;
    const auto finish = [&] {
        fields.push_back(field.empty() ? std::nullopt : std::optional(field));
        field.clear();
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            finish();
        } else {
            field += c;
        }
    }
    if (quoted)
        throw basic::Error(kBadData, "Unterminated quote in data line: " + std::string(line));
    // No comma follows the last field, so it is finished here; a line ending in a comma thus gets
    // a closing Null.
    finish();
    return fields;
}

}  // namespace

std::size_t CsvTable::column(std::string_view name) const {
    // When a name occurs twice, the first column is the one found.
    for (std::size_t i = 0; i < header.size(); ++i)
        if (header[i] == name)
            return i;
    throw basic::Error(kItemNotFound, "No column " + std::string(name) + " in data file");
}

CsvTable parseCsv(std::string_view text) {
    CsvTable table;
    const auto lines = dataLines(text);
    // Text without data lines gives a table with neither header nor rows, in which column finds
    // nothing.
    if (lines.empty())
        return table;
    for (auto& name : splitFields(lines.front()))
        table.header.push_back(name.value_or(""));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        auto fields = splitFields(lines[i]);
        if (fields.size() != table.header.size())
            throw basic::Error(kBadData,
                               "Data line does not match its header: " + std::string(lines[i]));
        table.rows.push_back(std::move(fields));
    }
    return table;
}

}  // namespace tavora::schema
