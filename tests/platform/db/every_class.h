#pragma once

#include <string>
#include <vector>

#include "platform/db/database.h"

// A table of a column of every affinity given values of every storage
// class through INSERT, the same value in each of its columns: SQLite keeps
// a text it does not read as a number, a real not whole or beyond the
// 64-bit integers and a blob as they are where the program writes none
// such, and turns the others into its column's class.
namespace tavora::db::testing {

// The columns: INTEGER, NUMERIC, REAL, TEXT and BLOB affinity, by the
// names the program's own tables use and by others.
inline const char* const kEveryAffinity =
    "(i INTEGER, n NUMERIC, r REAL, t TEXT, b BLOB, d DATE, f DOUBLE, v VARCHAR(20), x)";

// The values, as SQL writes them.
inline const std::vector<std::string> kEveryClass = {
    // NULL, integers.
    "NULL", "0", "1", "-1", "12", "-7", "255", "1000000", "9223372036854775807",
    "-9223372036854775808",
    // Reals: whole and not, beyond the integers, the infinities.
    "0.5", "-1.25", "1.5", "2.0", "-3.0", "0.0", "-0.0", "1e300", "-1e300", "9e999", "-9e999",
    "1e19", "4503599627370495.5", "9223372036854775808.0", "-9223372036854775808.0",
    // Texts SQLite reads as numbers.
    "'12'", "'-7'", "' 12 '", "'1.5'", "'.5'", "'5.'", "'1e5'", "'1e999'", "'9223372036854775808'",
    "'00012'", "'+3'", "'2.0'",
    // Texts it does not.
    "''", "' '", "'1e'", "'.'", "'n/a'", "'about 5'", "'0x10'", "'12a'", "'Infinity'", "'1,5'",
    "'2020-01-01'", "'12:30'", "'é'", "'-'", "'abc'", "'NULL'",
    // Blobs.
    "x''", "x'00'", "x'3132'", "x'00ff'", "x'deadbeef'"};

// Inserts `rows` rows into `table`, a table of kEveryAffinity's columns:
// the kth with value kEveryClass[(first + k) % its size] in each column.
inline void insertEveryClass(Database& db, const std::string& table, int rows, int first = 0) {
    const auto values = static_cast<int>(kEveryClass.size());
    for (int k = 0; k < rows; ++k) {
        const std::string& value = kEveryClass[static_cast<std::size_t>((first + k) % values)];
        std::string row;
        for (int column = 0; column < 9; ++column)
            row += (column == 0 ? "" : ", ") + value;
        db.execute("INSERT INTO \"" + table + "\" VALUES (" + row + ")");
    }
}

}  // namespace tavora::db::testing
