#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/db/repair/record_decoder.h"

// The pages of an SQLite database file read as the file format lays them out,
// without SQLite, so that a damaged file can be read past its bad pages.
// Every offset, count and page number comes from the file and is checked
// against the page or the file before it is used.
namespace tavora::db::file_format {

enum class PageType : std::uint8_t {
    IndexInterior = 2,
    TableInterior = 5,
    IndexLeaf = 10,
    TableLeaf = 13,
};

// The bytes of a database file: its header, then pages of one size.
class PageFile {
  public:
    // Reads the header of `file`; error 3049 when it is not that of a
    // database file.  The bytes must outlive this.  `reserved` and
    // `pageSize`, when given, stand for the header's count of bytes reserved
    // at each page's end and its page size.
    explicit PageFile(Bytes file, std::optional<std::uint8_t> reserved = std::nullopt,
                      std::optional<std::uint32_t> pageSize = std::nullopt);

    // The pages the file holds, whatever its header counts (a page cut short
    // at its end counts): a stale or damaged count would hide pages.
    std::uint32_t pageCount() const { return pageCount_; }
    std::uint32_t pageSize() const { return pageSize_; }
    // The bytes of a page that hold its content (the page less the bytes
    // an extension may reserve at its end).
    std::uint32_t usableSize() const { return usableSize_; }
    // 1 UTF-8, 2 UTF-16 little-endian, 3 UTF-16 big-endian.
    std::uint32_t textEncoding() const { return textEncoding_; }
    std::uint32_t firstFreeListTrunk() const { return firstFreeListTrunk_; }
    // The pages on the list of free pages, as the header counts them.
    std::uint32_t freePageCount() const { return freePageCount_; }

    // The usable bytes of page `number` (counted from 1), fewer of a page cut
    // short at the end of the file; empty when there is no such page.
    Bytes page(std::uint32_t number) const;
    // The lock-byte page and, in a file that vacuums itself, the
    // pointer-map pages: pages that are never part of a b-tree.
    bool isBookkeepingPage(std::uint32_t number) const;

  private:
    Bytes file_;
    std::uint32_t pageSize_ = 0;
    std::uint32_t usableSize_ = 0;
    std::uint32_t pageCount_ = 0;
    std::uint32_t textEncoding_ = 1;
    std::uint32_t firstFreeListTrunk_ = 0;
    std::uint32_t freePageCount_ = 0;
    bool autoVacuum_ = false;
};

// A page of a b-tree: its type, the page right of its last cell (interior
// pages) and where its cells start, each within the page (though maybe in
// the missing part of a page cut short).
struct BtreePage {
    std::uint32_t number = 0;
    PageType type = PageType::TableLeaf;
    std::uint32_t rightChild = 0;
    // The cells whose pointers lie within the page; `whole` is false when
    // a pointer (or the count of them) was damaged and its cell left out.
    std::vector<std::uint32_t> cellOffsets;
    bool whole = true;
};

bool isLeaf(PageType type);
bool isTablePage(PageType type);

// Page `number` read as a b-tree page (of type `as` when given, whatever its
// type byte says); none when it is not one (its type byte is not a b-tree
// page's).
std::optional<BtreePage> readBtreePage(const PageFile& file, std::uint32_t number,
                                       std::optional<PageType> as = std::nullopt);

// For tests: while one lives, counts how often this thread reads each page.
class ScopedPageReadTally {
  public:
    ScopedPageReadTally();
    ~ScopedPageReadTally();
    ScopedPageReadTally(const ScopedPageReadTally&) = delete;
    ScopedPageReadTally& operator=(const ScopedPageReadTally&) = delete;
    // The most reads of any one page.
    unsigned most() const;

  private:
    std::vector<unsigned> reads_;
    std::vector<unsigned>* previous_;
};

// One cell: the page left of it (interior pages), its rowid (table pages)
// and its payload, with the part kept on overflow pages put back (leaf
// pages and interior pages of index trees).
struct Cell {
    std::uint32_t child = 0;
    std::uint32_t onPage = 0;  // the bytes the cell takes on its own page
    std::int64_t rowid = 0;
    // The payload: the bytes on its page (the file's bytes must outlive the
    // cell), or, when it spans overflow pages, the bytes put back together.
    Bytes payload;

    // The overflow pages the payload spans, in order.
    std::span<const std::uint32_t> overflowPages() const;

    // What a payload that spans overflow pages keeps: its bytes and pages.
    struct Spill {
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint32_t> pages;
    };
    std::unique_ptr<Spill> spill;

    Cell() = default;
    Cell(const Cell& other) { *this = other; }
    Cell& operator=(const Cell& other);
    Cell(Cell&&) noexcept = default;  // the spill stays where it is
    Cell& operator=(Cell&&) noexcept = default;
};

// Cell `index` of a page; none when it or one of its overflow pages cannot
// be read.
std::optional<Cell> readCell(const PageFile& file, const BtreePage& page, std::size_t index);

// Whether every byte of a page's cell content area belongs to one of
// `cells` (the page's cells, each read, in the order of its pointers), to a
// free block or to the fragments its header counts, as SQLite keeps every
// page it writes.  A damaged count of cells or cell pointer leaves bytes of
// cells no pointer names, which this finds.
bool spaceAccountedFor(const PageFile& file, const BtreePage& page, std::span<const Cell> cells);

}  // namespace tavora::db::file_format
