#include <algorithm>
#include <random>

#include "repair_sweep_fault_list.h"

// Every page of a table's indexes as the older copy held them: the indexes
// name the rows deleted since and none of those added since.
namespace tavora::db::sweep {

namespace ff = file_format;

namespace {

class OlderIndexes : FileFaults {
  public:
    OlderIndexes(const SweepFile& file, std::size_t index, std::vector<SweepCase>& cases)
        : FileFaults(file, index, cases),
          olderData_(file.olderBytes.begin(), file.olderBytes.end()),
          older_(olderData_) {}

    // Each table's indexes from the older copy, alone, with the list of
    // free pages' first trunk random, and with a leaf of the table random;
    // the largest tables first.
    void everyTable() {
        std::vector<std::string> tables;
        for (const auto& [table, indexes] : layout_.indexesOf)
            if (layout_.places.contains(table) && !layout_.keyColumns.contains(table))
                tables.push_back(table);
        std::stable_sort(tables.begin(), tables.end(), [&](const auto& a, const auto& b) {
            return layout_.places.at(a).size() > layout_.places.at(b).size();
        });
        const auto firstTrunk = static_cast<std::uint32_t>(bigEndianAt(file_.intactBytes, 32, 4));
        std::mt19937 random(6121);
        for (const auto& table : tables) {
            auto fault = olderIndexesOf(table);
            if (!fault)
                continue;
            add(*fault);
            if (firstTrunk >= 2 && firstTrunk <= layout_.pages) {
                SweepCase trunk = *fault;
                trunk.kind = "a table's indexes from the older copy, the first trunk random";
                trunk.patches.push_back(randomPage(random, firstTrunk));
                trunk.damaged.insert(firstTrunk);
                add(std::move(trunk));
            }
            const auto& leaves = layout_.leaves.at(table);
            const std::uint32_t leaf = leaves[leaves.size() / 3];
            fault->kind = "a table's indexes from the older copy, a leaf of the table random";
            fault->detail += ", leaf " + std::to_string(leaf);
            fault->patches.push_back(randomPage(random, leaf));
            fault->damaged.insert(leaf);
            add(std::move(*fault));
        }
    }

  private:
    // Every page of `table`'s indexes as the older copy held them; none when
    // they are the file's, or a page of them lies outside it.
    std::optional<SweepCase> olderIndexesOf(const std::string& table) const {
        std::set<std::uint32_t> pages;
        for (const auto& index : layout_.indexesOf.at(table)) {
            const auto tree = olderTree(layout_.roots.at(index));
            if (!tree)
                return std::nullopt;
            pages.insert(tree->begin(), tree->end());
        }
        const auto rowids = olderRowids(layout_.roots.at(table));
        if (!rowids || std::none_of(pages.begin(), pages.end(), [&](std::uint32_t page) {
                return pageOf(file_.olderBytes, layout_, page) !=
                       pageOf(file_.intactBytes, layout_, page);
            }))
            return std::nullopt;
        SweepCase fault = single("a table's indexes from the older copy",
                                 layout_.roots.at(layout_.indexesOf.at(table).front()), table, {});
        fault.patches.clear();
        fault.damaged = {pages.begin(), pages.end()};
        for (const std::uint32_t page : pages)
            fault.patches.push_back({std::size_t{page - 1} * layout_.pageSize,
                                     pageOf(file_.olderBytes, layout_, page)});
        SweepCase::OlderIndexes older{.table = table, .deletedSince = {}, .addedSince = {}};
        const auto& now = layout_.places.at(table);
        for (const std::int64_t rowid : *rowids)
            if (!now.contains(rowid))
                older.deletedSince.insert(rowid);
        for (const auto& [rowid, place] : now)
            if (!rowids->contains(rowid))
                older.addedSince.insert(rowid);
        fault.olderIndexes = std::move(older);
        return fault;
    }

    // The pages of the older copy's tree from `root`; none when one is not a
    // b-tree page, comes round again, or lies outside the file.
    std::optional<std::vector<std::uint32_t>> olderTree(std::uint32_t root) const {
        std::vector<std::uint32_t> pages;
        std::set<std::uint32_t> seen;
        for (std::vector<std::uint32_t> next{root}; !next.empty();) {
            const std::uint32_t number = next.back();
            next.pop_back();
            const auto page = ff::readBtreePage(older_, number);
            if (number < 2 || number > layout_.pages || !page || !seen.insert(number).second)
                return std::nullopt;
            pages.push_back(number);
            if (ff::isLeaf(page->type))
                continue;
            for (std::size_t i = 0; i < page->cellOffsets.size(); ++i)
                next.push_back(ff::readCell(older_, *page, i)->child);
            next.push_back(page->rightChild);
        }
        return pages;
    }

    // The rowids of the older copy's table tree from `root`.
    std::optional<std::set<std::int64_t>> olderRowids(std::uint32_t root) const {
        const auto pages = olderTree(root);
        if (!pages)
            return std::nullopt;
        std::set<std::int64_t> rowids;
        for (const std::uint32_t number : *pages) {
            const auto page = ff::readBtreePage(older_, number);
            if (ff::isLeaf(page->type))
                for (std::size_t i = 0; i < page->cellOffsets.size(); ++i)
                    rowids.insert(ff::readCell(older_, *page, i)->rowid);
        }
        return rowids;
    }

    std::vector<std::uint8_t> olderData_;
    ff::PageFile older_;
};

}  // namespace

void addOlderIndexes(const SweepFile& file, std::size_t index, std::vector<SweepCase>& cases) {
    OlderIndexes(file, index, cases).everyTable();
}

}  // namespace tavora::db::sweep
