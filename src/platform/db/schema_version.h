#pragma once

#include <functional>
#include <vector>

namespace tavora::db {

class Database;

// One step of a schema: the statements that bring a database to `version`.
struct SchemaStep {
    int version;
    std::function<void(Database&)> apply;
};

// Brings `db` from its user_version to the last step's version, running
// every step above the current version in order, all in one transaction;
// any failure rolls everything back (the version included) and is raised.
// Returns the number of steps run.  Steps must be in rising version order.
int upgradeSchema(Database& db, const std::vector<SchemaStep>& steps);

}  // namespace tavora::db
