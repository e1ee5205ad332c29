#include "repair_sweep_cases.h"

#include <algorithm>
#include <random>

#include "platform/db/repair/page_reader.h"
#include "repair_sweep_fault_list.h"

namespace tavora::db::sweep {

namespace ff = file_format;

std::string pageOf(const std::string& bytes, const Layout& layout, std::uint32_t page) {
    const std::size_t at = std::size_t{page - 1} * layout.pageSize;
    return at + layout.pageSize <= bytes.size() ? bytes.substr(at, layout.pageSize) : std::string();
}

std::string damagedBytes(const SweepFile& file, const SweepCase& fault) {
    std::string bytes = file.intactBytes;
    for (const auto& patch : fault.patches)
        bytes.replace(patch.at, patch.bytes.size(), patch.bytes);
    if (fault.cutTo)
        bytes.resize(*fault.cutTo);
    return bytes;
}

std::string pageRole(const SweepFile& file, const SweepCase& fault) {
    return fault.page == 1 ? "page 1" : kindName(file.layout.kinds[fault.page]);
}

namespace {

std::string bigEndian(std::uint64_t value, std::size_t width) {
    std::string bytes(width, '\0');
    for (std::size_t i = width; i-- > 0; value >>= 8)
        bytes[i] = static_cast<char>(value & 0xff);
    return bytes;
}

// A byte of page `number` that nothing reads: between the cell pointers and
// the cells of a b-tree page, past the last entry of a trunk, past the
// payload on the last page of an overflow chain; none when it has none.
std::optional<std::size_t> unusedByteOf(const ff::PageFile& file, const std::string& bytes,
                                        const Layout& layout, std::uint32_t number) {
    const std::size_t start = std::size_t{number - 1} * layout.pageSize;
    switch (layout.kinds[number]) {
        case PageKind::FreeListTrunk: {
            const std::size_t used = 8 + 4 * bigEndianAt(bytes, start + 4, 4);
            return used < layout.pageSize ? std::optional(start + layout.pageSize - 1)
                                          : std::nullopt;
        }
        case PageKind::Overflow:
            // A chain's last page is rarely full: its last byte is past the
            // payload unless the payload fills it exactly.
            return bigEndianAt(bytes, start, 4) == 0 ? std::optional(start + layout.pageSize - 1)
                                                     : std::nullopt;
        case PageKind::Other:
            return std::nullopt;
        default:
            break;
    }
    const auto page = ff::readBtreePage(file, number);
    const std::size_t header = (number == 1 ? 100 : 0) + (ff::isLeaf(page->type) ? 8 : 12);
    const std::size_t pointersEnd = header + 2 * page->cellOffsets.size();
    std::size_t content = bigEndianAt(bytes, start + (number == 1 ? 100 : 0) + 5, 2);
    if (content == 0)
        content = 65536;
    if (content <= pointersEnd)
        return std::nullopt;
    return start + (pointersEnd + content) / 2;
}

// The single faults of one file that overwrite its pages, its header's
// fields and its pointers.
class CaseList : FileFaults {
  public:
    using FileFaults::FileFaults;

    // Page `page` overwritten by `content`, unless that is what it holds.
    // `copyOfAnotherRole`: `content` copies a page the repair tells from an
    // overflow page, so that the row whose chain names `page` is damaged.
    void overwrite(const std::string& kind, std::uint32_t page, const std::string& detail,
                   const std::string& content, std::set<std::string> unwitnessed = {},
                   std::set<std::string> freeTwins = {}, bool copyOfAnotherRole = false) {
        SweepCase fault =
            single(kind, page, detail, {std::size_t{page - 1} * layout_.pageSize, content});
        fault.unwitnessed = std::move(unwitnessed);
        fault.freeTwins = std::move(freeTwins);
        if (copyOfAnotherRole && layout_.kinds[page] == PageKind::Overflow)
            fault.chainCopied = rowOfOverflowPage(page);
        add(std::move(fault));
    }

