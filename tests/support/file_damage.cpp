#include "support/file_damage.h"

#include <fstream>
#include <random>
#include <vector>

#include "platform/db/database.h"

namespace tavora::testsupport {

namespace {

std::int64_t pageSizeOf(const std::filesystem::path& path) {
    return db::Database::open(path, {.readOnly = true}).scalar("PRAGMA page_size").toInteger();
}

// A leaf page of `object` from the middle of its pages.
std::int64_t leafPageOf(const std::filesystem::path& path, const std::string& object) {
    auto database = db::Database::open(path, {.readOnly = true});
    const auto leaves = database
                            .scalar(
                                "SELECT count(*) FROM dbstat WHERE name = ? AND pagetype = "
                                "'leaf'",
                                {object})
                            .toInteger();
    return database
        .scalar(
            "SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno "
            "LIMIT 1 OFFSET ?",
            {object, leaves / 2})
        .toInteger();
}

void overwritePage(const std::filesystem::path& path, std::int64_t page) {
    const std::int64_t pageSize = pageSizeOf(path);
    std::mt19937 random(static_cast<std::mt19937::result_type>(page));
    std::vector<char> bytes(static_cast<std::size_t>(pageSize));
    for (auto& byte : bytes)
        byte = static_cast<char>(random() & 0xff);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp((page - 1) * pageSize);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Free pages are made by dropping a filled table; the header names the
// first trunk page of their list, whose first leaf entry is made to point
// far beyond the end of the file.
void damageFreeList(const std::filesystem::path& path, const std::string& table) {
    {
        auto database = db::Database::open(path);
        database.execute("CREATE TABLE \"" + table + "\" (Filler TEXT)");
        for (int i = 0; i < 100; ++i)
            database.execute("INSERT INTO \"" + table + "\" (Filler) VALUES (?)",
                             {std::string(900, 'x')});
        database.execute("DROP TABLE \"" + table + "\"");
    }
    const std::int64_t pageSize = pageSizeOf(path);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char trunkBytes[4] = {};
    file.seekg(32);
    file.read(reinterpret_cast<char*>(trunkBytes), 4);
    const std::int64_t trunk = (std::int64_t{trunkBytes[0]} << 24) | (trunkBytes[1] << 16) |
                               (trunkBytes[2] << 8) | trunkBytes[3];
    const unsigned char badLeaf[8] = {0, 0, 0, 5, 0, 0x0f, 0x42, 0x3f};
    file.seekp((trunk - 1) * pageSize + 4);
    file.write(reinterpret_cast<const char*>(badLeaf), sizeof badLeaf);
}

}  // namespace

void damageFile(const std::filesystem::path& path, FileDamage damage, const std::string& object) {
    switch (damage) {
        case FileDamage::IndexPage:
        case FileDamage::TablePage:
            overwritePage(path, leafPageOf(path, object));
            break;
        case FileDamage::SequencePage:
            overwritePage(path, leafPageOf(path, "sqlite_sequence"));
            break;
        case FileDamage::Truncated:
            std::filesystem::resize_file(path, std::filesystem::file_size(path) * 3 / 4);
            break;
        case FileDamage::FreeList:
            damageFreeList(path, object.empty() ? "Scratch" : object);
            break;
        case FileDamage::FirstPage:
            overwritePage(path, 1);
            break;
    }
}

const char* nameOf(FileDamage damage) {
    switch (damage) {
        case FileDamage::IndexPage:
            return "IndexPage";
        case FileDamage::TablePage:
            return "TablePage";
        case FileDamage::SequencePage:
            return "SequencePage";
        case FileDamage::Truncated:
            return "Truncated";
        case FileDamage::FreeList:
            return "FreeList";
        case FileDamage::FirstPage:
            return "FirstPage";
    }
    return "";
}

}  // namespace tavora::testsupport
