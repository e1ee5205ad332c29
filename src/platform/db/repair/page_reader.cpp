/*
 * Reads SQLite pages, cells and payloads out of the bytes of a file that may be damaged, and gives
 * no result where the bytes do not hold what is asked for. The PageFile constructor fixes the page
 * and usable sizes by which the rest is measured. readBtreePage collects a page's cell pointers,
 * readOnPage parses one cell within its page, and readCell adds the chain of overflow pages, whose
 * bytes are joined only when a payload is decoded or compared. Page reads and joined payloads are
 * counted in a tally that belongs to the thread.
 */
#include "platform/db/repair/page_reader.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/basic/error.h"
#include "platform/db/repair/payloads_kept.h"
#include "platform/db/result_codes.h"

namespace tavora::db::file_format {

namespace {

// The page that holds the byte at 1 GiB, which SQLite keeps for its locks.
constexpr std::uint64_t kLockByteOffset = 0x40000000;

[[noreturn]] void raiseNotADatabase(const std::string& why) {
    throw basic::Error(err::DatabaseDamaged, "The file is not a database (" + why + ")");
}

// How much of a payload of `size` bytes a cell keeps on its own page; the
// rest goes to overflow pages.  Table leaves keep up to `usable - 35`
// bytes; index pages less, so that a page holds at least four cells.
std::uint64_t localPayload(std::uint64_t size, PageType type, std::uint64_t usable) {
    const std::uint64_t most =
        type == PageType::TableLeaf ? usable - 35 : (usable - 12) * 64 / 255 - 23;
    if (size <= most)
        return size;
    const std::uint64_t least = (usable - 12) * 32 / 255 - 23;
    // With 4096 usable bytes `least` is 489 and a table leaf's `most` is 4061. A payload of 5000
    // keeps 489 + 4511 % 4092 = 908 bytes, so the other 4092 fill one overflow page exactly. A
    // payload of 4500 would keep all 4500, which is over `most`, so it keeps 489.
    const std::uint64_t kept = least + (size - least) % (usable - 4);
    return kept <= most ? kept : least;
}

// The pages of the chain of overflow pages from `first` that holds the
// `remaining` bytes of a payload: each starts with the number of the next
// (`next` of it, none when it may not be read), then holds usable - 4 bytes
// of the payload.  None when the chain breaks or runs into itself.
template <class Next>
std::optional<std::vector<std::uint32_t>> chainOf(const PageFile& file, std::uint32_t first,
                                                  std::uint64_t remaining, Next&& next) {
    const std::uint64_t perPage = file.usableSize() - 4;
    // A damaged size can be any 64-bit number. One that the whole file could not hold is refused
    // before the loop, which also bounds how many pages the loop can visit.
    if (remaining > std::uint64_t{file.pageCount()} * perPage)
        return std::nullopt;
    std::vector<std::uint32_t> pages;
    for (std::uint32_t page = first; remaining > 0;) {
        const std::uint64_t take = std::min(remaining, perPage);
        // Page 1 holds the file header and 0 ends a chain, so neither can hold payload. The last
        // page needs only the bytes still due, so a page cut short may do. This check comes before
        // `next`, which may use the page number as an index.
        if (page < 2 || file.page(page).size() < 4 + take)
            return std::nullopt;
        const std::optional<std::uint32_t> following = next(page);
        if (!following)
            return std::nullopt;
        pages.push_back(page);
        remaining -= take;
        page = *following;
    }
    // The loop above ends even on a circular chain, because `remaining` shrinks with each page. A
    // page met twice therefore shows only here, in a sorted copy that leaves the chain's own order
    // untouched.
    std::vector<std::uint32_t> sorted = pages;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return std::nullopt;
    return pages;
}

}  // namespace

// A page size or reserved byte count given by the caller takes the place of the header's, for a
// file whose header is damaged there. The length is checked first because the fields below are
// read straight from the header.
PageFile::PageFile(Bytes file, std::optional<std::uint8_t> reservedBytes,
                   std::optional<std::uint32_t> pageSize)
    : file_(file) {
    if (file.size() < kFileHeaderSize ||
        !std::equal(std::begin(kMagic), std::end(kMagic), file.begin()))
        raiseNotADatabase("no database header");
    const std::uint32_t size = pageSize.value_or(readBigEndian(file, 16, 2).value_or(0));
    // The header's two bytes cannot hold 65536, so SQLite stores it as 1. The next check takes
    // only powers of two from 512 to 65536, and so also refuses the 0 of a missing field.
    pageSize_ = size == 1 ? 65536 : size;
    if (pageSize_ < 512 || pageSize_ > 65536 || (pageSize_ & (pageSize_ - 1)) != 0)
        raiseNotADatabase("page size " + std::to_string(size));
    const std::uint32_t reserved = reservedBytes.value_or(file[20]);
    // At least 480 bytes must stay usable: a page of 512 may reserve 32 bytes but not 33. The size
    // arithmetic in localPayload and chainOf relies on this lower bound.
    if (pageSize_ - reserved < 480)
        raiseNotADatabase("too many reserved bytes");
    usableSize_ = pageSize_ - reserved;
    // A file cut short may end inside a page: what is there of it counts.
    pageCount_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(
        (file.size() + pageSize_ - 1) / pageSize_, std::numeric_limits<std::uint32_t>::max()));
    textEncoding_ = headerField(file, 56);
    firstFreeListTrunk_ = headerField(file, 32);
    freePageCount_ = headerField(file, 36);
    autoVacuum_ = headerField(file, 52) != 0;
}

