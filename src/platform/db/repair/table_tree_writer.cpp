/*
 * Packs rows into leaf pages in memory, appends each full page to the database file, then stacks
 * interior pages over the leaves until one page remains, which goes to the table's existing root.
 * The calls run open, then startTable, add and finishTable for each table in turn, and finish once
 * at the end. The count of pages runs on across tables, while the current leaf and the list of
 * written leaves start afresh with each. Until finish rewrites the header, the file's own page
 * count does not cover the appended pages.
 */
#include "platform/db/repair/table_tree_writer.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/db/fault_injection.h"
#include "platform/db/result_codes.h"

namespace tavora::db::file_format {

namespace {

constexpr std::uint8_t kTableInterior = 0x05;
constexpr std::uint8_t kTableLeaf = 0x0d;
constexpr std::uint32_t kLeafHeader = 8;
constexpr std::uint32_t kInteriorHeader = 12;
// The byte whose page SQLite never writes: it locks the file there.
constexpr std::uint64_t kLockByte = 0x40000000;

[[noreturn]] void raiseWriteError(const std::filesystem::path& file, int error) {
    raiseSqliteError(error == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE, nullptr, file.string());
}

// Fills from the last byte back, so bits of `value` beyond `width` bytes are dropped.
void putBigEndian(std::uint8_t* at, std::uint32_t value, std::size_t width) {
    for (std::size_t i = width; i-- > 0; value >>= 8)
        at[i] = static_cast<std::uint8_t>(value);
}

// SQLite's variable-length integer, as readVarint reads it, into `out`
// (room for nine bytes); the bytes it took.
std::size_t putVarint(std::uint8_t* out, std::uint64_t value) {
    // Eight groups of seven bits hold 56 bits; anything larger takes the nine-byte form. A
    // negative rowid, cast to unsigned, does too: -1 becomes nine bytes of 0xff.
    if (value > 0x00ffffffffffffffULL) {
        // Nine bytes: eight of seven bits, then a whole one.
        out[8] = static_cast<std::uint8_t>(value);
        value >>= 8;
        for (int i = 7; i >= 0; --i, value >>= 7)
            out[i] = static_cast<std::uint8_t>((value & 0x7f) | 0x80);
        return 9;
    }
    std::uint8_t bytes[8];
    std::size_t count = 0;
    // Gathers the groups lowest first, and runs once even for 0, which takes one byte. 300 gives
    // 0xac, 0x82; with the first one's high bit cleared and the order turned round, 0x82 0x2c is
    // written.
    do {
        bytes[count++] = static_cast<std::uint8_t>((value & 0x7f) | 0x80);
        value >>= 7;
    } while (value != 0);
    bytes[0] &= 0x7f;  // the last byte, once turned round
    for (std::size_t i = 0; i < count; ++i)
        out[i] = bytes[count - 1 - i];
    return count;
}

// A read may return less than asked, so it goes on from where it stopped; reaching the end of the
// file first is a failure.
bool readAll(int fd, std::uint8_t* into, std::size_t bytes, off_t at) {
    while (bytes > 0) {
        const ssize_t read = ::pread(fd, into, bytes, at);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return false;
        into += read;
        bytes -= static_cast<std::size_t>(read);
        at += read;
    }
    return true;
}

}  // namespace

std::optional<TableTreeWriter> TableTreeWriter::open(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::uint8_t header[100];
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size <= 0 || !readAll(fd, header, sizeof header, 0)) {
        ::close(fd);
        return std::nullopt;
    }
    const Bytes bytes(header, sizeof header);
    // The size is held in two bytes, too few for 65,536, which is written as 1.
    std::uint32_t pageSize = (std::uint32_t{header[16]} << 8) | header[17];
    if (pageSize == 1)
        pageSize = 65536;
    // The writer relies on each of these: with byte 20 zero the whole page is usable, as the
    // constructor assumes, and with a whole number of pages the next page number follows from the
    // file's size.
    const bool plain = std::equal(std::begin(kMagic), std::end(kMagic), header) &&
                       pageSize >= 512 && (pageSize & (pageSize - 1)) == 0 && header[20] == 0 &&
                       headerField(bytes, 32) == 0 && headerField(bytes, 36) == 0 &&
                       headerField(bytes, 52) == 0 && size % pageSize == 0;
    if (!plain) {
        ::close(fd);
        return std::nullopt;
    }
    return TableTreeWriter(fd, file, pageSize, static_cast<std::uint32_t>(size / pageSize));
}

