#include "platform/db/repair/virtual_entries.h"

#include <algorithm>
#include <atomic>

#include "platform/basic/text.h"
#include "platform/db/like_builder.h"
#include "platform/db/repair/list_written.h"
#include "platform/db/repair/object_savepoint.h"
#include "platform/db/repair/salvage.h"
#include "platform/db/repair/statement_gate.h"
#include "platform/db/repair/virtual_reads.h"
#include "platform/db/repair/virtual_use.h"
#include "platform/db/result_codes.h"
#include "platform/db/sql_scanner.h"

namespace tavora::db {

namespace {

// The module's own check of a virtual table, as a statement; none for a
// module that has none.
std::string checkOf(const SchemaEntry& entry) {
    const std::string module = moduleOf(entry);
    const std::string name = quoteIdentifier(entry.name);
    if (isTextModule(module))
        return "INSERT INTO main." + name + " (" + name + ") VALUES ('integrity-check')";
    if (isRtreeModule(module))
        return kRtreeCheck;
    return {};
}

std::atomic<int> checksRun{0};

// Whether the check `sql` of the virtual table `table` (its parameter, if
// it takes one) finds it whole: it runs, and gives no row but 'ok'.
bool passes(sqlite3* db, const std::string& sql, const std::string& table) {
    ++checksRun;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    if (sqlite3_bind_parameter_count(statement) > 0)
        sqlite3_bind_text(statement, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    bool whole = true;
    int rc = sqlite3_step(statement);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(statement)) {
        const auto* text = sqlite3_column_text(statement, 0);
        whole = whole && text && std::string(reinterpret_cast<const char*>(text)) == "ok";
    }
    sqlite3_finalize(statement);
    return whole && rc == SQLITE_DONE;
}

// Whether the table `table` lost rows (an unknown number included) or had
// rows set aside, as `report` tells.
bool lostAnyRows(const SalvageReport& report, const std::string& table) {
    const auto before = report.rowsBefore.find(table);
    const auto after = report.rowsAfter.find(table);
    const std::int64_t kept = after == report.rowsAfter.end() ? 0 : after->second;
    const auto aside = report.setAsideFrom.find(table);
    return (before != report.rowsBefore.end() && (before->second < 0 || before->second > kept)) ||
           (aside != report.setAsideFrom.end() && aside->second > 0);
}

// The entry of the table `name` in `db`'s list, its statement read.
SchemaEntry entryIn(sqlite3* db, const std::string& name) {
    SchemaEntry entry;
    entry.type = "table";
    entry.name = name;
    forEachRowOn(
        db, "SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = ?1",
        [&](sqlite3_stmt* row) {
            if (const auto* sql = sqlite3_column_text(row, 0))
                entry.sql = reinterpret_cast<const char*>(sql);
        },
        name);
    return entry;
}

// Whether 'rebuild' can make the full-text table's index again: it keeps
// its own content, or its content= table is in `db`.
bool rebuildable(sqlite3* db, const SchemaEntry& entry) {
    if (!isTextModule(moduleOf(entry)))
        return false;
    const auto content = contentTableOf(entry);
    return !content || (!content->empty() && isListed(db, *content));
}

}  // namespace

bool passesItsModulesCheck(sqlite3* db, const SchemaEntry& entry) {
    return passes(db, checkOf(entry), entry.name);
}

int detail::moduleChecksRun() {
    return checksRun;
}

std::string keptAsHeld(const std::string& message) {
    return "kept as the file held it; this program cannot use it: " + message;
}

std::string keptAsPlainTables(const std::string& message) {
    return "kept as plain tables: its module could not use them: " + message +
           "; to make it again, drop them first";
}

void rebuildTextIndexes(const std::filesystem::path& file, std::vector<ObjectNotMade>& named) {
    if (std::none_of(named.begin(), named.end(),
                     [](const ObjectNotMade& object) { return object.what == kIndexNotWhole; }))
        return;
    auto connection = openSqliteFile(file, SQLITE_OPEN_READWRITE);
    sqlite3* db = connection.get();
    std::vector<ObjectNotMade> plain;
    std::erase_if(named, [&](const ObjectNotMade& object) {
        if (object.what != kIndexNotWhole)
            return false;
        const SchemaEntry entry = entryIn(db, object.name);
        if (!rebuildable(db, entry))
            return false;
        const std::string name = quoteIdentifier(entry.name);
        execOn(db, file, "BEGIN");
        bool whole = false;
        std::optional<ObjectError> unread;
        if (const auto failed = inObjectSavepoint(db, file, [&] {
                const int rc = runFirstStatement(
                    db, "INSERT INTO main." + name + " (" + name + ") VALUES ('rebuild')");
                if (rc != SQLITE_OK)
                    return rc;
                unread = readsThroughModule(db, entry);
                return unread ? unread->code : SQLITE_OK;
            })) {
            // Its module cannot use its shadow tables, or cannot read them
            // once rebuilt: they stay as plain tables, its entry left out.
            removeListEntry(db, file, entry.name);
            plain.push_back(
                {entry.name, keptAsPlainTables(unread ? unread->message : failed->message)});
            whole = true;
        } else {
            whole = passesItsModulesCheck(db, entry);
        }
        execOn(db, file, "COMMIT");
        return whole;
    });
    named.insert(named.end(), plain.begin(), plain.end());
}

bool isVirtualTable(const SchemaEntry& entry) {
    const auto tokens = detail::tokenizeSql(entry.sql);
    return entry.type == "table" && tokens.size() > 1 && tokens[0].isWord("CREATE") &&
           tokens[1].isWord("VIRTUAL");
}

namespace {

// Whether `entry` is a shadow table of the virtual table named `owner`: a
// table whose name is the virtual table's, an underscore, and more.
bool isShadowOf(const SchemaEntry& entry, const std::string& owner) {
    return entry.type == "table" && entry.name.size() > owner.size() + 1 &&
           basic::equalsNoCase(entry.name.substr(0, owner.size() + 1), owner + "_");
}

}  // namespace

const SchemaEntry* virtualTableOf(const SchemaEntry& entry, const std::vector<SchemaEntry>& schema) {
    const auto owner = std::find_if(schema.begin(), schema.end(), [&](const SchemaEntry& owner) {
        return isVirtualTable(owner) && isShadowOf(entry, owner.name);
    });
    return owner == schema.end() ? nullptr : &*owner;
}

std::string lostVirtualTableOf(const SchemaEntry& entry, const std::vector<SchemaEntry>& schema) {
    const auto cut = entry.name.rfind('_');
    if (entry.type != "table" || isVirtualTable(entry) || cut == std::string::npos || cut == 0 ||
        cut + 1 == entry.name.size())
        return {};
    const std::string owner = entry.name.substr(0, cut);
    const bool named = std::any_of(schema.begin(), schema.end(), [&](const SchemaEntry& other) {
        return basic::equalsNoCase(other.name, owner);
    });
    const bool another = std::any_of(schema.begin(), schema.end(), [&](const SchemaEntry& other) {
        return !basic::equalsNoCase(other.name, entry.name) && isShadowOf(other, owner);
    });
    return named || !another ? std::string{} : owner;
}

bool isShadowTable(const SchemaEntry& entry, const std::vector<SchemaEntry>& schema) {
    return virtualTableOf(entry, schema) != nullptr;
}

std::vector<const SchemaEntry*> shadowTablesOf(const SchemaEntry& owner,
                                               const std::vector<SchemaEntry>& schema) {
    std::vector<const SchemaEntry*> shadows;
    for (const SchemaEntry& entry : schema)
        if (isShadowOf(entry, owner.name))
            shadows.push_back(&entry);
    return shadows;
}

bool VirtualEntries::take(const SchemaEntry& entry) {
    if (!isVirtualTable(entry))
        return false;
    entries_.push_back(entry);
    return true;
}

void VirtualEntries::writeEntry(const SchemaEntry& entry) {
    writeListEntries(db_, target_,
                     "INSERT INTO main.sqlite_master (type, name, tbl_name, rootpage, sql) "
                     "VALUES ('table', ?1, ?1, 0, ?2)",
                     {{entry.name, firstStatementAsWritten(entry.sql)}});
}

// An fts5 table's _config without its version row has it again, as this
// SQLite writes it (4), the row counted as written: its module then loads
// it.  True when other rows of it were lost: its settings.
bool VirtualEntries::restoreVersion(const SchemaEntry& entry, SalvageReport& report) {
    const std::string config = entry.name + "_config";
    if (moduleOf(entry) != "fts5" || !isListed(db_, config))
        return false;
    bool versioned = false;
    forEachRowOn(db_, "SELECT 1 FROM main." + quoteIdentifier(config) + " WHERE k = 'version'",
                 [&](sqlite3_stmt*) { versioned = true; });
    std::int64_t lost = 0;
    const auto before = report.rowsBefore.find(config);
    const std::int64_t kept = report.rowsAfter[config];
    if (before != report.rowsBefore.end())
        lost = before->second < 0 ? 1 : before->second - kept - (versioned ? 0 : 1);
    const auto aside = report.setAsideFrom.find(config);
    lost += aside == report.setAsideFrom.end() ? 0 : aside->second;
    if (!versioned) {
        const auto insert = prepareOn(
            db_,
            ("INSERT INTO main." + quoteIdentifier(config) + " (k, v) VALUES ('version', 4)")
                .c_str(),
            target_);
        if (const int rc = sqlite3_step(insert.get()); rc != SQLITE_DONE)
            raiseSqliteError(rc, db_, target_.string());
        ++report.rowsAfter[config];
    }
    return lost > 0;
}

void VirtualEntries::write(SalvageReport& report, const std::vector<SchemaEntry>& schema) {
    auto& named = report.notMade;
    for (const SchemaEntry& entry : entries_) {
        // One the statement gate did not take is never written back.
        if (entry.refused) {
            named.push_back({entry.name, keptAsPlainTables(*entry.refused)});
            continue;
        }
        if (const auto lacked = lackedHere(db_, entry)) {
            writeEntry(entry);
            named.push_back({entry.name, keptAsHeld(*lacked)});
            continue;
        }
        // A shadow table not as its module makes it is not written to.
        const auto unlike = shadowTableUnlike(db_, entry);
        const bool settingsLost = !unlike && restoreVersion(entry, report);
        const auto failed = inObjectSavepoint(db_, target_, [&] {
            writeEntry(entry);
            return loads(db_, entry.name);
        });
        // A load failing with SQLITE_ERROR is what this SQLite lacks, but
        // where a shadow table is not the one its module makes, or where its
        // module cannot parse its arguments.
        if (failed && (failed->code & 0xff) == SQLITE_ERROR && !unlike &&
            !argumentsUnparsed(failed->message)) {
            writeEntry(entry);
            named.push_back({entry.name, keptAsHeld(failed->message)});
            continue;
        }
        if (failed) {
            named.push_back(
                {entry.name, keptAsPlainTables(failed->message + (unlike ? "; " + *unlike : ""))});
            continue;
        }
        // One its module cannot read is made whole again where its content
        // can make it; else it is left out.  Every term of its index is read
        // again only where the working copy's were not: the others read as
        // they did there, or lost rows, and are checked whole below.
        auto unread = readsThroughModule(
            db_, entry, !unreadInCopy_ || namesUnread(*unreadInCopy_, entry.name));
        if (!unread && isTextModule(moduleOf(entry)) && !contentTableOf(entry))
            unread = contentPastItsSizes(db_, entry.name);
        if (unread && !rebuildable(db_, entry)) {
            removeListEntry(db_, target_, entry.name);
            named.push_back({entry.name, keptAsPlainTables(unread->message)});
            continue;
        }
        if (settingsLost)
            named.push_back({entry.name, kSettingsLost});
        const auto shadows = shadowTablesOf(entry, schema);
        const auto content = contentTableOf(entry);
        if (unread ||
            std::any_of(
                shadows.begin(), shadows.end(),
                [&](const SchemaEntry* shadow) { return lostAnyRows(report, shadow->name); }) ||
            (content && !content->empty() && lostAnyRows(report, *content)))
            named.push_back({entry.name, kIndexNotWhole});
    }
}

}  // namespace tavora::db