// Gives an empty span for page 0 or a page past the end, and a short one for a last page cut off.
// With pages of 4096, a file of 10000 bytes has 3 pages, and the third holds 1808 bytes. Callers
// must check the size before they read.
Bytes PageFile::page(std::uint32_t number) const {
    if (number == 0 || number > pageCount_)
        return {};
    const std::size_t start = std::size_t{number - 1} * pageSize_;
    return file_.subspan(start, std::min<std::size_t>(usableSize_, file_.size() - start));
}

bool PageFile::isBookkeepingPage(std::uint32_t number) const {
    const std::uint64_t lockBytePage = kLockByteOffset / pageSize_ + 1;
    if (number == lockBytePage)
        return true;
    if (!autoVacuum_ || number < 2)
        return false;
    // A pointer-map page, then the pages it maps, over and over.
    const std::uint64_t stride = usableSize_ / 5 + 1;
    // With 4096 usable bytes the stride is 820, so map pages are 2, 822, 1642 and so on. Page 823
    // gives 820 + 2 = 822, which is not itself, so it is an ordinary page.
    std::uint64_t mapPage = (number - 2) / stride * stride + 2;
    // The lock-byte page cannot hold a map, so a map due there is on the page after it.
    if (mapPage == lockBytePage)
        ++mapPage;
    return mapPage == number;
}

bool isLeaf(PageType type) {
    return type == PageType::TableLeaf || type == PageType::IndexLeaf;
}

bool isTablePage(PageType type) {
    return type == PageType::TableLeaf || type == PageType::TableInterior;
}

namespace {
// The innermost tally alive on this thread, or null, in which case nothing is counted.
thread_local ScopedPageReadTally* tally = nullptr;
}  // namespace

struct PageReadCount {
    static void read(std::uint32_t number) {
        if (!tally)
            return;
        auto& reads = tally->reads_;
        if (reads.size() <= number)
            reads.resize(std::size_t{number} + 1);
        ++reads[number];
    }
    static void payload(std::int64_t bytes) {
        if (!tally)
            return;
        // The balance is signed and may fall below zero: a payload joined before this tally began
        // can be released while it is current. The peak takes such a balance as zero.
        tally->payload_ += bytes;
        tally->peakPayload_ =
            std::max(tally->peakPayload_, static_cast<std::uint64_t>(std::max<std::int64_t>(
                                              tally->payload_, 0)));
    }
};

// Tallies nest: the new one takes all counts until it ends, and the one before it sees none of
// them. They must end in the reverse order, on the thread that made them.
ScopedPageReadTally::ScopedPageReadTally() : previous_(tally) {
    tally = this;
}

ScopedPageReadTally::~ScopedPageReadTally() {
    tally = previous_;
}

unsigned ScopedPageReadTally::most() const {
    return reads_.empty() ? 0 : *std::max_element(reads_.begin(), reads_.end());
}

