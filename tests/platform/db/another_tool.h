#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <string_view>

#include "platform/db/connection.h"
#include "platform/db/database.h"

// What another tool gives its own connection and this SQLite lacks, for
// the tests of a person's objects: the function myf and a newer SQLite's
// octet_length (each the byte length of its first argument), and the
// collation myc, which sorts in reverse (`reversedOrder`, for a collation
// of another name).
namespace tavora::db::another_tool {

inline void byteLength(sqlite3_context* context, int count, sqlite3_value** values) {
    if (count > 0)
        sqlite3_result_int(context, sqlite3_value_bytes(values[0]));
}

inline int reversedOrder(void*, int leftSize, const void* left, int rightSize,
                         const void* right) {
    return std::string_view(static_cast<const char*>(right), static_cast<std::size_t>(rightSize))
        .compare(
            std::string_view(static_cast<const char*>(left), static_cast<std::size_t>(leftSize)));
}

inline void asAnotherTool(Database& db) {
    sqlite3* handle = db.connection()->handle();
    for (const char* name : {"myf", "octet_length"})
        sqlite3_create_function(handle, name, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                byteLength, nullptr, nullptr);
    sqlite3_create_collation(handle, "myc", SQLITE_UTF8, nullptr, reversedOrder);
}

}  // namespace tavora::db::another_tool
