#include "platform/db/repair/tree_walks.h"

#include <algorithm>
#include <functional>

namespace tavora::db::file_format {

namespace {

Reachers reachersOf(const std::vector<TreeReach>& reaches) {
    Reachers reachers;
    for (std::size_t i = 0; i < reaches.size(); ++i)
        for (const auto& [page, range] : reaches[i].pages)
            reachers[page].push_back(i);
    return reachers;
}

TreeReach walkTree(PageCache& pages, const PlacementTree& tree, const std::vector<bool>& refused) {
    return reachTree(pages, tree.root, tree.shape.kind,
                     [&](std::uint32_t page) { return page < refused.size() && refused[page]; });
}

// Of `fitting`, the one tree `decides` holds, where there is exactly one.
void keepTheOneThat(std::vector<std::size_t>& fitting,
                    const std::function<bool(std::size_t)>& decides) {
    if (fitting.size() > 1 && std::count_if(fitting.begin(), fitting.end(), decides) == 1)
        std::erase_if(fitting, [&](std::size_t tree) { return !decides(tree); });
}

// Whether the parent by which `reach` leads to table leaf `page` gives it a
// range holding all its keys.
bool holdsItsKeys(const TreeReach& reach, std::uint32_t page, const ReadPage& read) {
    if (!wholeAndOrdered(read) || read.cells.empty())
        return false;
    const auto at = std::find_if(reach.pages.begin(), reach.pages.end(),
                                 [&](const auto& reached) { return reached.first == page; });
    return at != reach.pages.end() && at->second.holds(read.cells.front().rowid) &&
           at->second.holds(read.cells.back().rowid);
}

}  // namespace

TreeWalks walkTrees(PageCache& pages, const std::vector<PlacementTree>& trees,
                    const std::vector<bool>& refused) {
    TreeWalks walks;
    for (const auto& tree : trees)
        walks.reaches.push_back(walkTree(pages, tree, refused));
    walks.reachers = reachersOf(walks.reaches);
    return walks;
}

void walkAgain(TreeWalks& walks, PageCache& pages, const std::vector<PlacementTree>& trees,
               const std::vector<bool>& refused) {
    for (std::size_t i = 0; i < trees.size(); ++i)
        if (std::any_of(walks.reaches[i].pages.begin(), walks.reaches[i].pages.end(),
                        [&](const auto& page) { return refused[page.first]; }))
            walks.reaches[i] = walkTree(pages, trees[i], refused);
    walks.reachers = reachersOf(walks.reaches);
}

PageOwners ownersOf(PageCache& pages, const TreeWalks& walks, const std::vector<TreeRule>& rules) {
    PageOwners owners;
    for (const auto& [page, trees] : walks.reachers) {
        std::vector<std::size_t> fitting;
        const auto& cells = pages.read(page)->cells;
        for (const std::size_t tree : trees)
            if (rules[tree].takes(page, cells))
                fitting.push_back(tree);
        // Of several trees, the one whose field count the records have.
        if (fitting.size() > 1)
            std::erase_if(fitting,
                          [&](std::size_t tree) { return !rules[tree].takes(page, cells, true); });
        // Of several still, the one whose parent gives a table leaf the range
        // its keys lie in (a page another tree's interior page names out of
        // that tree's key order is not that tree's); then the one whose walk
        // read every page it leads to whole and in order (the other tree's
        // interior page naming pages that are none of its is written over).
        keepTheOneThat(fitting, [&](std::size_t tree) {
            return holdsItsKeys(walks.reaches[tree], page, *pages.read(page));
        });
        keepTheOneThat(fitting, [&](std::size_t tree) { return walks.reaches[tree].whole; });
        if (fitting.size() == 1)
            owners[page] = fitting.front();
    }
    return owners;
}

}  // namespace tavora::db::file_format
