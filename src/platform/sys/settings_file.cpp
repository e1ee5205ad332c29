/*
 * Finds and changes keys in a settings file by treating it as a list of lines. Contents are cut
 * into lines with their ends, each line is parsed on demand, and one search gives the line indexes
 * that both lookup and writing work from. A write edits that list in memory, joins it again and
 * hands the result to replaceFileContents, which fills a temporary file and renames it over the
 * target. Lines that are not edited therefore come back byte for byte.
 */
#include "platform/sys/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/text.h"

namespace tavora::sys {

namespace basic = tavora::basic;
namespace err = tavora::basic::err;

namespace {

// One line of the file: its text and the line end that followed it ("\r\n",
// "\n", or "" for a last line without one).
struct Line {
    std::string text;
    std::string end;
};

// Joining text and end of each line gives the contents back exactly. "a\r\nb" becomes {"a",
// "\r\n"} and {"b", ""}; a final line feed adds no empty line after it, and empty contents give no
// lines.
std::vector<Line> splitLines(const std::string& contents) {
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < contents.size()) {
        size_t newline = contents.find('\n', pos);
        if (newline == std::string::npos) {
            lines.push_back({contents.substr(pos), ""});
            break;
        }
        // The first test keeps newline - 1 from wrapping when the contents begin with a line feed.
        bool crlf = newline > pos && contents[newline - 1] == '\r';
        size_t textEnd = crlf ? newline - 1 : newline;
        lines.push_back({contents.substr(pos, textEnd - pos), crlf ? "\r\n" : "\n"});
        pos = newline + 1;
    }
    return lines;
}

std::string_view trimBlanks(std::string_view text) {
    size_t first = text.find_first_not_of(" \t");
    // Text of blanks alone has to leave here, since substr throws when it starts at npos.
    if (first == std::string_view::npos) {
        return {};
    }
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// What a line holds: a section header with its name, a key with its name and
// value, or something else (comments, blank lines, stray text).
struct Parsed {
    enum class Kind { Section, Key, Other } kind = Kind::Other;
    // Both views point into the text given to parseLine, so they hold only while that line is
    // alive and unchanged.
    std::string_view name;
    std::string_view value;
};

Parsed parseLine(std::string_view text) {
    std::string_view trimmed = trimBlanks(text);
    if (trimmed.starts_with('[')) {
        // The bracket at index 0 means close is at least 1. For "[Main] x" close is 5 and the name
        // is the 4 characters from index 1; without a "]" the rest of the line is the name.
        size_t close = trimmed.find(']');
        std::string_view name =
            trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        return {Parsed::Kind::Section, trimBlanks(name), {}};
    }
    if (trimmed.starts_with(';')) {
        return {};
    }
    size_t equals = trimmed.find('=');
    // A line such as "=x" has no name and counts as stray text, so a write leaves it alone.
    if (equals == std::string_view::npos || trimBlanks(trimmed.substr(0, equals)).empty()) {
        return {};
    }
    // The first "=" divides the line: "a=b=c" is key "a" with value "b=c".
    return {Parsed::Kind::Key, trimBlanks(trimmed.substr(0, equals)),
            trimBlanks(trimmed.substr(equals + 1))};
}

// Where a key stands in the lines: the index of its section's header, of the
// key line itself, and of the last key line of the section (each npos when
// missing).
struct Location {
    size_t section = std::string::npos;
    size_t key = std::string::npos;
    size_t lastKey = std::string::npos;
};

// One pass that ends at the next header after the match, whatever its name, so a later section of
// the same name is not searched.
Location locate(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    Location where;
    for (size_t i = 0; i < lines.size(); ++i) {
        Parsed parsed = parseLine(lines[i].text);
        if (parsed.kind == Parsed::Kind::Section) {
            if (where.section != std::string::npos) {
                break;  // the end of the section we were in
            }
            if (basic::equalsNoCase(parsed.name, trimBlanks(section))) {
                where.section = i;
            }
        } else if (parsed.kind == Parsed::Kind::Key && where.section != std::string::npos) {
            where.lastKey = i;
            // The first of several equal keys is kept, while lastKey moves on past the duplicates.
            if (where.key == std::string::npos &&
                basic::equalsNoCase(parsed.name, trimBlanks(key))) {
                where.key = i;
            }
        }
    }
    return where;
}

std::optional<std::string> readContents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return contents.str();
}

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Refuses names and values that would not read back as the one line they are written as. The key's
// first character is tested after trimming because parseLine trims too: " ;x" would turn into a
// comment.
void checkNames(std::string_view section, std::string_view key, std::string_view value) {
    std::string_view trimmedKey = trimBlanks(key);
    bool bad = hasLineBreak(section) || section.find(']') != std::string_view::npos ||
               hasLineBreak(key) || key.find('=') != std::string_view::npos || trimmedKey.empty() ||
               trimmedKey.starts_with('[') || trimmedKey.starts_with(';') || hasLineBreak(value);
    if (bad) {
        throw basic::Error(err::InvalidProcedureCall);
    }
}

[[noreturn]] void fail(int number, const std::filesystem::path& path) {
    throw basic::Error(number, basic::standardDescription(number) + ": " + path.string());
}

// The mode bits are looked at as well as access(), which grants root write access even to a file
// with no write bit set.
bool isReadOnly(const struct stat& info, const std::filesystem::path& path) {
    constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    return (info.st_mode & kAnyWrite) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// Opens a new, not yet existing file beside `target` for writing.
int openTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
    // The process id separates processes and the shared counter separates calls within one, giving
    // names like ".app.ini.1234.0.tmp".
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target.parent_path() /
                    ('.' + target.filename().string() + '.' + std::to_string(::getpid()) + '.' +
                     std::to_string(counter++) + ".tmp");
        // O_EXCL makes the call fail on a name already taken, so no other file is overwritten. The
        // umask narrows 0666, which settles the permissions of a brand-new settings file.
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a taken name is worth another attempt; for other errors the caller still needs
        // errno as open left it.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// write() may take fewer bytes than offered: if 4 of 10 are accepted, the next round offers the
// remaining 6.
bool writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}

std::optional<std::string> SettingsFile::find(std::string_view section,
                                              std::string_view key) const {
    auto contents = readContents(path_);
    if (!contents) {
        return std::nullopt;
    }
    std::vector<Line> lines = splitLines(*contents);
    Location where = locate(lines, section, key);
    if (where.key == std::string::npos) {
        return std::nullopt;
    }
    std::string_view value = parseLine(lines[where.key].text).value;
    // The size test keeps a lone quote from serving as both opening and closing one. Blanks inside
    // the quotes survive, as trimming came earlier.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

std::string SettingsFile::read(std::string_view section, std::string_view key,
                               std::string_view defaultValue, std::size_t bufferSize) const {
    std::string value = find(section, key).value_or(std::string(defaultValue));
    // Size 0 is handled apart because 0 - 1 would wrap to a huge limit. The cut applies to the
    // default value as well.
    size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
    if (value.size() > limit) {
        value.resize(limit);
    }
    return value;
}

void SettingsFile::write(std::string_view section, std::string_view key, std::string_view value) {
    checkNames(section, key, value);
    std::vector<Line> lines;
    std::error_code ec;
    if (std::filesystem::exists(path_, ec)) {
        auto contents = readContents(path_);
        // An existing file that cannot be read must stop the write; going on with no lines would
        // replace its contents with the new key alone.
        if (!contents) {
            fail(err::PermissionDenied, path_);
        }
        lines = splitLines(*contents);
    }
    std::string newline = "\r\n";
    // The first line end found decides for new lines, even in a file that mixes both kinds.
    for (const Line& line : lines) {
        if (!line.end.empty()) {
            newline = line.end;
            break;
        }
    }

    Location where = locate(lines, section, key);
    std::string keyLine = std::string(trimBlanks(key)) + "=" + std::string(value);
    if (where.key != std::string::npos) {
        // Keep the key's name as the file spells it.
        std::string_view name = parseLine(lines[where.key].text).name;
        // The new text is built completely before the assignment, as name points into the text
        // being replaced. Blanks around the name and "=" go: "Key = old" becomes "Key=new".
        lines[where.key].text = std::string(name) + "=" + std::string(value);
    } else if (where.section == std::string::npos) {
        lines.push_back({'[' + std::string(trimBlanks(section)) + ']', newline});
        lines.push_back({keyLine, newline});
    } else {
        // Inserting behind the last key, or the header if there is none, leaves blank lines and
        // comments before the next section where they are. With the header at 0 and keys at 1 and
        // 2, the new line gets index 3.
        size_t after = where.lastKey != std::string::npos ? where.lastKey : where.section;
        lines.insert(lines.begin() + static_cast<long>(after) + 1, Line{keyLine, newline});
    }
    // A last line of the old file that had no line end gets one when lines
    // follow it.  A carriage return it ends in stays part of its text: a line
    // feed alone would make the two one line end.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].end.empty()) {
            // With "a\r" and a plain "\n" the next read would see "a" ended by CRLF; "a\r\r\n"
            // reads back as "a\r".
            lines[i].end = lines[i].text.ends_with('\r') ? "\r\n" : newline;
        }
    }
    std::string contents;
    for (const Line& line : lines) {
        contents += line.text;
        contents += line.end;
    }
    replaceFileContents(path_, contents);
}

