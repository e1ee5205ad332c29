#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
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

// For tests: while one lives, counts how often this thread reads each page
// (b-tree pages and overflow pages alike), and the bytes of the payloads
// put together from overflow pages that it holds at once.
class ScopedPageReadTally {
  public:
    ScopedPageReadTally();
    ~ScopedPageReadTally();
    ScopedPageReadTally(const ScopedPageReadTally&) = delete;
    ScopedPageReadTally& operator=(const ScopedPageReadTally&) = delete;
    // The most reads of any one page.
    unsigned most() const;
    // The most payload bytes held at once.
    std::uint64_t peakPayloadBytes() const { return peakPayload_; }

  private:
    friend struct PageReadCount;
    std::vector<unsigned> reads_;
    std::int64_t payload_ = 0;
    std::uint64_t peakPayload_ = 0;
    ScopedPageReadTally* previous_;
};

struct Cell;
class PayloadsKept;

// The overflow pages of the cells read from one file.  Each page's pointer
// to the next is read once, however many cells name it, and a page is part
// of the chains of two cells at most (its own and one damaged cell's, which
// other witnesses tell apart: a third is refused without reading it).  With
// `kept`, the payloads of the cells are put together through it.
class OverflowPages {
  public:
    explicit OverflowPages(const PageFile& file, PayloadsKept* kept = nullptr);
    OverflowPages(const OverflowPages&) = delete;
    OverflowPages& operator=(const OverflowPages&) = delete;

  private:
    friend std::optional<Cell> readCell(const PageFile&, const BtreePage&, std::size_t,
                                        OverflowPages*);
    // The pages of the chain from `first` that holds `bytes`, each claimed
    // for one more cell; none when it breaks, runs into itself or meets a
    // page two cells claim.
    std::optional<std::vector<std::uint32_t>> claim(std::uint32_t first, std::uint64_t bytes);

    const PageFile& file_;
    PayloadsKept* kept_;
    std::vector<std::uint32_t> next_;   // by page: the next page of its chain, once read
    std::vector<std::uint8_t> claims_;  // by page: the cells whose chains hold it
};

// A cell's payload: the bytes on its own page and, when it spans overflow
// pages, their numbers.  The rest of its bytes are put together only while
// its record is read, and held by the record (see decodeRecordInto): a
// payload holds none of them.  The bytes of the file must outlive it.
class Payload {
  public:
    Payload() = default;
    explicit Payload(Bytes local) : local_(local), size_(local.size()) {}
    Payload(const Payload& other) { *this = other; }
    Payload& operator=(const Payload& other);
    Payload(Payload&& other) noexcept = default;
    Payload& operator=(Payload&& other) noexcept = default;
    ~Payload() = default;

    // Its bytes on its own page.
    Bytes local() const { return local_; }
    // Its bytes, those on its overflow pages included.
    std::uint64_t size() const { return size_; }
    // The overflow pages it spans, in order.
    std::span<const std::uint32_t> overflowPages() const {
        return spill_ ? std::span<const std::uint32_t>(spill_->pages)
                      : std::span<const std::uint32_t>();
    }

  private:
    friend std::optional<Cell> readCell(const PageFile&, const BtreePage&, std::size_t,
                                        OverflowPages*);
    friend bool decodeRecordInto(const Payload&, Record&);
    friend bool decodeRecordKeptInto(const Payload&, Record&);
    friend bool decodeFieldKindsInto(const Payload&, Record&);
    friend bool samePayload(const Payload&, const Payload&);
    friend void readFieldKinds(Cell&, std::pmr::memory_resource&);
    // What a payload that spans overflow pages has besides its own bytes.
    struct Spill {
        std::vector<std::uint32_t> pages;
        const PageFile* file = nullptr;
        PayloadsKept* kept = nullptr;  // where it is put together once, if anywhere
    };
    // The part of it that overflow page `index` of its chain holds.
    Bytes onOverflowPage(std::size_t index) const;
    // Its record, found among those kept for its cell's pages, else put
    // together from its overflow pages and, with `keep`, kept.
    static bool putTogetherInto(const Payload& payload, Record& record, bool keep);

    Bytes local_;
    std::uint64_t size_ = 0;
    std::unique_ptr<Spill> spill_;
};

