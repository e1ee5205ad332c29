#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/db/fault_injection.h"
#include "platform/db/maintenance.h"

// The files of a repair beside the damaged one, the room they take, and
// the steps that put the result in the original's place: each a write that
// may fail, as any other.
namespace tavora::db {

namespace fs = std::filesystem;

inline constexpr std::array temporarySuffixes{".tmp", ".salvage.tmp", ".compact.tmp", ".unplaced.tmp"};
// What SQLite may keep beside a database: its rollback journal, or its
// write-ahead log and the log's index.
inline constexpr std::array journalSuffixes{"-journal", "-wal", "-shm"};


// The repair's own files, named by month, day, hour and second ("03121409")
// so that what an interrupted repair leaves can be told from anything else.
struct RepairFiles {
    explicit RepairFiles(const fs::path& folder) {
        const std::string stamp = localTime("%m%d%H%S");
        work = folder / (stamp + temporarySuffixes[0]);
        salvage = folder / (stamp + temporarySuffixes[1]);
        compact = folder / (stamp + temporarySuffixes[2]);
        unplaced = folder / (stamp + temporarySuffixes[3]);
        removeAll();
    }
    ~RepairFiles() { removeAll(); }
    RepairFiles(const RepairFiles&) = delete;
    RepairFiles& operator=(const RepairFiles&) = delete;

    void removeAll() const {
        for (const auto* file : {&work, &salvage, &compact, &unplaced})
            removeWithJournals(*file);
    }
    // The bytes the repair's files take now.
    std::uintmax_t bytes() const {
        std::uintmax_t total = 0;
        for (const auto* file : {&work, &salvage, &compact, &unplaced})
            for (const char* suffix : {"", "-journal"}) {
                std::error_code error;
                const auto size = fs::file_size(file->string() + suffix, error);
                total += error ? 0 : size;
            }
        return total;
    }
    // A failure on a copy names the original, the file the user knows.
    std::string naming(std::string text, const fs::path& original) const {
        for (const auto* file : {&work, &salvage, &compact, &unplaced}) {
            const std::string name = file->string();
            for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at))
                text.replace(at, name.size(), original.string());
        }
        return text;
    }

    fs::path work;
    fs::path salvage;
    fs::path compact;
    fs::path unplaced;
};

// Raises 3026: the disk has not `needed` bytes free for the repair of
// `original`, which has not been changed.
[[noreturn]] void raiseNoSpace(const fs::path& original, std::uintmax_t needed);

// Waits until what was written to `path` (a file, or a folder's names) is
// on the disk.
void syncPath(const fs::path& path);

// Renames `from` to `to`, a write that may fail like any other.
void renameFile(const fs::path& from, const fs::path& to);

// Keeps the original beside the result under its "damaged" name, with the
// journal a crash left beside it, then renames the result into place; the
// kept original's path.  On a failure the original is back in its place.
fs::path replaceKeepingOriginal(const fs::path& path, const fs::path& result);

// The space the repair still has: what the folder has free and what its
// own files already take.
class Room {
  public:
    Room(const fs::path& folder, const RepairFiles& files) : folder_(folder), files_(files) {}

    // Raises 3026 with `needed`, the whole repair's need as far as it is
    // known, when there is less than `atLeast` (by default, all of it).
    void ensure(const fs::path& original, std::uintmax_t needed,
                std::optional<std::uintmax_t> atLeast = std::nullopt) {
        needed_ = needed;
        if (const auto simulated = detail::simulatedFreeSpace()) {
            if (*simulated < atLeast.value_or(needed))
                raiseNoSpace(original, needed);
            return;
        }
        std::error_code error;
        const auto space = fs::space(folder_, error);
        if (!error && space.available + files_.bytes() < atLeast.value_or(needed))
            raiseNoSpace(original, needed);
    }

    // A disk a test made smaller fills up as the repair's files grow.
    void fill(const fs::path& original) const {
        const auto simulated = detail::simulatedFreeSpace();
        if (!simulated)
            return;
        const std::uintmax_t used = files_.bytes();
        detail::noteSpaceUsed(used);
        if (used > *simulated)
            raiseNoSpace(original, needed_);
    }
    // The need last named, for a disk that fills up all the same.
    std::uintmax_t needed() const { return needed_; }

  private:
    fs::path folder_;
    const RepairFiles& files_;
    std::uintmax_t needed_ = 0;
};

}  // namespace tavora::db