// `as` reads the page as the given type whatever its type byte says, for a page whose first bytes
// are damaged. Damaged cell pointers do not fail the read: they clear `whole`, and the usable ones
// are kept.
std::optional<BtreePage> readBtreePage(const PageFile& file, std::uint32_t number,
                                       std::optional<PageType> as) {
    const Bytes bytes = file.page(number);
    const std::size_t header = number == 1 ? kFileHeaderSize : 0;
    // Twelve bytes is the longer header, an interior page's. Asking for it of leaves too means
    // that the header reads below, up to the right child's number, find their bytes.
    if (bytes.size() < header + 12)
        return std::nullopt;
    BtreePage page;
    page.number = number;
    switch (as ? static_cast<std::uint8_t>(*as) : bytes[header]) {
        case 2:
        case 5:
        case 10:
        case 13:
            page.type = as.value_or(static_cast<PageType>(bytes[header]));
            break;
        default:
            // Its type byte alone is looked at: no read of a b-tree page
            // (an overflow page is counted where its chain is read).
            return std::nullopt;
    }
    PageReadCount::read(number);
    const std::size_t cellArray = header + (isLeaf(page.type) ? 8 : 12);
    const std::size_t cells = *readBigEndian(bytes, header + 3, 2);
    const std::size_t cellArrayEnd = cellArray + 2 * cells;
    if (cellArrayEnd <= bytes.size()) {
        for (std::size_t i = 0; i < cells; ++i) {
            const std::uint32_t offset = *readBigEndian(bytes, cellArray + 2 * i, 2);
            // The bound is the usable size, not the bytes present, so on a page cut short an
            // offset may point past its end. readOnPage checks for that.
            if (offset >= cellArrayEnd && offset < file.usableSize())
                page.cellOffsets.push_back(offset);
            else
                page.whole = false;  // the cell of a damaged pointer is left out
        }
    } else {
        // A count the page cannot hold: the pointers are read up to the
        // first that cannot be one, or up to the cells they point at.
        page.whole = false;
        // Cells lie after the pointers, so the lowest offset met so far limits how far the pointer
        // array can reach. If the pointer read at byte 12 is 14, its cell starts where the next
        // pointer would be, and the loop ends.
        std::size_t lowest = bytes.size();
        for (std::size_t at = cellArray; at + 2 <= lowest; at += 2) {
            const std::uint32_t offset = *readBigEndian(bytes, at, 2);
            if (offset < at + 2 || offset >= file.usableSize())
                break;
            page.cellOffsets.push_back(offset);
            lowest = std::min<std::size_t>(lowest, offset);
        }
    }
    if (!isLeaf(page.type))
        page.rightChild = *readBigEndian(bytes, header + 8, 4);
    return page;
}

OverflowPages::OverflowPages(const PageFile& file, PayloadsKept* kept)
    : file_(file),
      kept_(kept),
      next_(std::size_t{file.pageCount()} + 1),
      claims_(next_.size()) {}

std::optional<std::vector<std::uint32_t>> OverflowPages::claim(std::uint32_t first,
                                                                std::uint64_t bytes) {
    // A claim stays, the chain taken or not, so that no chain is walked
    // more than twice.  The next page is stored plus one: 0 is not read yet.
    return chainOf(file_, first, bytes, [&](std::uint32_t page) -> std::optional<std::uint32_t> {
        // Two claims on a page succeed, so two cells that name the same chain both get it, and a
        // third is refused. A chain that runs into itself uses up claims as well.
        if (claims_[page] == 2)
            return std::nullopt;
        ++claims_[page];
        if (next_[page] == 0) {
            PageReadCount::read(page);
            next_[page] = headerField(file_.page(page), 0) + 1;
        }
        return next_[page] - 1;
    });
}

Payload& Payload::operator=(const Payload& other) {
    if (this != &other) {
        local_ = other.local_;
        size_ = other.size_;
        spill_ = other.spill_ ? std::make_unique<Spill>(*other.spill_) : nullptr;
    }
    return *this;
}

// The payload must have overflow pages and `index` must be one of them. The last page may be
// partly filled: for 4500 bytes with 489 on the cell's page, page 0 gives min(4092, 4011) = 4011.
// chainOf has already checked that each page is that long.
Bytes Payload::onOverflowPage(std::size_t index) const {
    const std::uint64_t perPage = spill_->file->usableSize() - 4;
    const std::uint64_t before = local_.size() + index * perPage;
    PageReadCount::read(spill_->pages[index]);
    return spill_->file->page(spill_->pages[index])
        .subspan(4, static_cast<std::size_t>(std::min(perPage, size_ - before)));
}