    void everyPageOverwritten() {
        std::mt19937 random(4049);
        for (std::uint32_t page = 1; page <= layout_.pages; ++page) {
            overwrite("random bytes", page, "", randomBytes(random, layout_.pageSize));
            overwrite("zeros", page, "", std::string(layout_.pageSize, '\0'));
            // The tables no index witnesses whose tree holds the page.
            std::set<std::string> indexless;
            for (const auto& table : file_.indexless)
                for (const std::uint32_t tree : layout_.treePages.at(table))
                    if (tree == page)
                        indexless.insert(table);
            for (const PageKind kind : kCopiedKinds) {
                if (!layout_.lowest.contains(kind) || layout_.kinds[page] == kind)
                    continue;
                const std::uint32_t from = layout_.lowest.at(kind);
                std::string copy = pageOf(file_.intactBytes, layout_, from);
                const std::string source = "page " + std::to_string(from);
                const std::string what = std::string("copy of ") + kindName(kind);
                // A free leaf's cells at the same places as the page in use
                // are also what SQLite leaves of a tree that shrank into its
                // root: where nothing else tells, no index can.
                const auto twins = kind == PageKind::FreeLeafWithRows ? indexless
                                                                      : std::set<std::string>{};
                // Every page of another role but a trunk that names no page,
                // whose bytes past its count may be what a chain's page held.
                const bool anotherRole =
                    kind != PageKind::Overflow &&
                    (kind != PageKind::FreeListTrunk ||
                     bigEndianAt(file_.intactBytes, std::size_t{from - 1} * layout_.pageSize + 4,
                                 4) > 0);
                overwrite(what, page, source, copy, {}, twins, anotherRole);
                if (const auto unused = unusedByteOf(pages_, file_.intactBytes, layout_, from)) {
                    copy[*unused - std::size_t{from - 1} * layout_.pageSize] ^= 0x5a;
                    overwrite(what + ", one unused byte changed", page, source, copy, {}, twins,
                              anotherRole);
                }
            }
            // An older copy's or another person's page in a table no index
            // witnesses may give its rows other values unseen.
            overwrite("the older copy's page", page, "", pageOf(file_.olderBytes, layout_, page),
                      indexless);
            overwrite("another person's page", page, "", pageOf(file_.otherBytes, layout_, page),
                      indexless);
        }
    }

    // Each field of the header at 0, 1, all ones, random, and its value
    // one up and one down.
    void everyHeaderFieldChanged() {
        struct Field {
            std::size_t at;
            std::size_t width;
            const char* name;
        };
        static const Field fields[] = {
            {16, 2, "page size"},         {18, 1, "write version"},
            {19, 1, "read version"},      {20, 1, "reserved bytes"},
            {21, 1, "largest payload"},   {22, 1, "smallest payload"},
            {23, 1, "leaf payload"},      {24, 4, "change counter"},
            {28, 4, "page count"},        {32, 4, "first free-list trunk"},
            {36, 4, "free pages"},        {40, 4, "schema cookie"},
            {44, 4, "schema format"},     {48, 4, "page cache size"},
            {52, 4, "largest root"},      {56, 4, "text encoding"},
            {60, 4, "user version"},      {64, 4, "incremental vacuum"},
            {68, 4, "application id"},    {72, 20, "reserved for expansion"},
            {92, 4, "version-valid-for"}, {96, 4, "SQLite version"},
        };
        std::mt19937_64 random(1449);
        for (const auto& field : fields) {
            const std::string stored = file_.intactBytes.substr(field.at, field.width);
            const std::size_t wide = std::min<std::size_t>(field.width, 8);
            const std::uint64_t value = bigEndianAt(stored, field.width - wide, wide);
            const std::string noise = randomBytes(random, field.width);
            auto number = [&](std::uint64_t n) {
                return std::string(field.width - wide, '\0') + bigEndian(n, wide);
            };
            const std::pair<const char*, std::string> values[] = {
                {"0", number(0)},
                {"1", number(1)},
                {"all ones", std::string(field.width, '\xff')},
                {"random", noise},
                {"one up", number(value + 1)},
                {"one down", number(value - 1)},
            };
            std::set<std::string> tried{stored};
            for (const auto& [what, bytes] : values)
                if (tried.insert(bytes).second)
                    addPatch(std::string("header: ") + field.name, 1,
                             std::string(what) + " (bytes " + std::to_string(field.at) + "-" +
                                 std::to_string(field.at + field.width - 1) + ")",
                             {field.at, bytes}, {});
        }
    }

