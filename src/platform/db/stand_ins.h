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
    bool empty() const { return functions_.empty() && collations_.empty(); }
    // The names stood in for, as "myf()" and "collation myc".
    std::vector<std::string> names() const;
    // Whether an SQL statement calls a stand-in function or names a
    // stand-in collation.
    bool usedBy(std::string_view sql) const;
    bool isCollation(std::string_view name) const;

  private:
    std::set<std::string> functions_;   // in lower case, as SQLite matches them
    std::set<std::string> collations_;  // in lower case
};

// The entries of the file open as `db` that use a stand-in.
struct StandInUsers {
    // The indexes whose entries the check computes with one: an index whose
    // statement uses one, or that names a column of a stand-in collation, or
    // a generated column of a table whose statement calls one.
    std::set<std::string> indexes;
    // The tables whose statement calls one, in lower case: their CHECK
    // constraints are computed with it.
    std::set<std::string> tables;
    // Every table or index that uses one, as "index P_f", "table P", in the
    // list's order.
    std::vector<std::string> entries;
};
StandInUsers usersOf(Database& db, const StandIns& standIns);

}  // namespace tavora::db
