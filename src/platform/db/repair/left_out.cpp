/*
 * Takes failing objects out of the list of tables to make, together with what depends on them. The
 * names to drop are gathered first, shadow tables included, then one pass over the list erases the
 * entries and notes the tables among them, whose rows are set aside last.
 */
#include "platform/db/repair/left_out.h"

#include <algorithm>
#include <set>
#include <string>

#include "platform/basic/text.h"

namespace tavora::db {

namespace {

bool isVirtualEntry(const SchemaEntry& entry) {
    return entry.type == "table" && basic::lcase(entry.sql).starts_with("create virtual");
}

}  // namespace

std::vector<ObjectNotMade> leaveOut(const std::vector<ObjectNotMade>& failing, ListClaims& claims,
                                    RowVerdicts& verdicts, CellCensus& census) {
    std::vector<ObjectNotMade> told;
    std::set<std::string> out;  // in lower case
    for (const auto& object : failing) {
        out.insert(basic::lcase(object.name));
        told.push_back(
            {object.name, "left out: the repaired file failed its check: " + object.what});
    }
    // A virtual table's shadow tables go with it.
    std::set<std::string> shadows;
    // Shadow tables are known by prefix: a virtual table `docs` takes `docs_data` with it. They
    // gather in a set of their own, which later tells them from objects that failed themselves.
    for (const auto& entry : claims.schema)
        if (isVirtualEntry(entry) && out.contains(basic::lcase(entry.name)))
            for (const auto& shadow : claims.schema)
                if (shadow.type == "table" && !isVirtualEntry(shadow) &&
                    basic::lcase(shadow.name).starts_with(basic::lcase(entry.name) + "_"))
                    shadows.insert(basic::lcase(shadow.name));
    out.insert(shadows.begin(), shadows.end());
    std::vector<std::string> tables;
    std::erase_if(claims.schema, [&](const SchemaEntry& entry) {
        const bool named = out.contains(basic::lcase(entry.name));
        // An index or trigger goes when the table it is on goes. A view goes only when it is named
        // itself.
        const bool ofOne = !named && entry.type != "table" && entry.type != "view" &&
                           out.contains(basic::lcase(entry.table));
        if (named && entry.type == "table")
            tables.push_back(entry.name);
        // SQLite's own indexes of a table go with it untold.
        if ((ofOne && !isInternal(entry.name)) ||
            (named && shadows.contains(basic::lcase(entry.name))))
            told.push_back({entry.name, "left out with its table"});
        return named || ofOne;
    });
    setAsideEveryRowOf(tables, claims, verdicts, census, why::kLeftOut);
    return told;
}

}  // namespace tavora::db
