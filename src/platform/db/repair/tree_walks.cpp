#include "platform/db/repair/tree_walks.h"

#include <algorithm>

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

PageOwners ownersOf(PageCache& pages, const Reachers& reachers,
                    const std::vector<TreeRule>& rules) {
    PageOwners owners;
    for (const auto& [page, trees] : reachers) {
        std::vector<std::size_t> fitting;
        const auto& cells = pages.read(page)->cells;
        for (const std::size_t tree : trees)
            if (rules[tree].takes(page, cells))
                fitting.push_back(tree);
        // Of several trees, the one whose field count the records have.
        if (fitting.size() > 1)
            std::erase_if(fitting,
                          [&](std::size_t tree) { return !rules[tree].takes(page, cells, true); });
        if (fitting.size() == 1)
            owners[page] = fitting.front();
    }
    return owners;
}

}  // namespace tavora::db::file_format