// The record of a payload.  One that spans overflow pages is put together
// from them into `record`, which holds the bytes while it lives: the
// payload holds none (but see decodeRecordKeptInto).  None (false) unless
// the bytes are one record.
bool decodeRecordInto(const Payload& payload, Record& record);
std::optional<Record> decodeRecord(const Payload& payload);
// The same, of a record that the steps of a repair read again and again
// (one whose compared values lie on its overflow pages): where its cell's
// pages were read with a PayloadsKept, its bytes are kept there while
// there is room, and put together no more.
bool decodeRecordKeptInto(const Payload& payload, Record& record);
// The kinds of value of a payload's fields, enough to tell whose record it
// is, read from its bytes on its own page (see decodeFieldKindsInto): its
// overflow pages are not read unless its record header lies on them.
bool decodeFieldKindsInto(const Payload& payload, Record& record);
// Whether two payloads of one file are the same bytes: those on their own
// pages, then, unless they span the same overflow pages, theirs, read page
// by page.
bool samePayload(const Payload& a, const Payload& b);

// One cell: the page left of it (interior pages), its rowid (table pages)
// and its payload (leaf pages and interior pages of index trees).
struct Cell {
    std::uint32_t child = 0;
    std::uint32_t onPage = 0;  // the bytes the cell takes on its own page
    std::int64_t rowid = 0;
    Payload payload;
    // The kinds of value of its record's fields, when read with its page
    // (see readFieldKinds): held where the page's cells are.
    enum class KindsRead : std::uint8_t { NotYet, Read, Unreadable };
    KindsRead kindsRead = KindsRead::NotYet;
    std::uint32_t fieldCount = 0;
    const std::uint8_t* kinds = nullptr;

    // The overflow pages the payload spans, in order.
    std::span<const std::uint32_t> overflowPages() const { return payload.overflowPages(); }
};

// The kinds of value of the fields of a record: what telling whose it is
// needs, without its values.
class FieldKinds {
  public:
    FieldKinds() = default;
    // Moved, not copied: they may lie in its own room.
    FieldKinds(FieldKinds&&) noexcept = default;
    FieldKinds& operator=(FieldKinds&&) noexcept = default;
    FieldKinds(const FieldKinds&) = delete;
    FieldKinds& operator=(const FieldKinds&) = delete;
    ~FieldKinds() = default;

    std::size_t size() const { return kinds_.size(); }
    bool empty() const { return kinds_.empty(); }
    FieldValue::Type operator[](std::size_t field) const {
        return static_cast<FieldValue::Type>(kinds_[field]);
    }

  private:
    friend bool fieldKindsOf(const Cell& cell, FieldKinds& kinds);
    std::span<const std::uint8_t> kinds_;
    std::vector<std::uint8_t> room_;  // those of a cell whose kinds were not read with its page
};

// Reads the kinds of value of the fields of `cell`'s record once, kept in
// `room` with the cell, when they lie on its own page (a record's header
// does unless it has thousands of fields).
void readFieldKinds(Cell& cell, std::pmr::memory_resource& room);

// The kinds of value of the fields of `cell`'s record, as
// decodeFieldKindsInto gives them, and its answer (false: the record does
// not read): those read with its page, else read now into `kinds`.
bool fieldKindsOf(const Cell& cell, FieldKinds& kinds);

// Cell `index` of a page; none when it or one of its overflow pages cannot
// be read.  With `overflow`, its chain is read through it, and claimed.
std::optional<Cell> readCell(const PageFile& file, const BtreePage& page, std::size_t index,
                             OverflowPages* overflow = nullptr);

// The first overflow page cell `index` names, read from the page alone
// (whether its chain reads or not); none when it names none.
std::optional<std::uint32_t> firstOverflowPage(const PageFile& file, const BtreePage& page,
                                               std::size_t index);

// The child page of interior cell `index`, read from the page alone
// (whether its payload's overflow pages read or not); none when the cell's
// bytes on the page do not read.
std::optional<std::uint32_t> childOnPage(const PageFile& file, const BtreePage& page,
                                         std::size_t index);

// The kinds of the fields of cell `index`'s record, read from the page
// alone (see decodeFieldKindsInto): its overflow pages are not read.  False
// when the cell, or its record's header, does not read there.
bool fieldKindsOnPage(const PageFile& file, const BtreePage& page, std::size_t index,
                      Record& record);

// Whether every byte of a page's cell content area belongs to one of
// `cells` (the page's cells, each read, in the order of its pointers), to a
// free block or to the fragments its header counts, as SQLite keeps every
// page it writes.  A damaged count of cells or cell pointer leaves bytes of
// cells no pointer names, which this finds.
bool spaceAccountedFor(const PageFile& file, const BtreePage& page, std::span<const Cell> cells);

}  // namespace tavora::db::file_format