void replaceFileContents(const std::filesystem::path& path, std::string_view contents) {
    std::error_code ec;
    std::filesystem::path target = path;
    // Renaming onto a link would replace the link itself, so the path is resolved first.
    if (std::filesystem::is_symlink(target, ec)) {
        target = std::filesystem::weakly_canonical(target, ec);
        if (ec) {
            fail(err::PathFileAccessError, path);
        }
    }
    // A bare file name has an empty parent path, which is_directory would reject; "." stands for
    // the current folder.
    std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    if (!std::filesystem::is_directory(folder, ec)) {
        fail(err::PathNotFound, path);
    }
    target = folder / target.filename();

    struct stat existing {};
    bool exists = ::stat(target.c_str(), &existing) == 0;
    // A rename could put a regular file in the place of a device or pipe, so these are refused.
    if (exists && !S_ISREG(existing.st_mode)) {
        fail(err::PathFileAccessError, path);
    }
    // rename() needs write access to the folder, not to the file, so without this test a read-only
    // file would be replaced.
    if (exists && isReadOnly(existing, target)) {
        fail(err::PermissionDenied, path);
    }

    std::filesystem::path temporary;
    int fd = openTemporary(target, temporary);
    if (fd < 0) {
        fail(errno == EACCES ? err::PermissionDenied : err::PathFileAccessError, path);
    }
    // The data is flushed before the rename, so that after a crash the name does not lead to a
    // half-written file. The mask 07777 keeps the permission bits and drops the file type.
    bool ok = writeAll(fd, contents) && (!exists || ::fchmod(fd, existing.st_mode & 07777) == 0) &&
              ::fsync(fd) == 0;
    // close() stands first so that it runs even after a failure; its own error counts too.
    ok = ::close(fd) == 0 && ok;
    // Both names lie in one folder, so the rename is a single step: readers see the whole old file
    // or the whole new one.
    if (!ok || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        fail(err::PathFileAccessError, path);
    }
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);  // makes the rename last; a failure here loses nothing written
        ::close(folderFd);
    }
}

}  // namespace tavora::sys
