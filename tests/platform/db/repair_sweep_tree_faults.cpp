#include <algorithm>
#include <random>

#include "repair_sweep_fault_list.h"

// The faults of a table's tree and of the list of tables: its dividers, its
// cells' numbers, its root moved, two roots swapped; page 1 from the older
// copy; the file cut; an overflow page holding a reached page's or the
// list's first trunk's bytes.
namespace tavora::db::sweep {

namespace ff = file_format;

namespace {

// `value` as a varint of exactly `length` bytes (leading bytes of no value
// bits where it is shorter, as the format allows); none when it does not fit.
std::optional<std::string> varintOfLength(std::uint64_t value, std::size_t length) {
    if (length == 0 || length > 8 || (length < 8 && value >> (7 * length) != 0))
        return std::nullopt;
    std::string bytes(length, '\0');
    for (std::size_t i = length; i-- > 0; value >>= 7)
        bytes[i] = static_cast<char>((value & 0x7f) | (i + 1 < length ? 0x80 : 0));
    return bytes;
}

// Where each table's entry in the list stores its root: the byte of the
// file it starts at and its width.
std::map<std::string, std::pair<std::size_t, std::size_t>> rootFields(const SweepFile& file,
                                                                      const ff::PageFile& pages) {
    static constexpr std::size_t kWidths[] = {0, 1, 2, 3, 4, 6, 8};
    const auto sizeOf = [](std::uint64_t serial) -> std::size_t {
        return serial < 7 ? kWidths[serial] : serial >= 12 ? (serial - 12) / 2 : 0;
    };
    std::map<std::string, std::pair<std::size_t, std::size_t>> fields;
    for (std::uint32_t number = 1; number <= file.layout.pages; ++number) {
        if (file.layout.kinds[number] != PageKind::TableLeaf ||
            file.layout.treeOf.at(number) != "sqlite_master")
            continue;
        const auto page = ff::readBtreePage(pages, number);
        const std::size_t start = std::size_t{number - 1} * file.layout.pageSize;
        for (const std::uint32_t offset : page->cellOffsets) {
            std::size_t at = start + offset;
            at += varintAt(file.intactBytes, at).second;
            at += varintAt(file.intactBytes, at).second;
            const auto [header, headerLength] = varintAt(file.intactBytes, at);
            std::size_t type = at + headerLength;
            std::vector<std::string> texts;  // type, name
            std::size_t field = at + header;
            std::uint64_t serial = 0;
            for (int f = 0; f < 4; ++f) {
                const auto [read, length] = varintAt(file.intactBytes, type);
                serial = read;
                type += length;
                if (f < 2)
                    texts.push_back(file.intactBytes.substr(field, sizeOf(serial)));
                if (f < 3)
                    field += sizeOf(serial);
            }
            if (texts[0] == "table" && texts[1].rfind("sqlite_", 0) != 0 && serial >= 1 &&
                serial <= 6)
                fields[texts[1]] = {field, sizeOf(serial)};
        }
    }
    return fields;
}

class TreeFaults : FileFaults {
  public:
    using FileFaults::FileFaults;

    // Each divider one up, one down, set to the first key of the child
    // right of it, and one of its bytes random.
    void everyDividerChanged() {
        std::mt19937 random(2213);
        for (const Divider& divider : layout_.dividers) {
            const auto key = static_cast<std::uint64_t>(divider.key);
            const std::pair<const char*, std::uint64_t> keys[] = {
                {"divider one up", key + 1},
                {"divider one down", key - 1},
                {"divider set to the next child's first key",
                 static_cast<std::uint64_t>(divider.nextFirstKey)},
            };
            const std::string detail =
                "cell " + std::to_string(divider.cell + 1) + ", key " + std::to_string(divider.key);
            for (const auto& [kind, value] : keys)
                if (const auto bytes = varintOfLength(value, divider.length); bytes && value != key)
                    add(routed(kind, divider, detail + " to " + std::to_string(value), *bytes));
            std::string bytes = file_.intactBytes.substr(divider.at, divider.length);
            bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
            add(routed("divider, one random byte", divider, detail, bytes));
        }
    }