    void everyPointerReaimed() {
        const std::size_t size = layout_.pageSize;
        reaimed("free-list pointer", 0, 32, "the header's first trunk");
        for (std::uint32_t page = 1; page <= layout_.pages; ++page) {
            const std::size_t start = std::size_t{page - 1} * size;
            switch (layout_.kinds[page]) {
                case PageKind::FreeListTrunk: {
                    reaimed("free-list pointer", page, start, "the next trunk");
                    const auto count = bigEndianAt(file_.intactBytes, start + 4, 4);
                    for (std::size_t i = 0; i < count; ++i)
                        reaimed("free-list pointer", page, start + 8 + 4 * i,
                                "free page " + std::to_string(i + 1));
                    continue;
                }
                case PageKind::Overflow:
                    reaimed("overflow pointer", page, start, "the next overflow page");
                    continue;
                case PageKind::FreeLeafWithRows:
                case PageKind::Other:
                    continue;
                default:
                    break;
            }
            const auto tree = ff::readBtreePage(pages_, page);
            const std::size_t header = page == 1 ? 100 : 0;
            const std::size_t cells = tree->cellOffsets.size();
            if (!ff::isLeaf(tree->type)) {
                reaimed("right child", page, start + header + 8, "the right child");
                // The first, middle and last cells' children.
                for (const std::size_t i : std::set<std::size_t>{0, cells / 2, cells - 1})
                    if (i < cells)
                        reaimed("cell's child pointer", page, start + tree->cellOffsets[i],
                                "cell " + std::to_string(i + 1) + " of " + std::to_string(cells) +
                                    "'s child");
            }
            for (std::size_t i = 0; i < cells; ++i) {
                const auto cell = ff::readCell(pages_, *tree, i);
                if (!cell->overflowPages().empty())
                    reaimed("overflow pointer", page,
                            start + tree->cellOffsets[i] + cell->onPage - 4,
                            "cell " + std::to_string(i + 1) + "'s first overflow page");
            }
        }
    }

  private:
    void addPatch(const std::string& kind, std::uint32_t page, const std::string& detail,
                  Patch patch, std::set<std::uint32_t> damaged) {
        SweepCase fault = single(kind, page, detail, std::move(patch));
        fault.damaged = std::move(damaged);
        add(std::move(fault));
    }