bool Payload::putTogetherInto(const Payload& payload, Record& record, bool keep) {
    if (!payload.spill_)
        return decodeRecordInto(payload.local_, record);
    // Payloads already joined are looked up before any overflow page is read. `keep` decides only
    // whether a newly joined one is added, so both public variants profit from what was kept
    // earlier.
    PayloadsKept* const kept = payload.spill_->kept;
    if (kept)
        if (auto whole = kept->find(payload)) {
            const bool read = decodeRecordInto(Bytes(*whole), record);
            record.bytes = std::move(whole);
            return read;
        }
    const auto size = static_cast<std::size_t>(payload.size_);
    auto* whole = new std::vector<std::uint8_t>();
    // The bytes are counted while the record, or a copy of it, holds them.
    std::shared_ptr<const std::vector<std::uint8_t>> held(
        whole, [size](const std::vector<std::uint8_t>* bytes) {
            // This runs when the last holder lets go, and takes the size off the tally current at
            // that moment, which need not be the one it was added to.
            PageReadCount::payload(-static_cast<std::int64_t>(size));
            delete bytes;
        });
    PageReadCount::payload(static_cast<std::int64_t>(size));
    whole->reserve(size);
    whole->assign(payload.local_.begin(), payload.local_.end());
    for (std::size_t i = 0; i < payload.spill_->pages.size(); ++i) {
        const Bytes part = payload.onOverflowPage(i);
        whole->insert(whole->end(), part.begin(), part.end());
    }
    const bool read = decodeRecordInto(Bytes(*whole), record);
    if (kept && keep)
        kept->keep(payload, held);
    record.bytes = std::move(held);
    return read;
}

bool decodeRecordInto(const Payload& payload, Record& record) {
    return Payload::putTogetherInto(payload, record, false);
}

bool decodeRecordKeptInto(const Payload& payload, Record& record) {
    return Payload::putTogetherInto(payload, record, true);
}

std::optional<Record> decodeRecord(const Payload& payload) {
    Record record;
    if (!decodeRecordInto(payload, record))
        return std::nullopt;
    return record;
}

// When the record's header fits on the cell's page, no overflow page is read, and the full payload
// size is passed along with the local bytes. Otherwise the whole payload is joined and decoded.
bool decodeFieldKindsInto(const Payload& payload, Record& record) {
    if (!payload.spill_)
        return decodeRecordInto(payload.local_, record);
    // A record's header lies on its cell's page unless it has thousands of
    // fields.
    const auto header = readVarint(payload.local_);
    if (header && header->value <= payload.local_.size())
        return decodeFieldKindsInto(payload.local_, payload.size_, record);
    return decodeRecordInto(payload, record);
}

// Stores the field kinds in the cell itself, so that fieldKindsOf need not decode them again. The
// bytes come from `room` and are not freed here, so `room` must outlive each use of the cell's
// kinds.
void readFieldKinds(Cell& cell, std::pmr::memory_resource& room) {
    const Payload& payload = cell.payload;
    const auto header = readVarint(payload.local_);
    const bool headerOnPage = header && header->value <= payload.local_.size();
    // `kindsRead` is left as it was, not marked unreadable, because fieldKindsOf can still find
    // the header by joining the overflow pages.
    if (payload.spill_ && !headerOnPage)
        return;  // its record's header lies on its overflow pages
    if (!headerOnPage) {
        cell.kindsRead = Cell::KindsRead::Unreadable;
        return;
    }
    // A field takes a byte of the header at least.
    auto* kinds = static_cast<std::uint8_t*>(
        room.allocate(std::max<std::size_t>(static_cast<std::size_t>(header->value), 1), 1));
    const auto fields = fieldKindsInto(payload.local_, payload.size_, kinds);
    if (!fields) {
        cell.kindsRead = Cell::KindsRead::Unreadable;
        return;
    }
    cell.kinds = kinds;
    cell.fieldCount = static_cast<std::uint32_t>(*fields);
    cell.kindsRead = Cell::KindsRead::Read;
}

