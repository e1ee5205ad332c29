#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/db/repair/btree_walk.h"
#include "platform/db/repair/page_placement.h"
#include "platform/db/repair/tree_rule.h"

// Each tree of a damaged file walked from its root, and the tree each page
// it reaches goes to.
namespace tavora::db::file_format {

// By page: the trees that reach it (pages a tree takes rows from).
using Reachers = std::unordered_map<std::uint32_t, std::vector<std::size_t>>;
// By page: the one tree that takes it.
using PageOwners = std::unordered_map<std::uint32_t, std::size_t>;

struct TreeWalks {
    std::vector<TreeReach> reaches;  // by tree: as its pages lead from its root
    Reachers reachers;
};

// Walks each of `trees` from its root; a page `refused` (by page) is none
// of a tree's.
TreeWalks walkTrees(PageCache& pages, const std::vector<PlacementTree>& trees,
                    const std::vector<bool>& refused);

// Walks again each tree that reached a page now `refused`.
void walkAgain(TreeWalks& walks, PageCache& pages, const std::vector<PlacementTree>& trees,
               const std::vector<bool>& refused);

// The tree each reached page goes to: of the trees that reach it, the one
// most of its records fit; of several, the one whose field count they
// have; of several still, the one alone whose parent gives a table leaf the
// range its keys lie in, then the one alone whose walk is whole; none when
// that does not decide.
PageOwners ownersOf(PageCache& pages, const TreeWalks& walks, const std::vector<TreeRule>& rules);

}  // namespace tavora::db::file_format
