#pragma once

#include <string>
#include <vector>

#include "platform/db/database.h"

namespace tavora::schema {

// A step that rebuilds one of the program's tables (makes a new one, copies
// the rows into it, drops the old and renames the new) makes only the
// program's columns.  A column a person added to the table (with the sqlite3
// shell, say) is carried over: its values are kept aside by rowid before the
// step, and the column is added again after it, with those values.  The
// program's rebuilding steps keep each row's rowid and never leave out a
// column of their own: a column the rebuilt table lacks is the person's.
class PersonsColumns {
  public:
    // Keeps aside the columns of every table the step's statements drop.
    static PersonsColumns before(db::Database& database, const std::vector<std::string>& step);
    // Adds again, with its values, each kept column the rebuilt table lacks.
    void restore(db::Database& database) const;

  private:
    struct Column {
        std::string name;
        std::string type;
        std::string defaultValue;  // as declared; empty when none
    };
    struct Table {
        std::string name;
        std::string keptAs;  // the temporary table holding its values by rowid
        std::vector<Column> columns;
    };
    std::vector<Table> tables_;
};

}  // namespace tavora::schema
