#include "platform/db/repair/working_copy.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/basic/error.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "platform/db/repair/header_claims.h"
#include "platform/db/repair/page_reader.h"
#include "platform/db/repair/schema_pages.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace fs = std::filesystem;

namespace {

void putBigEndian(std::string& header, std::size_t offset, std::size_t width, std::uint32_t value) {
    for (std::size_t i = 0; i < width; ++i)
        header[offset + i] = static_cast<char>(value >> (8 * (width - 1 - i)) & 0xFF);
}

file_format::Bytes bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The header's claims the pages gainsay take what the pages show (see
// header_claims.h), before anything else reads the working copy: the page
// size, the reserved bytes, the page count (made current), the list of free
// pages, whether the file vacuums itself, and the text encoding the schema's
// statements read in; the first bytes name the file format.  The fields
// SQLite accepts only one value or a few of take one it accepts.  The copy
// in memory (`bytes`, the file's) takes what is written to the file.
WorkingCopy mendHeader(const fs::path& work, std::unique_ptr<FileInMemory> bytes) {
    WorkingCopy copy{std::move(bytes)};
    const FileInMemory& inMemory = *copy.bytes;
    std::string header;
    std::string mended;
    {
        const auto claims = file_format::headerPagesShow(inMemory.bytes());
        if (!claims)
            return copy;  // not a database's header: the repair says so later
        header.assign(reinterpret_cast<const char*>(inMemory.bytes().data()), 100);
        mended = header;
        mended.replace(0, std::size(file_format::kMagic),
                       reinterpret_cast<const char*>(file_format::kMagic),
                       std::size(file_format::kMagic));
        putBigEndian(mended, 16, 2, claims->pageSize == 65536 ? 1 : claims->pageSize);
        mended[20] = static_cast<char>(claims->reserved);
        putBigEndian(mended, 28, 4, claims->pageCount);
        mended.replace(92, 4, mended.substr(24, 4));
        putBigEndian(mended, 32, 4, claims->firstFreeListTrunk);
        putBigEndian(mended, 36, 4, claims->freePageCount);
        if (!claims->autoVacuum) {
            putBigEndian(mended, 52, 4, 0);
            putBigEndian(mended, 64, 4, 0);
        }
    }
    // Versions of the file format SQLite reads: 1 (a rollback journal) or
    // 2 (a write-ahead log); the payload fractions it always writes; the
    // schema formats it knows.
    for (const std::size_t version : {18, 19})
        if (mended[version] < 1 || mended[version] > 2)
            mended[version] = 1;
    mended.replace(21, 3, "\x40\x20\x20");
    if (file_format::headerField(bytesOf(mended), 44) > 4)
        putBigEndian(mended, 44, 4, 4);
    copy.gainsaid = mended != header;
    if (copy.gainsaid) {
        writeHeader(work, 0, mended);
        copy.bytes->write(0, bytesOf(mended));
    }
    std::optional<std::uint32_t> shown;
    try {
        shown = schemaTextEncoding(inMemory.bytes());
    } catch (const basic::Error&) {
        return copy;
    }
    // Without statements to tell, an encoding SQLite does not know is UTF-8.
    const std::uint32_t claimed = file_format::headerField(bytesOf(header), 56);
    if (!shown && (claimed < 1 || claimed > 3))
        shown = 1;
    if (shown && *shown != claimed) {
        const std::string field = std::string("\0\0\0", 3) + static_cast<char>(*shown);
        writeHeader(work, 56, field);
        copy.bytes->write(56, bytesOf(field));
        copy.gainsaid = true;
    }
    return copy;
}

}  // namespace

// Writes `value` over the header's bytes at `offset` in the working copy.
void writeHeader(const fs::path& work, std::streamoff offset, const std::string& value) {
    std::fstream file(work, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    file.write(value.data(), static_cast<std::streamsize>(value.size()));
    if (!file.flush())
        throw basic::Error(err::CannotWrite, "Could not write '" + work.string() + "'");
}

// Copies the original to `work` with the journal a crash left beside it,
// which SQLite then rolls back in the copy as it would in the original, and
// mends the header fields the pages gainsay (before the roll-back, which
// has to read the pages, and after it).  The original is read once: the
// copy is written from the bytes read.
WorkingCopy makeWorkingCopy(const fs::path& original, const fs::path& work) {
    detail::noteWrite("working copy");
    auto bytes = copyThroughMemory(original, work);
    std::error_code error;
    const fs::path journal = original.string() + "-journal";
    const bool hot = fs::exists(journal, error);
    if (hot)
        fs::copy_file(journal, work.string() + "-journal");
    WorkingCopy copy = mendHeader(work, std::move(bytes));
    if (!hot)
        return copy;
    copy.bytes.reset();  // the roll-back changes the file
    // Opening the copy rolls the journal back; what damage stops there is
    // for the pages to tell.
    try {
        auto db = Database::open(work);
        db.scalar("SELECT count(*) FROM sqlite_master");
    } catch (const basic::Error& failure) {
        if (failure.number() == err::CannotWrite || failure.number() == err::NotEnoughSpace)
            throw;
    }
    WorkingCopy rolledBack = mendHeader(work, std::make_unique<FileInMemory>(work));
    rolledBack.gainsaid = rolledBack.gainsaid || copy.gainsaid;
    return rolledBack;
}

}  // namespace tavora::db
