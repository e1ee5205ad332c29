#include "platform/db/repair/repair_files.h"

#include "platform/db/repair/repair.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <vector>

#include "platform/basic/error.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace {


std::string sizeText(std::uintmax_t bytes) {
    constexpr std::uintmax_t kilobyte = 1024;
    constexpr std::uintmax_t megabyte = kilobyte * kilobyte;
    if (bytes < megabyte)
        return std::to_string((bytes + kilobyte - 1) / kilobyte) + " KB";
    std::ostringstream text;
    // Rounded up: the figure is the space that is enough.
    text << std::fixed << std::setprecision(1)
         << static_cast<double>((bytes * 10 + megabyte - 1) / megabyte) / 10 << " MB";
    return text.str();
}

[[noreturn]] void raiseCannotWrite(const fs::path& path, int error) {
    throw basic::Error(err::CannotWrite,
                       "Could not write '" + path.string() + "': " + std::strerror(error));
}

// The files SQLite keeps beside `file`, those that are there.
std::vector<std::string> journalsBeside(const fs::path& file) {
    std::vector<std::string> found;
    for (const char* suffix : journalSuffixes) {
        std::error_code ignored;
        if (fs::exists(file.string() + suffix, ignored))
            found.emplace_back(suffix);
    }
    return found;
}

// Moves the journals `suffixes` of `from` beside `to`; back again, as far
// as they go, when one fails.
void moveJournals(const fs::path& from, const fs::path& to,
                  const std::vector<std::string>& suffixes) {
    for (std::size_t moved = 0; moved < suffixes.size(); ++moved) {
        try {
            renameFile(from.string() + suffixes[moved], to.string() + suffixes[moved]);
        } catch (...) {
            for (std::size_t back = moved; back-- > 0;) {
                std::error_code ignored;
                fs::rename(to.string() + suffixes[back], from.string() + suffixes[back], ignored);
            }
            throw;
        }
    }
}

}  // namespace

[[noreturn]] void raiseNoSpace(const fs::path& original, std::uintmax_t needed) {
    throw basic::Error(err::NotEnoughSpace,
                       "There is not enough space on the disk to repair '" + original.string() +
                           "': the repair needs " + sizeText(needed) +
                           " free in its folder.  The file has not been changed.");
}

// Waits until what was written to `path` (a file, or a folder's names) is
// on the disk.
void syncPath(const fs::path& path) {
    detail::noteWrite("sync");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        raiseCannotWrite(path, errno);
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        raiseCannotWrite(path, error);
    }
    ::close(fd);
}

// Renames `from` to `to`, a write that may fail like any other.
void renameFile(const fs::path& from, const fs::path& to) {
    detail::noteWrite("rename");
    fs::rename(from, to);
}

// Keeps the original beside the result under its "damaged" name (a second
// name for the same file, so the original stays in place until the result
// replaces it in one step), with the journal a crash left beside it, then
// renames the result into place.  A journal is never beside a file it is
// not the journal of: it goes with the kept original before the result
// takes the name, and comes back when the result cannot.
fs::path replaceKeepingOriginal(const fs::path& path, const fs::path& result) {
    syncPath(result);
    const fs::path aside = asideName(path);
    const std::vector<std::string> journals = journalsBeside(path);
    bool keepAside = false;  // the original cannot go back: it stays under its "damaged" name
    try {
        detail::noteWrite("damaged original kept");
        std::error_code linkError;
        fs::create_hard_link(path, aside, linkError);
        if (linkError)
            fs::copy_file(path, aside);
        moveJournals(path, aside, journals);
        bool inPlace = false;
        try {
            syncPath(path.parent_path());
            renameFile(result, path);
            inPlace = true;
            syncPath(path.parent_path());
        } catch (...) {
            // The original back in its place, then its journal.
            std::error_code error;
            if (inPlace)
                fs::rename(aside, path, error);
            for (const auto& suffix : journals)
                if (!error)
                    fs::rename(aside.string() + suffix, path.string() + suffix, error);
            keepAside = static_cast<bool>(error);
            throw;
        }
    } catch (...) {
        if (!keepAside) {
            std::error_code ignored;
            fs::remove(aside, ignored);
        }
        throw;
    }
    return aside;
}

void removeRepairLeftovers(const fs::path& folder) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        for (const char* journal : journalSuffixes) {
            const std::string suffix = journal;
            if (!suffix.empty() && name.ends_with(suffix)) {
                name.resize(name.size() - suffix.size());
                break;
            }
        }
        const bool stamped =
            name.size() > 8 && std::all_of(name.begin(), name.begin() + 8, [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            });
        for (const char* suffix : temporarySuffixes) {
            if (stamped && name.substr(8) == suffix) {
                std::error_code ignored;
                fs::remove(entry.path(), ignored);
                break;
            }
        }
    }
}

}  // namespace tavora::db
