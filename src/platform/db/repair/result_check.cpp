/*
 * Puts a repaired file through the start-up check and sorts the findings by whose objects they
 * concern. Page numbers are gathered from all finding lines first, since the file's object list
 * and the owners of those pages are each read once and handed to a lookup from line to object
 * names. Each line's names are then divided between objects that can be left out and those that
 * cannot. The time of each check goes into two process-wide totals.
 */
#include "platform/db/repair/result_check.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <ctime>
#include <map>
#include <set>
#include <string_view>

#include "platform/basic/error.h"
#include "platform/basic/text.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "platform/db/program_objects.h"
#include "platform/db/repair/page_reader.h"
#include "platform/db/repair/start_up_check.h"

namespace tavora::db {

namespace {

// Both totals are atomic, so checks ending on different threads lose no time. They only grow, and
// nothing here resets them.
std::atomic<std::int64_t> checkNanoseconds{0};
std::atomic<std::int64_t> checkCpuNanoseconds{0};

// Adds the time from its making to its end to the checks' time.
class CheckTimer {
  public:
    CheckTimer() = default;
    ~CheckTimer() {
        checkNanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now() - start_)
                                .count();
        // The ticks are scaled as a double, so the factor of 1e9 cannot overflow clock_t. With
        // CLOCKS_PER_SEC at 1000000, 2500 ticks become 2500000 ns.
        checkCpuNanoseconds += static_cast<std::int64_t>(
            static_cast<double>(std::clock() - cpuStart_) * 1e9 / CLOCKS_PER_SEC);
    }
    // A copy would add the same span a second time when it ended.
    CheckTimer(const CheckTimer&) = delete;
    CheckTimer& operator=(const CheckTimer&) = delete;

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::clock_t cpuStart_ = std::clock();
};

// An object of the list of tables of the checked file.
struct ListedObject {
    std::string type;
    std::string name;
    std::string table;
    bool constraintIndex = false;  // an index its table's constraints make
    bool isVirtual = false;
};

// The file's objects; none when its list cannot be read.
std::vector<ListedObject> objectsOf(const std::filesystem::path& file) {
    std::vector<ListedObject> objects;
    try {
        auto db = Database::open(file, {.readOnly = true});
        // SQLite keeps no SQL text for the indexes it makes itself for UNIQUE and PRIMARY KEY, so
        // a NULL marks them. For those rows the prefix comparison is NULL too, which coalesce
        // turns into 0. The 14 characters compared are the length of 'CREATE VIRTUAL'.
        db.forEachRow(
            "SELECT type, name, tbl_name, sql IS NULL, "
            "coalesce(upper(substr(ltrim(sql), 1, 14)) = 'CREATE VIRTUAL', 0) FROM sqlite_master",
            {}, [&](const RowView& row) {
                objects.push_back({row.text(0), row.text(1), row.text(2),
                                   row.text(0) == "index" && row.integer(3) != 0,
                                   row.integer(4) != 0});
            });
    } catch (const basic::Error&) {
        // Rows read before the failure are dropped, so no partial list is taken for the whole.
        objects.clear();
    }
    return objects;
}

// The pages a line names (SQLite's "Fragmentation of ... on page N" too).
std::vector<std::int64_t> pagesOf(std::string_view line) {
    std::vector<std::int64_t> pages;
    // The search respects case, and pages come out by phrase rather than by place in the line. A
    // page named twice is listed twice, which does no harm to callers that gather names or pages
    // in sets.
    for (const std::string_view before : {"On tree page ", "Page ", "reference to page ",
                                          "of page ", "on page "})
        for (auto at = line.find(before); at != line.npos; at = line.find(before, at + 1)) {
            std::size_t digit = at + before.size();
            std::int64_t page = 0;
            for (; digit < line.size() && std::isdigit(static_cast<unsigned char>(line[digit]));
                 ++digit)
                page = page * 10 + (line[digit] - '0');
            // A phrase with no digit after it gives no page: "Page 12: never used" gives 12, "on
            // page x" nothing.
            if (digit > at + before.size())
                pages.push_back(page);
        }
    return pages;
}

// The tree each of `pages` belongs to in the file, by SQLite's dbstat;
// none where the file's trees cannot be walked.
std::map<std::int64_t, std::string> ownersOf(const std::filesystem::path& file,
                                             const std::set<std::int64_t>& pages) {
    std::map<std::int64_t, std::string> owners;
    if (pages.empty())
        return owners;
    try {
        auto db = Database::open(file, {.readOnly = true});
        db.forEachRow("SELECT pageno, name FROM dbstat", {}, [&](const RowView& row) {
            // dbstat has a row for each page of the trees, so only the pages asked for are kept.
            if (pages.contains(row.integer(0)))
                owners[row.integer(0)] = row.text(1);
        });
    } catch (const basic::Error&) {
        owners.clear();
    }
    return owners;
}

// For a table t, "NULL value in t.c" matches by "in t.", and "row 3 missing from index i" matches
// index i by its ending. The comparison respects case.
bool namesObject(std::string_view line, const std::string& name) {
    for (const std::string_view before : {"index ", "for ", "in "})
        if (line.ends_with(std::string(before) + name))
            return true;
    return line.find("in " + name + ".") != line.npos ||
           line.find("(" + name + ")") != line.npos;
}

// What a line names, each object as it would be left out: an index a
// table's constraints make as its table, a shadow table as its virtual
// table.
class Names {
  public:
    Names(std::vector<ListedObject> objects, std::map<std::int64_t, std::string> owners)
        : objects_(std::move(objects)), owners_(std::move(owners)) {}

