#include "platform/db/maintenance.h"

#include <ctime>
#include <iomanip>
#include <sstream>

#include "platform/basic/error.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace {

// Month, day, hour and second, two digits each, then ".tmp" ("03121409.tmp").
std::filesystem::path temporaryCopyPath(const std::filesystem::path& original) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream name;
    name << std::setfill('0') << std::setw(2) << local.tm_mon + 1 << std::setw(2) << local.tm_mday
         << std::setw(2) << local.tm_hour << std::setw(2) << local.tm_sec << ".tmp";
    return original.parent_path() / name.str();
}

void compactInto(const std::filesystem::path& original, const std::filesystem::path& copy) {
    auto source = Database::open(original, {.readOnly = true});
    const auto tables = source.tableNames();
    source.execute("VACUUM INTO ?", {copy.string()});
    source.close();

    auto result = Database::open(copy, {.readOnly = true});
    const auto problems = integrityProblems(result);
    if (!problems.empty())
        throw basic::Error(err::DatabaseDamaged, "The compacted copy of '" + original.string() +
                                                     "' failed its check: " + problems.front());
    if (result.tableNames() != tables)
        throw basic::Error(err::DatabaseDamaged,
                           "The compacted copy of '" + original.string() + "' lacks tables");
}

}  // namespace

std::vector<std::string> integrityProblems(Database& db) {
    auto statement = db.connection()->run("PRAGMA integrity_check");
    std::vector<std::string> problems;
    while (statement.step()) {
        const std::string line = statement.text(0);
        if (line != "ok")
            problems.push_back(line);
    }
    return problems;
}

void repairAndCompact(const std::filesystem::path& path) {
    copyChecked(path, path);
}

void copyChecked(const std::filesystem::path& source, const std::filesystem::path& target) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(source, error))
        throw basic::Error(err::CannotOpenFile, "Could not find file '" + source.string() + "'");
    const auto copy = temporaryCopyPath(target);
    std::filesystem::remove(copy, error);
    try {
        compactInto(source, copy);
        detail::noteWrite("replacement of the original");
        std::filesystem::rename(copy, target);
    } catch (const basic::Error&) {
        std::filesystem::remove(copy, error);
        throw;
    } catch (const std::exception& failure) {
        std::filesystem::remove(copy, error);
        throw basic::Error(err::CannotWrite, "Could not replace '" + target.string() +
                                                 "' by its compacted copy: " + failure.what());
    }
}

}  // namespace tavora::db
