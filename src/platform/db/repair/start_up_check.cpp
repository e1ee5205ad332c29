/*
 * Puts a closed file through its checks in turn and returns as soon as one kind of damage is
 * known, so the later checks run on a file the earlier ones let pass. A shipped file gets the page
 * check and the schema version check; the rest are for a person's own file. What they tell goes
 * into a single FileCheck.
 */
#include "platform/db/repair/start_up_check.h"

#include <utility>

#include "platform/basic/error.h"
#include "platform/db/repair/counter_rows.h"
#include "platform/db/repair/misfiled_pages.h"
#include "platform/db/repair/repair.h"
#include "platform/db/repair/utf8_statements.h"
#include "platform/db/repair/virtual_reads.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

FileCheck checkAtStart(const std::filesystem::path& path, const ProgramSchema& programSchema,
                       bool personsFile) {
    FileCheck check;
    try {
        check = checkFile(path, personsFile ? CheckDepth::Indexes : CheckDepth::Pages,
                          programSchema);
        if (check.damage)
            return check;
        if (schemaVersionGainsaid(path, programSchema))
            check.damage = "a schema version its list of tables gainsays";
        else if (personsFile && misfiledTablePage(path, programSchema))
            check.damage = "a tree that holds another table's records";
        else if (personsFile && countersGainsaid(path))
            check.damage = "an AUTOINCREMENT counter of no such table";
        else if (personsFile) {
            check.findings = statementsNotUtf8(path);
            for (auto& line : virtualTablesUnread(path))
                check.findings.push_back(std::move(line));
            for (auto& line : contentsPastTheirSizes(path))
                check.findings.push_back(std::move(line));
            // All three checks have run by now, so `findings` holds everything they told, and
            // their order decides which line becomes the damage.
            if (!check.findings.empty())
                check.damage = check.findings.front();
        }
    } catch (const basic::Error& error) {
        // This one error number is an answer about the file; findings gathered before it was
        // raised stay in `check`.
        if (error.number() != err::DatabaseDamaged)
            throw;
        check.damage = error.description();
    }
    return check;
}

}  // namespace tavora::db
