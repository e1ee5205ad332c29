#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/repair/object_not_made.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// The tables a salvage makes in its new file, each from the file's own
// statement; where SQLite refuses it for a function or collation it lacks,
// from a stand-in statement (stand_in_statement.h), filled with every field
// the records hold, its entry given the file's statement again once its
// rows are written, before any index, view or trigger is made.
class TablesMade {
  public:
    TablesMade(sqlite3* db, const std::filesystem::path& target) : db_(db), target_(target) {}

    // Makes the table of `entry` from its first statement: none when it is
    // made, else what SQLite (or the gate, statement_gate.h) says of it.
    std::optional<std::string> make(const SchemaEntry& entry);
    // Whether the table takes rows: it was made.  A key of a collation
    // this SQLite lacks is made in bytes' order, the order its stand-in
    // gives (stand_ins.h).
    bool takesRows(const std::string& table) const;
    // `tree` with each field going to the column of the table as made: a
    // STORED generated column of a stand-in is a plain one, and takes its
    // field.
    SalvageTree asMade(const SalvageTree& tree) const;
    // Gives each table made from a stand-in its statement as the file held
    // it, with SQLite's checks of the list of tables off on this connection;
    // SQLite then reads the list again.
    void giveBackStatements();
    // The tables not made, or made to take no row, with why.
    const std::vector<ObjectNotMade>& named() const { return named_; }

  private:
    struct StandIn {
        std::string name;
        std::string fileSql;
        std::vector<std::string> columns;  // the stand-in's, in order
    };
    const StandIn* standInOf(const std::string& table) const;
    // What SQLite says of the file's own statement of a table made from a
    // stand-in, where it does not load once given back; none when it does.
    std::optional<std::string> givenBackFails(const SchemaEntry& entry);

    sqlite3* db_;
    std::filesystem::path target_;
    std::vector<std::string> notMade_;  // in lower case
    std::vector<StandIn> standIns_;
    std::vector<ObjectNotMade> named_;
};

}  // namespace tavora::db
