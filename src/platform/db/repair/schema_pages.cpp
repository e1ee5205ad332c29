/*
 * Reads a damaged database's schema table from its raw pages, and works out from the same pages
 * which text encoding its statements are in. Both reads walk the tree from page 1, then scan the
 * other pages by number, decoding each leaf's cells into records. For the entries, a record passes
 * through entryOf, which needs a TextReader to turn its fields into UTF-8, and the results are
 * sorted and reduced to one per name. The encoding probe compares stored bytes instead, so it does
 * not depend on the encoding the header states.
 */
#include "platform/db/repair/schema_pages.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <set>
#include <string_view>

#include "platform/basic/text.h"
#include "platform/db/repair/btree_walk.h"
#include "platform/db/repair/file_in_memory.h"
#include "platform/db/repair/row_inserter.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace {

using file_format::FieldValue;
using file_format::Record;

// The text fields of a record as UTF-8, whatever the file's encoding:
// SQLite converts them.
class TextReader {
  public:
    // SQLite does the conversion: a field is bound to SELECT ?1 in the file's encoding, and
    // sqlite3_column_text hands it back as UTF-8.
    explicit TextReader(std::uint32_t textEncoding)
        : encoding_(sqliteEncoding(textEncoding)),
          db_(openSqliteFile(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)),
          select_(prepareOn(db_.get(), "SELECT ?1", ":memory:")) {}

    std::optional<std::string> text(const FieldValue& field) {
        if (field.type != FieldValue::Type::Text)
            return std::nullopt;
        // The statement still stands on the row of the call before, and SQLite refuses to bind to
        // it until it is reset.
        sqlite3_reset(select_.get());
        bindFieldValue(select_.get(), 1, field, encoding_);
        if (const int rc = sqlite3_step(select_.get()); rc != SQLITE_ROW)
            raiseSqliteError(rc, db_.get());
        const auto* text = sqlite3_column_text(select_.get(), 0);
        // The length is asked for after sqlite3_column_text, so it counts the bytes of the
        // converted UTF-8 text. A null pointer becomes an empty string, which callers can tell
        // from a field that is not text.
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<std::size_t>(sqlite3_column_bytes(select_.get(), 0)))
                    : std::string();
    }

  private:
    int encoding_;
    // Declared before select_, which is prepared on it: members are destroyed in reverse, so the
    // statement goes before its connection.
    detail::ConnectionHandle db_;
    detail::StatementHandle select_;
};

// The entry a record of the schema table holds; none when the record is
// not one.
std::optional<SchemaEntry> entryOf(const Record& record, TextReader& reader) {
    // The range check keeps the cast to 32 bits below from losing anything. Root page 0 passes,
    // since views and triggers have no tree.
    if (record.size() != 5 || record[3].type != FieldValue::Type::Integer ||
        record[3].integer < 0 || record[3].integer > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    const auto type = reader.text(record[0]);
    const auto name = reader.text(record[1]);
    const auto table = reader.text(record[2]);
    if (!type || !name || !table || name->empty() ||
        (*type != "table" && *type != "index" && *type != "view" && *type != "trigger"))
        return std::nullopt;
    std::string sql;
    // Only an index may have a null statement, as those SQLite makes for a UNIQUE or PRIMARY KEY
    // constraint do. A number or blob here refuses the record, even for an index.
    if (const auto text = reader.text(record[4]))
        sql = *text;
    else if (record[4].type != FieldValue::Type::Null || *type != "index")
        return std::nullopt;
    if (!sql.empty() && !basic::lcase(sql.substr(0, 6)).starts_with("create"))
        return std::nullopt;
    return SchemaEntry{*type, *name, *table, static_cast<std::uint32_t>(record[3].integer), sql};
}

using Found = std::vector<std::pair<std::int64_t, SchemaEntry>>;  // by rowid

// The entries among a page's records; with `every`, none unless every record
// is one and one at least has its CREATE statement.
Found entriesOn(const file_format::ReadPage& page, TextReader& reader, bool every) {
    Found found;
    bool statement = false;
    for (const auto& cell : page.cells) {
        const auto record = file_format::decodeRecord(cell.payload);
        auto entry = record ? entryOf(*record, reader) : std::nullopt;
        if (!entry) {
            // One record that is no entry rules out the whole page, whatever was found on it
            // before.
            if (every)
                return {};
            continue;
        }
        statement = statement || !entry->sql.empty();
        found.emplace_back(cell.rowid, std::move(*entry));
    }
    // A page holding nothing but indexes without statements is refused too, as is one without
    // cells.
    return every && !statement ? Found{} : found;
}

// Whether page `number` is a table leaf whose records all have the kinds
// of fields an entry has, read from the page alone: the overflow pages of
// other tables' rows are not read in the search for entries.
bool entriesShaped(const file_format::PageFile& file, std::uint32_t number) {
    const auto page = file_format::readBtreePage(file, number);
    if (!page || page->type != file_format::PageType::TableLeaf)
        return false;
    // One record serves all cells. A leaf without cells passes this test, and entriesOn then finds
    // nothing on it.
    Record record;
    for (std::size_t i = 0; i < page->cellOffsets.size(); ++i) {
        if (!file_format::fieldKindsOnPage(file, *page, i, record) || record.size() != 5 ||
            record[0].type != FieldValue::Type::Text || record[1].type != FieldValue::Type::Text ||
            record[2].type != FieldValue::Type::Text || record[3].type != FieldValue::Type::Integer)
            return false;
    }
    return true;
}

}  // namespace

SchemaPages schemaFromPages(const std::filesystem::path& path) {
    const FileInMemory inMemory(path);
    return schemaFromPages(inMemory.bytes());
}