TableTreeWriter::TableTreeWriter(int fd, std::filesystem::path file, std::uint32_t pageSize,
                                 std::uint32_t pages)
    : fd_(fd), file_(std::move(file)), pageSize_(pageSize), usable_(pageSize), pages_(pages) {}

// The moved-from writer is left with -1, so its destructor does not close the descriptor this one
// now owns.
TableTreeWriter::TableTreeWriter(TableTreeWriter&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      file_(std::move(other.file_)),
      pageSize_(other.pageSize_),
      usable_(other.usable_),
      pages_(other.pages_),
      root_(other.root_),
      leaf_(std::move(other.leaf_)),
      leaves_(std::move(other.leaves_)) {}

TableTreeWriter::~TableTreeWriter() {
    if (fd_ >= 0)
        ::close(fd_);
}

TableTreeWriter::Page TableTreeWriter::emptyPage(std::uint8_t type) const {
    Page page;
    page.bytes.assign(pageSize_, 0);
    page.bytes[0] = type;
    // Cells are laid from the page's end downward while their two-byte pointers grow up from the
    // header; the page is full when the two would meet.
    page.contentStart = usable_;
    return page;
}

bool TableTreeWriter::fits(const Page& page, std::size_t bytes) const {
    const std::uint32_t header = page.bytes[0] == kTableLeaf ? kLeafHeader : kInteriorHeader;
    // SQLite gives a cell four bytes at least.
    const std::size_t room = std::max<std::size_t>(bytes, 4);
    // Counts the new cell's own pointer as well. An empty leaf of 512 bytes has room for a cell of
    // 502: 8 + 2 + 502 = 512.
    return header + 2 * (page.cells + 1) + room <= page.contentStart;
}

void TableTreeWriter::place(Page& page, Bytes head, Bytes rest, std::int64_t key) {
    const std::uint32_t header = page.bytes[0] == kTableLeaf ? kLeafHeader : kInteriorHeader;
    // Makes no check for room: the caller must know that the cell fits. A cell of three bytes
    // still takes four, the spare one staying zero.
    page.contentStart -=
        static_cast<std::uint32_t>(std::max<std::size_t>(head.size() + rest.size(), 4));
    std::uint8_t* cell = page.bytes.data() + page.contentStart;
    std::memcpy(cell, head.data(), head.size());
    if (!rest.empty())
        std::memcpy(cell + head.size(), rest.data(), rest.size());
    // Pointers follow the order of the calls, and SQLite searches them by key, so cells must be
    // placed in ascending order.
    putBigEndian(page.bytes.data() + header + 2 * page.cells, page.contentStart, 2);
    ++page.cells;
    page.lastKey = key;
}

void TableTreeWriter::writeAt(std::uint32_t number, Bytes bytes) {
    // Pages are numbered from 1: page 3 of 4,096-byte pages starts at byte 8,192.
    const off_t at = static_cast<off_t>(number - 1) * pageSize_;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                       at + static_cast<off_t>(done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            raiseWriteError(file_, wrote < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(wrote);
    }
}

// The count of cells and the start of their content reach the page's bytes only here, so a page
// must be sealed after its last cell and before it is written.
Bytes TableTreeWriter::sealed(Page& page) {
    putBigEndian(page.bytes.data() + 3, page.cells, 2);
    // A page of 65,536 bytes with no cells has its content start at 0.
    putBigEndian(page.bytes.data() + 5, page.contentStart & 0xffff, 2);
    return page.bytes;
}

std::uint32_t TableTreeWriter::writeNew(Page& page) {
    std::uint32_t number = ++pages_;
    // With 4,096-byte pages the page left out is 262,145, which starts exactly at the lock byte.
    // It stays counted in pages_, as the file's length includes it.
    if (static_cast<std::uint64_t>(number - 1) * pageSize_ <= kLockByte &&
        kLockByte < static_cast<std::uint64_t>(number) * pageSize_)
        number = ++pages_;
    writeAt(number, sealed(page));
    return number;
}

void TableTreeWriter::startTable(std::uint32_t root) {
    detail::noteWrite("rows salvaged");
    root_ = root;
    leaf_ = emptyPage(kTableLeaf);
    leaves_.clear();
}

void TableTreeWriter::add(std::int64_t rowid, Bytes record) {
    // The cell: the record's size and the rowid, then the record.
    std::uint8_t head[18];
    std::size_t size = putVarint(head, record.size());
    size += putVarint(head + size, static_cast<std::uint64_t>(rowid));
    // The new leaf needs no second check: a record of at most largestRecord() bytes fits an empty
    // leaf with its head. On 512-byte pages that is 477 bytes and a head of at most 11, within the
    // 502 there is room for.
    if (!fits(leaf_, size + record.size())) {
        leaves_.push_back({writeNew(leaf_), leaf_.lastKey});
        leaf_ = emptyPage(kTableLeaf);
    }
    place(leaf_, Bytes(head, size), record, rowid);
}

void TableTreeWriter::finishTable() {
    // This also covers a table given no rows, whose root is written as an empty leaf.
    if (leaves_.empty()) {
        // One leaf holds them all: the root is that leaf.
        writeAt(root_, sealed(leaf_));
        return;
    }
    // The last leaf holds at least one row, since add starts a new leaf only to place a row on it.
    // At least two children therefore go to buildUp.
    leaves_.push_back({writeNew(leaf_), leaf_.lastKey});
    buildUp(std::move(leaves_));
    leaves_.clear();
}

// Each level is planned on scratch pages first and written after, because a last page with a
// single child shows only once the whole level is divided. Each page takes two children or more,
// so every level is shorter than the one below and the loop ends.
void TableTreeWriter::buildUp(std::vector<Child> children) {
    // A cell: the child's page, then the highest rowid below it.
    std::uint8_t bytes[13];
    Bytes cell;
    auto cellOf = [&](const Child& child) {
        putBigEndian(bytes, child.page, 4);
        cell = Bytes(bytes, 4 + putVarint(bytes + 4, static_cast<std::uint64_t>(child.lastKey)));
    };
    while (true) {
        // How many children each interior page takes: the last of them goes
        // right of its cells.  No page is left with one child alone.
        std::vector<std::size_t> counts;
        for (std::size_t first = 0; first < children.size();) {
            Page page = emptyPage(kTableInterior);
            std::size_t count = 0;
            // Stops one short of the last child, which needs no cell of its own. The key passed to
            // place is 0 because this page is thrown away.
            for (; first + count + 1 < children.size(); ++count) {
                cellOf(children[first + count]);
                if (!fits(page, cell.size()))
                    break;
                place(page, cell, {}, 0);
            }
            counts.push_back(count + 1);
            first += count + 1;
        }
        // On 512-byte pages with one-byte keys a page takes 71 cells and so 72 children: 73
        // children divide into 72 and 1, which becomes 71 and 2.
        if (counts.size() > 1 && counts.back() == 1) {
            --counts[counts.size() - 2];
            ++counts.back();
        }
        std::vector<Child> level;
        std::size_t first = 0;
        for (const std::size_t count : counts) {
            Page page = emptyPage(kTableInterior);
            for (std::size_t i = first; i + 1 < first + count; ++i) {
                cellOf(children[i]);
                place(page, cell, {}, children[i].lastKey);
            }
            // The right child's highest rowid is not written on this page; it is handed up as the
            // key of the page itself on the next level.
            const Child& right = children[first + count - 1];
            putBigEndian(page.bytes.data() + 8, right.page, 4);
            first += count;
            if (counts.size() == 1) {
                writeAt(root_, sealed(page));
                return;
            }
            level.push_back({writeNew(page), right.lastKey});
        }
        children = std::move(level);
    }
}

void TableTreeWriter::finish() {
    detail::noteWrite("rows salvaged");
    std::uint8_t header[100];
    if (!readAll(fd_, header, sizeof header, 0))
        raiseWriteError(file_, EIO);
    // SQLite takes the page count at byte 28 as valid only when the counters at 24 and 92 agree,
    // so both get the same new value. Only these fields of the 100 bytes change, and the rest of
    // page 1 is left alone.
    const std::uint32_t changed = headerField(Bytes(header, sizeof header), 24) + 1;
    putBigEndian(header + 24, changed, 4);
    putBigEndian(header + 28, pages_, 4);
    putBigEndian(header + 92, changed, 4);
    writeAt(1, Bytes(header, sizeof header));
    ::close(std::exchange(fd_, -1));
}

}  // namespace tavora::db::file_format