// For a cell already read, `kinds` only points at the cell's own bytes and is valid as long as
// they are. For one not yet read, the kinds are decoded now and held in `kinds` itself.
bool fieldKindsOf(const Cell& cell, FieldKinds& kinds) {
    switch (cell.kindsRead) {
        case Cell::KindsRead::Read:
            kinds.kinds_ = {cell.kinds, cell.fieldCount};
            return true;
        case Cell::KindsRead::Unreadable:
            kinds.kinds_ = {};
            return false;
        case Cell::KindsRead::NotYet:
            break;
    }
    Record record;
    const bool read = decodeFieldKindsInto(cell.payload, record);
    kinds.room_.clear();
    for (const FieldValue& field : record)
        kinds.room_.push_back(static_cast<std::uint8_t>(field.type));
    // Set only after the loop, since each push may move the storage that this view points into.
    kinds.kinds_ = kinds.room_;
    return read;
}

// Goes from cheap to costly: sizes and local bytes first, then the page numbers, since the same
// pages hold the same bytes. Only chains of different pages are read, part by part.
bool samePayload(const Payload& a, const Payload& b) {
    if (a.size_ != b.size_ || !std::ranges::equal(a.local_, b.local_))
        return false;
    const auto aPages = a.overflowPages();
    const auto bPages = b.overflowPages();
    if (std::ranges::equal(aPages, bPages))
        return true;
    if (aPages.size() != bPages.size())
        return false;
    for (std::size_t i = 0; i < aPages.size(); ++i)
        if (!std::ranges::equal(a.onOverflowPage(i), b.onOverflowPage(i)))
            return false;
    return true;
}

namespace {

// A cell read from its page alone: its payload's bytes there, the size of
// the whole payload, and the bytes after them (the first overflow page's
// number, when it spans some).
struct CellOnPage {
    Cell cell;
    std::uint64_t size = 0;
    Bytes after;
};

// Parses a cell without following its overflow chain, so it does not tell whether that chain is
// sound. `at` counts the bytes used so far, first the child's number on an interior page, then the
// varints.
std::optional<CellOnPage> readOnPage(const PageFile& file, const BtreePage& page,
                                     std::size_t index) {
    const Bytes bytes = file.page(page.number);
    if (index >= page.cellOffsets.size() || page.cellOffsets[index] >= bytes.size())
        return std::nullopt;
    const Bytes cellBytes = bytes.subspan(page.cellOffsets[index]);
    CellOnPage read;
    Cell& cell = read.cell;
    std::size_t at = 0;
    if (!isLeaf(page.type)) {
        const auto child = readBigEndian(cellBytes, 0, 4);
        if (!child)
            return std::nullopt;
        cell.child = *child;
        at = 4;
    }
    auto varint = [&]() -> std::optional<std::uint64_t> {
        const auto value = readVarint(cellBytes.subspan(at));
        if (!value)
            return std::nullopt;
        at += value->length;
        return value->value;
    };
    // A table's interior cell is only a child and a rowid. Its `size` stays 0 and its payload
    // empty, so readCell looks for no overflow pages.
    if (page.type == PageType::TableInterior) {
        const auto rowid = varint();
        if (!rowid)
            return std::nullopt;
        cell.rowid = static_cast<std::int64_t>(*rowid);
        cell.onPage = static_cast<std::uint32_t>(at);
        return read;
    }
    const auto size = varint();
    if (!size)
        return std::nullopt;
    if (page.type == PageType::TableLeaf) {
        const auto rowid = varint();
        if (!rowid)
            return std::nullopt;
        cell.rowid = static_cast<std::int64_t>(*rowid);
    }
    const std::uint64_t local = localPayload(*size, page.type, file.usableSize());
    // `at` never passes the end of `cellBytes`, so the subtraction cannot wrap. The rest of the
    // page limits the payload here, and overlaps with other cells are left to spaceAccountedFor.
    if (local > cellBytes.size() - at)
        return std::nullopt;
    const Bytes kept = cellBytes.subspan(at, static_cast<std::size_t>(local));
    cell.payload = Payload(kept);
    // SQLite never makes a cell smaller than 4 bytes, the size of a free block.
    cell.onPage = std::max<std::uint32_t>(
        4, static_cast<std::uint32_t>(at + kept.size() + (*size > local ? 4 : 0)));
    read.size = *size;
    read.after = cellBytes.subspan(at + kept.size());
    return read;
}

}  // namespace