SchemaPages schemaFromPages(std::span<const std::uint8_t> bytes) {
    const file_format::PageFile file(bytes);
    file_format::PageCache pages(file);
    TextReader reader(file.textEncoding());
    Found onTree;
    Found onLeaves;
    // Indexed by page number, which starts at 1, so slot 0 stays unused. The count is widened
    // before 1 is added, so the sum cannot wrap at 32 bits.
    std::vector<bool> reached(std::size_t{file.pageCount()} + 1);
    const auto reach = file_format::reachTree(pages, 1, file_format::TreeKind::Table,
                                              [](std::uint32_t) { return false; });
    for (const auto& [number, range] : reach.pages) {
        reached[number] = true;
        for (auto& entry : entriesOn(*pages.read(number), reader, false))
            onTree.push_back(std::move(entry));
    }
    const auto free = file_format::readFreeList(file);
    for (std::uint32_t number = 2; number <= file.pageCount(); ++number) {
        // The order matters: entriesShaped runs only on pages the earlier tests leave, and
        // pages.read, which brings in full payloads, only on those it accepts.
        const auto* page = reached[number] || free.pages[number] ||
                                   file.isBookkeepingPage(number) || !entriesShaped(file, number)
                               ? nullptr
                               : pages.read(number);
        if (page && page->page.type == file_format::PageType::TableLeaf)
            for (auto& entry : entriesOn(*page, reader, true))
                onLeaves.push_back(std::move(entry));
    }
    // In the order of their rowids, the first of each name.
    const auto ordered = [](Found found) {
        // The sort is stable, so of two entries with equal rowids the one found first stays first,
        // and the tree's were put ahead of the leaves'. With different rowids the lower wins:
        // "Items" at rowid 3 on a stray leaf displaces "items" at rowid 5 in the tree.
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<SchemaEntry> entries;
        std::set<std::string> names;
        for (auto& [rowid, entry] : found)
            if (names.insert(basic::lcase(entry.name)).second)
                entries.push_back(std::move(entry));
        return entries;
    };
    Found every = onTree;
    every.insert(every.end(), onLeaves.begin(), onLeaves.end());
    // With a broken tree both lists returned are the same.
    if (!reach.whole)
        onTree = every;
    return {ordered(std::move(onTree)), ordered(std::move(every))};
}

namespace {

// The encodings in which a schema record's statement reads "CREATE".
unsigned createEncodings(const Record& record) {
    if (record.size() != 5 || record[4].type != FieldValue::Type::Text)
        return 0;
    const std::string_view create = "CREATE";
    const auto& bytes = record[4].bytes;
    unsigned found = 0;
    for (const std::uint32_t encoding : {1u, 2u, 3u}) {
        const std::size_t width = encoding == 1 ? 1 : 2;
        // Six bytes are needed in UTF-8, twelve in UTF-16.
        if (bytes.size() < create.size() * width)
            continue;
        bool reads = true;
        for (std::size_t i = 0; i < create.size() && reads; ++i) {
            // `at` is the letter's byte and `zero` its other half. For the second letter, i = 1,
            // little-endian has the letter at 2 and the zero at 3, big-endian the letter at 3 and
            // the zero at 2.
            const std::size_t at = i * width + (encoding == 3 ? 1 : 0);
            const std::size_t zero = encoding == 2 ? at + 1 : encoding == 3 ? at - 1 : at;
            reads = std::toupper(bytes[at]) == create[i] && (width == 1 || bytes[zero] == 0);
        }
        if (reads)
            found |= 1u << encoding;
    }
    return found;
}

}  // namespace

std::optional<std::uint32_t> schemaTextEncoding(std::span<const std::uint8_t> bytes) {
    // A probe of the header's claims: its reads are counted apart, and
    // forgotten.
    const file_format::ScopedPageReadTally probe;
    const file_format::PageFile file(bytes);
    file_format::PageCache pages(file);
    unsigned found = 0;
    auto look = [&](std::uint32_t number) {
        if (const auto* page = pages.read(number);
            page && page->page.type == file_format::PageType::TableLeaf)
            for (const auto& cell : page->cells)
                if (const auto record = file_format::decodeRecord(cell.payload))
                    found |= createEncodings(*record);
    };
    const auto reach = file_format::reachTree(pages, 1, file_format::TreeKind::Table,
                                              [](std::uint32_t) { return false; });
    for (const auto& [number, range] : reach.pages)
        look(number);
    // Runs only if the tree gave no encoding, and stops after the first page that gives one.
    for (std::uint32_t number = 2; found == 0 && number <= file.pageCount(); ++number)
        look(number);
    // Each encoding has its own bit: 2, 4 and 8 for 1, 2 and 3. Statements in both 1 and 2 make 6,
    // which equals no single bit, so the answer is none.
    for (const std::uint32_t encoding : {1u, 2u, 3u})
        if (found == 1u << encoding)
            return encoding;
    return std::nullopt;
}

// Unlike entryOf, this converts no text and tests neither for an empty name, nor the root page's
// range, nor how the statement begins.
bool ofTheListsShape(const file_format::Record& record) {
    using Type = file_format::FieldValue::Type;
    if (record.size() != 5 || record[0].type != Type::Text || record[1].type != Type::Text ||
        record[2].type != Type::Text || record[3].type != Type::Integer ||
        (record[4].type != Type::Text && record[4].type != Type::Null))
        return false;
    const std::string_view type(reinterpret_cast<const char*>(record[0].bytes.data()),
                                record[0].bytes.size());
    return type == "table" || type == "index" || type == "view" || type == "trigger";
}

}  // namespace tavora::db
