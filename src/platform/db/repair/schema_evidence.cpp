#include "platform/db/repair/schema_evidence.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "platform/basic/error.h"
#include "platform/basic/text.h"
#include "platform/db/database.h"
#include "platform/db/repair/page_reader.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace {

// The entries of a schema and the columns of its tables, by name: "table
// users", "column users.sample".
std::set<std::string> itemsOf(sqlite3* db, const std::vector<SchemaEntry>& entries) {
    std::set<std::string> items;
    RepeatedRead columns(db, "SELECT name FROM pragma_table_xinfo(?1)");
    for (const auto& entry : entries) {
        // A row of the list that is no entry (damaged where SQLite reads
        // past it) tells nothing.
        const bool kind = entry.type == "table" || entry.type == "index" || entry.type == "view" ||
                          entry.type == "trigger";
        if (!kind || entry.name.empty() || entry.name.starts_with("sqlite_"))
            continue;
        items.insert(entry.type + " " + basic::lcase(entry.name));
        if (entry.type != "table")
            continue;
        columns.forEachRow(
            [&](sqlite3_stmt* row) {
                if (const auto* name = sqlite3_column_text(row, 0))
                    items.insert("column " + basic::lcase(entry.name) + "." +
                                 basic::lcase(reinterpret_cast<const char*>(name)));
            },
            entry.name);
    }
    return items;
}

struct Step {
    std::vector<SchemaEntry> entries;
    std::set<std::string> items;
};

// The program's schema at `version`, each table's entry with the columns it
// has then (their count, and their names): `model` brought there from the
// version before.
Step stepOf(const ProgramSchema& programSchema, Database& model, int version) {
    programSchema.make(model, version);
    Step step;
    model.forEachRow(
        "SELECT m.type, m.name, m.tbl_name, m.sql, CASE m.type WHEN 'table' THEN (SELECT "
        "count(*) FROM pragma_table_xinfo(m.name) WHERE hidden IN (0, 3)) ELSE 0 END FROM "
        "sqlite_master AS m WHERE m.sql IS NOT NULL",
        {}, [&](const RowView& row) {
            step.entries.push_back({row.text(0), row.text(1), row.text(2), 0, row.text(3),
                                    static_cast<std::size_t>(row.integer(4))});
        });
    step.items = itemsOf(model.connection()->handle(), step.entries);
    for (auto& entry : step.entries) {
        if (entry.type != "table")
            continue;
        const std::string prefix = "column " + basic::lcase(entry.name) + ".";
        for (auto item = step.items.lower_bound(prefix);
             item != step.items.end() && item->starts_with(prefix); ++item)
            entry.columns.push_back(item->substr(prefix.size()));
    }
    return step;
}

// The program's schema at some of its versions, each made from the one
// before on one model; an item is known from the first of them that has it.
struct ProgramSteps {
    std::map<int, Step> steps;
    std::map<std::string, int> firstStep;  // by item

    void build(const ProgramSchema& programSchema, const std::vector<int>& versions) {
        steps.clear();
        firstStep.clear();
        auto model = Database::openInMemory();
        for (const int version : versions) {
            const Step& step = steps[version] = stepOf(programSchema, model, version);
            for (const auto& item : step.items)
                firstStep.emplace(item, version);
        }
    }
    // A column a later step adds to a table an earlier one made.
    bool addedLater(const std::string& item) const {
        if (!item.starts_with("column "))
            return false;
        const auto table = firstStep.find("table " + item.substr(7, item.find('.') - 7));
        return table != firstStep.end() && firstStep.at(item) > table->second;
    }
};

std::vector<int> everyVersion(const ProgramSchema& programSchema) {
    std::vector<int> every;
    for (int version = 1; version <= programSchema.version; ++version)
        every.push_back(version);
    return every;
}

// The list of tables of a file as SQLite or its pages read it, and its items.
struct HeldList {
    std::vector<SchemaEntry> schema;
    std::set<std::string> items;
};
HeldList heldList(SalvageSource& source) {
    HeldList held;
    try {
        held.schema = source.schema();
    } catch (const basic::Error& error) {
        // Not one entry can be read: the header's version is all there is.
        if (error.number() != err::DatabaseDamaged)
            throw;
    }
    held.items = itemsOf(source.described(), held.schema);
    return held;
}

}  // namespace

