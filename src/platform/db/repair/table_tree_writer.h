#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/db/repair/record_decoder.h"

// Lays out tables' rows as SQLite's own b-tree pages, straight into a new
// database file that SQLite made: rows the salvage would otherwise hand to
// SQLite one by one, to be taken apart into values and put together again
// into the same bytes.
namespace tavora::db::file_format {

class TableTreeWriter {
  public:
    // `file`: a database SQLite made and closed, with no free pages, no
    // bytes reserved at the pages' ends and no pointer-map pages (it does
    // not vacuum itself); none otherwise, or when it cannot be read.
    static std::optional<TableTreeWriter> open(const std::filesystem::path& file);
    ~TableTreeWriter();
    TableTreeWriter(TableTreeWriter&& other) noexcept;
    TableTreeWriter& operator=(TableTreeWriter&&) = delete;
    TableTreeWriter(const TableTreeWriter&) = delete;
    TableTreeWriter& operator=(const TableTreeWriter&) = delete;

    // The largest record a cell holds whole on a page of the file: a larger
    // one spans overflow pages, which this does not write.
    std::uint64_t largestRecord() const { return usable_ - 35; }

    // The rows of the table whose tree has its root at page `root` (an
    // empty leaf as SQLite made it), added in ascending rowid order, each
    // a whole record of at most largestRecord() bytes; then finishTable().
    void startTable(std::uint32_t root);
    void add(std::int64_t rowid, Bytes record);
    void finishTable();

    // Writes the header's page count and change counter: the file is
    // SQLite's again, holding the rows.  A failed write raises the error
    // SQLite's would (a full disk, or one that cannot be written).
    void finish();

  private:
    TableTreeWriter(int fd, std::filesystem::path file, std::uint32_t pageSize,
                    std::uint32_t pages);

    // A page being filled, and the highest rowid of the tree below it.
    struct Page {
        std::vector<std::uint8_t> bytes;
        std::uint32_t cells = 0;
        std::uint32_t contentStart = 0;  // its cells lie from here to its end
        std::int64_t lastKey = 0;
    };
    // A page finished: where it went, and the highest rowid below it.
    struct Child {
        std::uint32_t page = 0;
        std::int64_t lastKey = 0;
    };

    Page emptyPage(std::uint8_t type) const;
    // Whether `cell` (of `bytes` on the page) fits on `page` with its pointer.
    bool fits(const Page& page, std::size_t bytes) const;
    // Places the cell `head` then `rest`, whose rowid (or highest rowid below) is `key`.
    void place(Page& page, Bytes head, Bytes rest, std::int64_t key);
    // Its bytes, its header filled in.
    static Bytes sealed(Page& page);
    // The page's bytes at a new page of the file; where.
    std::uint32_t writeNew(Page& page);
    void writeAt(std::uint32_t number, Bytes bytes);
    // Interior pages over `children`, a level at a time, the last one at the root.
    void buildUp(std::vector<Child> children);

    int fd_ = -1;
    std::filesystem::path file_;
    std::uint32_t pageSize_ = 0;
    std::uint32_t usable_ = 0;
    std::uint32_t pages_ = 0;  // the pages the file holds
    std::uint32_t root_ = 0;
    Page leaf_;
    std::vector<Child> leaves_;  // of the table being written, before its last
};

}  // namespace tavora::db::file_format