    // Each cell of each table leaf: its rowid one bit off, and its payload's
    // length one bit off.
    void everyCellNumberChanged() {
        for (std::uint32_t number = 1; number <= layout_.pages; ++number) {
            if (layout_.kinds[number] != PageKind::TableLeaf)
                continue;
            const auto page = ff::readBtreePage(pages_, number);
            const std::string& tree = layout_.treeOf.at(number);
            const std::size_t start = std::size_t{number - 1} * layout_.pageSize;
            for (std::size_t i = 0; i < page->cellOffsets.size(); ++i) {
                const std::size_t at = start + page->cellOffsets[i];
                const auto [size, sizeLength] = varintAt(file_.intactBytes, at);
                const auto [rowid, rowidLength] = varintAt(file_.intactBytes, at + sizeLength);
                const std::string detail = "cell " + std::to_string(i + 1) + ", rowid " +
                                           std::to_string(rowid) + ", " + std::to_string(size) +
                                           " bytes";
                const std::pair<const char*, std::size_t> numbers[] = {
                    {"a cell's rowid changed", at + sizeLength + rowidLength - 1},
                    {"a cell's payload length changed", at + sizeLength - 1},
                };
                for (const auto& [kind, last] : numbers) {
                    SweepCase fault = single(kind, number, detail,
                                             {last, std::string(1, file_.intactBytes[last] ^ 1)});
                    if (tree != "sqlite_master")
                        fault.cellOf = {{tree, static_cast<std::int64_t>(rowid)}};
                    add(std::move(fault));
                }
            }
        }
    }

    // Each table whose root is an interior page: the root copied over
    // another table's leaf (sqlite_sequence's, as the program's files have
    // it), and the root overwritten by its first leaf.
    void everyRootMoved() {
        for (const auto& [table, root] : layout_.roots) {
            if (layout_.kinds[root] != PageKind::TableInterior || table == "sqlite_master")
                continue;
            std::uint32_t over = 0;
            for (const auto& [other, page] : layout_.roots)
                if (layout_.kinds[page] == PageKind::TableLeaf && other != table && page != 1 &&
                    (over == 0 || other == "sqlite_sequence"))
                    over = page;
            const std::uint32_t first = layout_.leaves.at(table).front();
            SweepCase fault = single(
                "a table's root copied over another table's leaf, then overwritten by "
                "its first leaf",
                root,
                table + ": root " + std::to_string(root) + " to page " + std::to_string(over) +
                    ", leaf " + std::to_string(first),
                pagePatch(over, root));
            fault.patches.push_back(pagePatch(root, first));
            fault.damaged.insert(over);
            add(std::move(fault));
        }
    }

    // The roots two entries of the list name, swapped, for every pair of
    // tables whose roots the records store in numbers of one width.
    void everyPairOfRootsSwapped() {
        const auto places = rootFields(file_, pages_);
        for (auto a = places.begin(); a != places.end(); ++a)
            for (auto b = std::next(a); b != places.end(); ++b) {
                const auto& [tableA, fieldA] = *a;
                const auto& [tableB, fieldB] = *b;
                if (fieldA.second != fieldB.second)
                    continue;
                SweepCase fault =
                    single("two tables' roots swapped in the list", pageAt(fieldA.first),
                           tableA + " and " + tableB,
                           {fieldA.first, file_.intactBytes.substr(fieldB.first, fieldB.second)});
                fault.patches.push_back(
                    {fieldB.first, file_.intactBytes.substr(fieldA.first, fieldA.second)});
                fault.damaged.insert(pageAt(fieldB.first));
                if (file_.alike.contains({tableA, tableB}))
                    fault.indistinct = {{tableA, tableB}};
                add(std::move(fault));
            }
    }

    // Page 1 as the older copy holds it, alone and with each table's last
    // leaf random.
    void olderPageOne() {
        const std::string older = pageOf(file_.olderBytes, layout_, 1);
        if (older.empty() || older == pageOf(file_.intactBytes, layout_, 1))
            return;
        add(single("page 1 from the older copy", 1, "", {0, older}));
        withEachLastLeafRandom("page 1 from the older copy, a table's last leaf random", older,
                               false);
    }

    // Page 1 zeros, with each table's last leaf random.
    void zeroPageOne() {
        withEachLastLeafRandom("page 1 zeros, a table's last leaf random",
                               std::string(layout_.pageSize, '\0'), true);
    }