    // A page number at `at` on page `page` aimed at the lowest page of each
    // kind that is not the kind it names now.
    // `page` is 0 for a field of the file header, which is no page's content.
    void reaimed(const std::string& kind, std::uint32_t page, std::size_t at,
                 const std::string& which) {
        const auto now = static_cast<std::uint32_t>(bigEndianAt(file_.intactBytes, at, 4));
        const PageKind named = now <= layout_.pages ? layout_.kinds[now] : PageKind::Other;
        for (const PageKind target : kCopiedKinds) {
            if (target == named || !layout_.lowest.contains(target))
                continue;
            addPatch(kind, std::max(page, 1u), which + " to " + kindName(target),
                     {at, bigEndian(layout_.lowest.at(target), 4)},
                     page == 0 ? std::set<std::uint32_t>{} : std::set{page});
        }
    }
};

// Two faults of one file, the second written after the first.
SweepCase pairOf(const SweepCase& first, const SweepCase& second, std::size_t a, std::size_t b) {
    SweepCase pair = first;
    pair.kind = "a pair of faults";
    pair.detail = "cases " + std::to_string(a) + " and " + std::to_string(b) + ": " + first.kind +
                  " and " + second.kind;
    pair.patches.insert(pair.patches.end(), second.patches.begin(), second.patches.end());
    if (second.cutTo)
        pair.cutTo = std::min(second.cutTo.value(), first.cutTo.value_or(*second.cutTo));
    pair.damaged.insert(second.damaged.begin(), second.damaged.end());
    pair.unwitnessed.insert(second.unwitnessed.begin(), second.unwitnessed.end());
    pair.freeTwins.insert(second.freeTwins.begin(), second.freeTwins.end());
    pair.routingOnly = first.routingOnly && second.routingOnly;
    pair.cellOf.reset();
    pair.chainCopied.reset();
    if (!pair.indistinct)
        pair.indistinct = second.indistinct;
    return pair;
}

}  // namespace

std::vector<SweepCase> sweepCases(const std::vector<SweepFile>& files) {
    std::vector<SweepCase> cases;
    std::size_t grownFrom = 0;
    std::size_t grownTo = 0;
    for (std::size_t index = 0; index < files.size(); ++index) {
        const SweepFile& file = files[index];
        if (!file.renames.empty() || file.personsObjects)
            continue;
        if (file.olderBytes.empty()) {
            addHistoryFaults(file, index, cases);
            continue;
        }
        if (file.olderIndexesOnly)
            continue;
        if (index == kGrownFile)
            grownFrom = cases.size();
        CaseList list(file, index, cases);
        list.everyPageOverwritten();
        list.everyHeaderFieldChanged();
        list.everyPointerReaimed();
        addTreeFaults(file, index, cases);
        if (index == kGrownFile)
            grownTo = cases.size();
    }
    // 300 pairs of the grown file's single faults, the same at every run.
    std::mt19937 random(5309);
    std::uniform_int_distribution<std::size_t> any(grownFrom, grownTo - 1);
    for (int pair = 0; pair < 300; ++pair) {
        const std::size_t a = any(random);
        std::size_t b = any(random);
        if (b == a)
            b = a == grownFrom ? a + 1 : a - 1;
        cases.push_back(pairOf(cases[a], cases[b], a, b));
    }
    // Added after the pairs, so that the cases before them keep their
    // numbers.
    for (std::size_t index = 0; index < files.size(); ++index)
        if (!files[index].olderBytes.empty() && !files[index].olderIndexesOnly &&
            !files[index].personsObjects)
            addPageOneZeros(files[index], index, cases);
    for (std::size_t index = 0; index < files.size(); ++index)
        if (!files[index].olderBytes.empty() && !files[index].personsObjects)
            addOlderIndexes(files[index], index, cases);
    for (std::size_t index = 0; index < files.size(); ++index)
        if (!files[index].renames.empty())
            addRepeatedNames(files[index], index, cases);
    addAnothersList(files[kGrownFile], kGrownFile, cases);
    // The file with a person's objects: every kind of fault of a single
    // file, and its statement texts changed.
    for (std::size_t index = 0; index < files.size(); ++index) {
        if (!files[index].personsObjects)
            continue;
        CaseList list(files[index], index, cases);
        list.everyPageOverwritten();
        list.everyHeaderFieldChanged();
        list.everyPointerReaimed();
        addTreeFaults(files[index], index, cases);
        addPageOneZeros(files[index], index, cases);
        addOlderIndexes(files[index], index, cases);
        addAnothersList(files[index], index, cases);
        addStatementFaults(files[index], index, cases);
    }
    // The statement texts of the other files that have an older copy.
    for (std::size_t index = 0; index < files.size(); ++index)
        if (!files[index].olderBytes.empty() && !files[index].olderIndexesOnly &&
            !files[index].personsObjects)
            addStatementFaults(files[index], index, cases);
    return cases;
}

}  // namespace tavora::db::sweep
