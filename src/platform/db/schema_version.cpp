/*
 * Runs the schema steps a database still needs in one transaction, committed only after the last
 * has succeeded.
 */
#include "platform/db/schema_version.h"

#include "platform/db/database.h"
#include "platform/db/transaction.h"

namespace tavora::db {

int upgradeSchema(Database& db, const std::vector<SchemaStep>& steps) {
    const int current = db.userVersion();
    auto transaction = db.transaction();
    int run = 0;
    for (const auto& step : steps) {
        if (step.version <= current && !step.byPresence)
            continue;
        step.apply(db);
        // A presence step numbered 3 on a version 5 database leaves 5 stored.
        if (step.version > current)
            db.setUserVersion(step.version);
        ++run;
    }
    transaction.commit();
    return run;
}

}  // namespace tavora::db
