#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace tavora::db {

class Database;

// Whether SQLite's error `message` says it lacks a function or collation a
// statement uses (a newer SQLite's, or another program's own).
bool namesALackingFunction(std::string_view message);

// The functions and collations the statements of a file's tables and
// indexes call or name that this SQLite lacks, in lower case: found by one
// scan of their texts (see standInsNeeded).
struct StandInNames {
    std::set<std::string> functions;
    std::set<std::string> collations;
    bool empty() const { return functions.empty() && collations.empty(); }
};

// One scan of the statements of a file's tables and indexes: every function
// called in an expression of theirs (a CHECK, DEFAULT, generated column, an
// index's terms and WHERE; not a column's type, CAST or RAISE) and every
// collation named that SQLite on `db` lacks (PRAGMA function_list; a
// collation by SQLite's own lookup).  The bodies of views and
// triggers are not read: SQLite resolves no name in them when it makes or
// checks them.
StandInNames standInsNeeded(sqlite3* db, const std::vector<std::string>& statements);

// The functions and collations a file's statements use that this SQLite
// lacks, each given a stand-in on one connection so that SQLite's check of
// the file can be prepared there: a deterministic function of any number
// of arguments that gives NULL, and a collation that orders by bytes.  Only
// for a connection that writes nothing: a value a stand-in gives is not the
// one the file was written with, and an index or row written with it would
// be wrong.
class StandIns {
  public:
    // Gives `db` a stand-in for the function or collation SQLite's error
    // `message` says it lacks; false when the message names none, or one
    // that has a stand-in already.
    bool addFor(sqlite3* db, std::string_view message);
    // Gives `db` a stand-in for each of `names` at once.
    void addAll(sqlite3* db, const StandInNames& names);
    bool empty() const { return functions_.empty() && collations_.empty(); }
    // The names stood in for, as "myf()" and "collation myc".
    std::vector<std::string> names() const;
    // Whether an SQL statement calls a stand-in function or names a
    // stand-in collation.
    bool usedBy(std::string_view sql) const;
    bool isCollation(std::string_view name) const;

  private:
    bool add(sqlite3* db, const std::string& name, bool collation);

    std::set<std::string> functions_;   // in lower case, as SQLite matches them
    std::set<std::string> collations_;  // in lower case
};

// Gives `standIns` on the connection of `db`, a file open to be read, a
// stand-in for each name the statements of its tables and indexes lack
// (standInsNeeded); none when its list of tables cannot be read.  Never on
// a connection that writes to a file: a value a stand-in gives is not the
// one the file was written with.
void giveStandInsOfFile(Database& db, StandIns& standIns);

// The entries of the file open as `db` that use a stand-in.
struct StandInUsers {
    // The indexes whose entries the check computes with one: an index whose
    // statement uses one, or that names a column of a stand-in collation (a
    // UNIQUE or PRIMARY KEY's index a table's statement makes too), or a
    // generated column of a table whose statement calls one.
    std::set<std::string> indexes;
    // The tables without rowids whose key has a column of a stand-in
    // collation, in lower case: the check orders their rows with it.
    std::set<std::string> keyTables;
    // The tables whose statement calls one, in lower case: their CHECK
    // constraints are computed with it.
    std::set<std::string> tables;
    // Every table or index that uses one, as "index P_f", "table P", in the
    // list's order.
    std::vector<std::string> entries;
};
StandInUsers usersOf(Database& db, const StandIns& standIns);

}  // namespace tavora::db