    // Page 1 written over by `pageOne`, with each table's last leaf (that
    // of its highest rowids) random; the list of tables it holds is
    // damaged unless an older copy's page 1 holds the same.
    void withEachLastLeafRandom(const std::string& kind, const std::string& pageOne,
                                bool listDamaged) {
        std::mt19937 random(7717);
        for (const auto& [table, leaves] : layout_.leaves) {
            SweepCase fault = single(kind, leaves.back(), table, {0, pageOne});
            fault.patches.push_back(randomPage(random, leaves.back()));
            if (listDamaged)
                fault.damaged.insert(1);
            add(std::move(fault));
        }
    }

    // The file cut after each of its pages but the last.
    void everyCut() {
        for (std::uint32_t kept = 1; kept < layout_.pages; ++kept) {
            SweepCase fault = single("the file cut at a page boundary", kept + 1,
                                     std::to_string(kept) + " pages kept", {0, {}});
            fault.patches.clear();
            fault.cutTo = std::size_t{kept} * layout_.pageSize;
            fault.damaged.clear();
            for (std::uint32_t page = kept + 1; page <= layout_.pages; ++page)
                fault.damaged.insert(page);
            add(std::move(fault));
        }
    }

    // Each overflow page replaced by a copy of a leaf the largest table's
    // tree reaches; by a copy of the list's first trunk (when it names
    // pages), with the largest table's middle leaf random; each intake
    // overflow page by a copy of an intake leaf, with page 1 random; each
    // table of one leaf, its leaf replaced by the next such table's, with
    // page 1 zeros.
    void overflowAndLeafCopies() {
        std::string largest;
        for (const auto& [table, places] : layout_.places)
            if (largest.empty() || places.size() > layout_.places.at(largest).size())
                largest = table;
        const std::uint32_t reached = layout_.leaves.at(largest).front();
        const auto& largestLeaves = layout_.leaves.at(largest);
        const std::uint32_t middle = largestLeaves[largestLeaves.size() / 2];
        const auto trunk = static_cast<std::uint32_t>(bigEndianAt(file_.intactBytes, 32, 4));
        const bool trunkNames =
            trunk != 0 &&
            bigEndianAt(file_.intactBytes, std::size_t{trunk - 1} * layout_.pageSize + 4, 4) > 0;
        std::mt19937 random(9173);
        std::mt19937 leafRandom(9179);
        for (std::uint32_t page = 2; page <= layout_.pages; ++page) {
            if (layout_.kinds[page] != PageKind::Overflow)
                continue;
            SweepCase leafCopy =
                single("an overflow page replaced by a copy of a reached leaf", page,
                       largest + "'s leaf " + std::to_string(reached), pagePatch(page, reached));
            leafCopy.chainCopied = rowOfOverflowPage(page);
            add(std::move(leafCopy));
            if (trunkNames) {
                SweepCase trunkCopy = single(
                    "an overflow page replaced by a copy of the list's first trunk, with a leaf "
                    "random",
                    page,
                    "trunk " + std::to_string(trunk) + ", " + largest + "'s leaf " +
                        std::to_string(middle),
                    pagePatch(page, trunk));
                trunkCopy.patches.push_back(randomPage(leafRandom, middle));
                trunkCopy.damaged.insert(middle);
                trunkCopy.chainCopied = rowOfOverflowPage(page);
                add(std::move(trunkCopy));
            }
            if (layout_.treeOf.at(page) != "UserRecorder")
                continue;
            SweepCase fault = single(
                "an intake overflow page replaced by a copy of an intake leaf, with page 1 random",
                page, "leaf " + std::to_string(layout_.leaves.at("UserRecorder").front()),
                pagePatch(page, layout_.leaves.at("UserRecorder").front()));
            fault.patches.push_back(randomPage(random, 1));
            fault.damaged.insert(1);
            fault.chainCopied = rowOfOverflowPage(page);
            add(std::move(fault));
        }
        std::vector<std::uint32_t> oneLeaf;
        for (const auto& [table, leaves] : layout_.leaves)
            if (leaves.size() == 1 && layout_.roots.at(table) == leaves.front() &&
                layout_.places.contains(table))
                oneLeaf.push_back(leaves.front());
        for (std::size_t i = 0; oneLeaf.size() > 1 && i < oneLeaf.size(); ++i) {
            const std::uint32_t from = oneLeaf[(i + 1) % oneLeaf.size()];
            SweepCase fault =
                single("a small table's leaf replaced by another table's leaf, with page 1 zeros",
                       oneLeaf[i], "leaf " + std::to_string(from), pagePatch(oneLeaf[i], from));
            fault.patches.push_back({0, std::string(layout_.pageSize, '\0')});
            fault.damaged.insert(1);
            add(std::move(fault));
        }
    }