ProgramEntries programEntries(const std::filesystem::path& file,
                              std::span<const std::uint8_t> bytes,
                              const ProgramSchema& programSchema) {
    if (!programSchema)
        return {};
    // The version is a signed number, as SQLite reads it.
    const std::int64_t header =
        static_cast<std::int32_t>(file_format::readBigEndian(bytes, 60, 4).value_or(0));
    SalvageSource source(file);
    source.readPagesIn(bytes);
    const HeldList list = heldList(source);
    const auto& schema = list.schema;
    const auto& held = list.items;
    ProgramSteps program;
    auto& steps = program.steps;
    auto& firstStep = program.firstStep;
    auto build = [&](const std::vector<int>& versions) { program.build(programSchema, versions); };
    const std::vector<int> every = everyVersion(programSchema);
    // A header of a version of the program's is most likely right: its
    // version and the first, which tells each table's first columns, are
    // made first, and every version only when the list gainsays it.
    const bool plausible = header >= 1 && header <= programSchema.version;
    if (plausible)
        build(header == 1 ? std::vector<int>{1} : std::vector<int>{1, static_cast<int>(header)});
    else
        build(every);
    // A step the list agrees with: it holds nothing a later step made, and
    // each of its tables has every column the step gives it (a table whose
    // entry is lost shows nothing either way).
    std::set<std::string> heldTables;
    for (const auto& entry : schema)
        if (entry.type == "table")
            heldTables.insert("table " + basic::lcase(entry.name));
    // The items of the list that gainsay a step: a garbled byte makes a
    // column or entry none the program makes.
    auto disagreements = [&](int version) {
        std::size_t against = 0;
        for (const auto& item : held) {
            const auto found = firstStep.find(item);
            if (found != firstStep.end() && found->second > version)
                ++against;
        }
        for (const auto& item : steps.at(version).items) {
            if (!item.starts_with("column "))
                continue;
            const std::string table = "table " + item.substr(7, item.find('.') - 7);
            if (heldTables.contains(table) && !held.contains(item))
                ++against;
        }
        return against;
    };
    auto agrees = [&](int version) { return disagreements(version) == 0; };
    auto unknownHeld = [&] {
        return std::any_of(held.begin(), held.end(),
                           [&](const std::string& item) { return !firstStep.contains(item); });
    };
    // What the steps made so far do not know may be a later step's.
    if (plausible && (!agrees(static_cast<int>(header)) || unknownHeld()))
        build(every);
    // Entries the program never makes, read by SQLite from a list it read
    // whole, under a header a later release may write: a newer release.
    const bool unknown = unknownHeld();
    if (unknown && source.listReadWhole() && mayBeNewerRelease(header, programSchema) &&
        programSchema.refuseNewer)
        programSchema.refuseNewer(header);
    // The header holds where the list agrees with it; otherwise the newest
    // step the list gainsays least.
    int shown = 0;
    if (plausible && agrees(static_cast<int>(header)))
        shown = static_cast<int>(header);
    std::size_t least = 0;
    for (int version = programSchema.version; version >= 1 && (shown == 0 || least > 0);
         --version) {
        if (!steps.contains(version))
            continue;
        const std::size_t against = disagreements(version);
        if (shown == 0 || against < least) {
            shown = version;
            least = against;
        }
    }
    if (shown == 0)
        shown = programSchema.version;
    if (!steps.contains(shown))
        build(every);
    ProgramEntries entries{shown, steps.at(shown).entries, std::nullopt};
    // A table's oldest rows hold the fields of the step that first made it.
    for (auto& entry : entries.entries)
        for (const auto& [version, step] : steps) {
            const auto first = std::find_if(
                step.entries.begin(), step.entries.end(), [&](const SchemaEntry& earlier) {
                    return earlier.type == "table" && basic::equalsNoCase(earlier.name, entry.name);
                });
            if (entry.type == "table" && first != step.entries.end()) {
                entry.fewestFields = first->fewestFields;
                break;
            }
        }
    entries.pagesRead = source.pagesRead();
    return entries;
}

bool mayBeNewerRelease(std::int64_t header, const ProgramSchema& programSchema) {
    return header > programSchema.version && header - programSchema.version <= kVersionsAhead;
}

bool programEntriesFit(const std::filesystem::path& file, const ProgramSchema& programSchema,
                       int header) {
    SalvageSource source(file);
    const auto held = heldList(source).items;
    ProgramSteps program;
    program.build(programSchema, everyVersion(programSchema));
    // The file's own entries and columns of the program's, and each
    // version's, the columns added later left out.
    auto own = [&](const std::set<std::string>& items) {
        std::set<std::string> kept;
        for (const auto& item : items)
            if (program.firstStep.contains(item) && !program.addedLater(item))
                kept.insert(item);
        return kept;
    };
    const std::set<std::string> fileItems = own(held);
    if (header == 0)
        return fileItems.empty();
    return std::any_of(program.steps.begin(), program.steps.end(),
                       [&](const auto& step) { return own(step.second.items) == fileItems; });
}

}  // namespace tavora::db