    std::set<std::string> of(std::string_view line) const {
        std::set<std::string> named;
        for (const auto& object : objects_)
            if (namesObject(line, object.name))
                named.insert(standingFor(object));
        for (const std::int64_t page : pagesOf(line))
            if (const auto owner = owners_.find(page); owner != owners_.end()) {
                // The owner may be missing from the object list, as the schema's own tree is,
                // since sqlite_master has no row for itself. It then goes by the name dbstat
                // gives.
                const auto* object = find(owner->second);
                named.insert(object ? standingFor(*object) : owner->second);
            }
        return named;
    }

  private:
    const ListedObject* find(const std::string& name) const {
        const auto found = std::find_if(objects_.begin(), objects_.end(), [&](const auto& object) {
            return basic::equalsNoCase(object.name, name);
        });
        return found == objects_.end() ? nullptr : &*found;
    }

    // With a virtual table docs, the table docs_content stands for docs because its first five
    // characters are "docs_". A table named documents stands for itself.
    std::string standingFor(const ListedObject& object) const {
        if (object.constraintIndex)
            return object.table;
        if (object.type == "table" && !object.isVirtual)
            for (const auto& other : objects_)
                if (other.isVirtual && object.name.size() > other.name.size() &&
                    basic::equalsNoCase(object.name.substr(0, other.name.size() + 1),
                                        other.name + "_"))
                    return other.name;
        return object.name;
    }

    std::vector<ListedObject> objects_;
    std::map<std::int64_t, std::string> owners_;
};

}  // namespace

ResultCheck resultCheck(const std::filesystem::path& file, const ProgramSchema& programSchema,
                        bool personsFile) {
    // Declared first and so destroyed last, the timer covers every return and the lookups after
    // the check.
    const CheckTimer timed;
    // The result's pages are no read of the damaged file's: counted apart.
    const file_format::ScopedPageReadTally resultsOwn;
    const FileCheck check = checkAtStart(file, programSchema, personsFile);
    std::vector<std::string> findings = check.findings;
    // Damage reported without finding lines becomes the one finding, so it cannot pass for a sound
    // result.
    if (check.damage && findings.empty())
        findings.push_back(*check.damage);
    const auto injected = detail::resultFinding();
    // A sound result returns here, sparing the second opening of the file and the walk of its
    // trees.
    if (findings.empty() && !injected)
        return {};
    std::set<std::int64_t> pages;
    for (const auto& line : findings)
        for (const std::int64_t page : pagesOf(line))
            pages.insert(page);
    if (injected)
        for (const std::int64_t page : pagesOf(*injected))
            pages.insert(page);
    const Names names(objectsOf(file), ownersOf(file, pages));
    // An injected finding counts only if it names an object of this file, which is why its pages
    // were looked up with the rest. Added last, it never displaces a real first finding.
    if (injected && !names.of(*injected).empty())
        findings.push_back(*injected);
    ResultCheck result;
    if (findings.empty())
        return result;
    result.damage = findings.front();
    const std::set<std::string> program = programObjectsOf(programSchema);
    std::set<std::string> told;  // in lower case
    for (const auto& line : findings) {
        const auto named = names.of(line);
        // Once set, the flag stays set, while later lines still add to the person's objects.
        result.beyondLeavingOut = result.beyondLeavingOut || named.empty();
        for (const auto& name : named) {
            const std::string lower = basic::lcase(name);
            if (program.contains(lower) || lower.starts_with("sqlite_"))
                result.beyondLeavingOut = true;
            else if (told.insert(lower).second)
                result.personsObjects.push_back({name, line});
        }
    }
    return result;
}

// A check still running is not included, as its timer adds only when it ends.
detail::CheckTime detail::resultCheckTimeSoFar() {
    return {std::chrono::nanoseconds(checkNanoseconds),
            std::chrono::nanoseconds(checkCpuNanoseconds)};
}

}  // namespace tavora::db