  private:
    // The divider's key written as `bytes`: it routes only while it is a
    // number of the same length (a byte whose high bit changed leaves the
    // cell, and its page, no longer whole) between the keys of the dividers
    // beside it (else the page's dividers are damaged, and what its children
    // hold is found among the pages no tree reaches).
    SweepCase routed(const std::string& kind, const Divider& divider, const std::string& detail,
                     const std::string& bytes) const {
        SweepCase fault = single(kind, divider.page, detail, {divider.at, bytes});
        const auto [value, length] = varintAt(bytes, 0);
        const auto key = static_cast<std::int64_t>(value);
        fault.routingOnly = length == bytes.size() && key >= 1;
        for (const Divider& other : layout_.dividers)
            if (other.page == divider.page &&
                (other.cell + 1 == divider.cell || other.cell == divider.cell + 1))
                fault.routingOnly = fault.routingOnly &&
                                    (other.cell < divider.cell ? other.key < key : key < other.key);
        return fault;
    }

    // Page `page` overwritten by page `from`.
    Patch pagePatch(std::uint32_t page, std::uint32_t from) const {
        return {std::size_t{page - 1} * layout_.pageSize, pageOf(file_.intactBytes, layout_, from)};
    }

    std::uint32_t pageAt(std::size_t at) const {
        return static_cast<std::uint32_t>(at / layout_.pageSize) + 1;
    }
};

}  // namespace

void addTreeFaults(const SweepFile& file, std::size_t index, std::vector<SweepCase>& cases) {
    TreeFaults faults(file, index, cases);
    faults.everyDividerChanged();
    faults.everyCellNumberChanged();
    faults.everyRootMoved();
    faults.everyPairOfRootsSwapped();
    faults.olderPageOne();
    faults.everyCut();
    faults.overflowAndLeafCopies();
}

void addPageOneZeros(const SweepFile& file, std::size_t index, std::vector<SweepCase>& cases) {
    TreeFaults(file, index, cases).zeroPageOne();
}

void addHistoryFaults(const SweepFile& file, std::size_t index, std::vector<SweepCase>& cases) {
    SweepCase healthy{.file = index,
                      .kind = "a healthy history",
                      .page = 1,
                      .detail = file.intact.parent_path().filename().string(),
                      .patches = {},
                      .cutTo = std::nullopt,
                      .damaged = {},
                      .unwitnessed = {},
                      .freeTwins = {},
                      .routingOnly = false,
                      .cellOf = std::nullopt,
                      .chainCopied = std::nullopt,
                      .indistinct = std::nullopt,
                      .olderIndexes = std::nullopt,
                      .renamedAs = std::nullopt,
                      .keptFromFreeList = std::nullopt,
                      .statementOf = std::nullopt};
    cases.push_back(healthy);
    // One of its table leaves, by its seed, random.
    std::vector<std::uint32_t> leaves;
    for (std::uint32_t page = 2; page <= file.layout.pages; ++page)
        if (file.layout.kinds[page] == PageKind::TableLeaf)
            leaves.push_back(page);
    std::mt19937 random(static_cast<unsigned>(index));
    const std::uint32_t leaf = leaves[random() % leaves.size()];
    SweepCase damaged = healthy;
    damaged.kind = "a healthy history, one leaf random";
    damaged.page = leaf;
    damaged.detail += ", leaf " + std::to_string(leaf) + " of " + file.layout.treeOf.at(leaf);
    damaged.patches = {
        {std::size_t{leaf - 1} * file.layout.pageSize, randomBytes(random, file.layout.pageSize)}};
    damaged.damaged = {leaf};
    cases.push_back(std::move(damaged));
}

}  // namespace tavora::db::sweep
