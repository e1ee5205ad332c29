/*
 * Builds the files a recipe describes in one loop, whose first pass makes the file and its older
 * copy and whose second makes the other person's file. The recipe's first step runs in both
 * passes, its later step only after the copy, so the two copies differ by that step alone.
 */
#include "repair_older_copy.h"

#include <utility>

#include "db_test_support.h"
#include "shell/schema/data_folder.h"
#include "shell/schema/database_files.h"

namespace tavora::db::repair_testing {

FileWithOlderCopy makeWithOlderCopy(const FileRecipe& recipe, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    FileWithOlderCopy file;
    file.intact = folder / recipe.fileName;
    file.older = folder / "older.db";
    const auto other = folder / "other.db";
    for (const auto& [path, salt] : {std::pair{file.intact, 0}, std::pair{other, 5}}) {
        if (salt != 0 && !recipe.another)
            continue;
        // The later step adds to `ever` too, so it can hold row versions that only one of the two
        // copies has.
        Rows& seen = salt == 0 ? file.ever : file.otherRows;
        Database db;
        const auto rows = [&](Database& made) { recipe.first(made, salt, seen); };
        if (recipe.programMade) {
            // In the transaction that makes the file, as the program adds a
            // new user file's first rows (the other kinds' files take none).
            db = recipe.kind == schema::DatabaseKind::Profiles
                     ? schema::createDataFolderFile(path, recipe.kind, folder, rows)
                     : schema::createDatabaseFile(path, recipe.kind, true, rows);
        } else {
            db = Database::create(path);
            if (recipe.programSchema)
                schema::createOrUpgrade(db, recipe.kind);
            rows(db);
        }
        if (salt != 0)
            continue;
        // Closed first because copy_file takes the main file alone, without any journal beside it.
        db.close();
        // Throws if older.db already exists, so each call needs a folder without one.
        std::filesystem::copy_file(path, file.older);
        auto now = Database::open(path);
        recipe.later(now, file.ever);
    }
    // Read after the loop, once its connections are out of scope.
    file.intactBytes = testing::fileBytes(file.intact);
    file.olderBytes = testing::fileBytes(file.older);
    if (recipe.another)
        file.otherBytes = testing::fileBytes(other);
    return file;
}

}  // namespace tavora::db::repair_testing