// A cell whose overflow chain breaks is not returned at all, even though its local bytes were
// read. With `overflow` the chain counts against the claims shared by all cells read through it;
// without it, chains are followed with no such limit.
std::optional<Cell> readCell(const PageFile& file, const BtreePage& page, std::size_t index,
                             OverflowPages* overflow) {
    auto read = readOnPage(file, page, index);
    if (!read)
        return std::nullopt;
    Cell& cell = read->cell;
    const std::uint64_t local = cell.payload.local().size();
    if (read->size > local) {
        const auto first = readBigEndian(read->after, 0, 4);
        if (!first)
            return std::nullopt;
        const std::uint64_t rest = read->size - local;
        auto pages = overflow ? overflow->claim(*first, rest)
                              : chainOf(file, *first, rest,
                                        [&](std::uint32_t number) -> std::optional<std::uint32_t> {
                                            PageReadCount::read(number);
                                            return headerField(file.page(number), 0);
                                        });
        if (!pages)
            return std::nullopt;
        cell.payload.size_ = read->size;
        // The payload keeps a pointer to `file`, which must therefore outlive the cell and its
        // copies.
        cell.payload.spill_ = std::make_unique<Payload::Spill>(
            Payload::Spill{std::move(*pages), &file, overflow ? overflow->kept_ : nullptr});
    }
    return std::move(cell);
}

// Gives the number as the cell names it, even when it is 0 or past the end of the file, and gives
// none when the payload fits on its page.
std::optional<std::uint32_t> firstOverflowPage(const PageFile& file, const BtreePage& page,
                                               std::size_t index) {
    const auto read = readOnPage(file, page, index);
    if (!read || read->size <= read->cell.payload.local().size())
        return std::nullopt;
    return readBigEndian(read->after, 0, 4);
}

// The whole on-page part of the cell must parse, so a child's number is not given when the rowid
// or payload after it cannot be read.
std::optional<std::uint32_t> childOnPage(const PageFile& file, const BtreePage& page,
                                         std::size_t index) {
    const auto read = readOnPage(file, page, index);
    if (!read || isLeaf(page.type))
        return std::nullopt;
    return read->cell.child;
}

bool fieldKindsOnPage(const PageFile& file, const BtreePage& page, std::size_t index,
                      Record& record) {
    const auto read = readOnPage(file, page, index);
    return read && decodeFieldKindsInto(read->cell.payload.local(), read->size, record);
}

// Tells whether cells, free blocks and fragments fill the content area exactly, a sign that the
// cells are those the page was written with. `cells` must be in the order of `cellOffsets`, since
// each is paired with its offset by index.
bool spaceAccountedFor(const PageFile& file, const BtreePage& page, std::span<const Cell> cells) {
    const Bytes bytes = file.page(page.number);
    const std::size_t header = page.number == 1 ? kFileHeaderSize : 0;
    const std::size_t usable = file.usableSize();
    if (bytes.size() < usable || cells.size() != page.cellOffsets.size())
        return false;
    const std::size_t pointersEnd =
        header + (isLeaf(page.type) ? 8 : 12) + 2 * page.cellOffsets.size();
    std::size_t contentStart = *readBigEndian(bytes, header + 5, 2);
    // The field's two bytes cannot hold 65536, so 0 stands for it.
    if (contentStart == 0)
        contentStart = 65536;
    if (contentStart < pointersEnd || contentStart > usable)
        return false;
    // Each cell's and free block's bytes, [start, end).
    std::vector<std::pair<std::size_t, std::size_t>> used;
    used.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
        used.emplace_back(page.cellOffsets[i], page.cellOffsets[i] + cells[i].onPage);
    // The free blocks: each names the next, further on, and its own size.
    for (std::size_t block = *readBigEndian(bytes, header + 1, 2), after = 0; block != 0;) {
        // Each block must start beyond the end of the one before, so a list that loops back is
        // refused and the walk ends.
        if (block <= after || block + 4 > usable)
            return false;
        const std::size_t size = *readBigEndian(bytes, block + 2, 2);
        if (size < 4)
            return false;
        used.emplace_back(block, block + size);
        after = block + size;
        block = *readBigEndian(bytes, block, 2);
    }
    std::sort(used.begin(), used.end());
    std::size_t fragments = 0;
    std::size_t reached = contentStart;
    for (const auto& [start, end] : used) {
        if (start < reached || end > usable)
            return false;  // before the content area, overlapping or past the page
        // Bytes between one piece and the next are fragments. With content from 4000, a cell at
        // [4000, 4050) and a free block at [4052, 4096) leave 2, and the page header must count 2
        // as well.
        fragments += start - reached;
        reached = end;
    }
    fragments += usable - reached;
    return fragments == bytes[header + 7];
}

}  // namespace tavora::db::file_format
