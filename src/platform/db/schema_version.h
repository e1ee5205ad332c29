#pragma once

#include <functional>
#include <vector>

namespace tavora::db {

class Database;

// One step of a schema: the statements that bring a database to `version`.
// A step that only adds columns, each where it is missing (`byPresence`),
// is run at every upgrade, whatever the version: a file whose version says
// it has a column it lacks gets it all the same.
struct SchemaStep {
    int version;
    std::function<void(Database&)> apply;
    bool byPresence = false;
};

// Brings `db` from its user_version to the last step's version, running
// every step above the current version in order, and every step made by
// presence whatever the version, all in one transaction; any failure rolls
// everything back (the version included) and is raised.  Returns the number
// of steps run.  Steps must be in rising version order.
int upgradeSchema(Database& db, const std::vector<SchemaStep>& steps);

}  // namespace tavora::db
