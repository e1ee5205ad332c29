#pragma once

#include <cstdint>
#include <optional>

#include "platform/db/repair/record_decoder.h"

// Page 1's header is a set of claims about the pages; every commit writes
// it, so it is the likeliest part of a file to be damaged.  Each claim the
// pages can gainsay is taken from the pages instead.
namespace tavora::db::file_format {

struct HeaderClaims {
    std::uint32_t pageSize = 0;  // 512 … 65536
    std::uint8_t reserved = 0;   // bytes reserved at each page's end
    // The pages the file holds, whatever the header counts.
    std::uint32_t pageCount = 0;
    // The list of free pages: where it starts and the pages it holds.
    std::uint32_t firstFreeListTrunk = 0;
    std::uint32_t freePageCount = 0;
    // Whether the file vacuums itself (pointer-map pages follow page 1).
    bool autoVacuum = false;
};

// The header's claims as the pages show them.  The page size (with the
// reserved bytes) is the first at which page 1, holding cells, and every
// root the list of tables names read as whole b-tree pages, every byte of
// each accounted for: the header's own values first, then 512 … 65536, a
// size that divides the file's length before one that does not.  When no
// size does, the first at which page 1 alone does, unless more pages read
// whole at the header's own size and reserve (a damaged cell of page 1 can
// read whole at a reserve that cuts the other pages short); when page 1 reads whole
// at none, the size at which the most pages read whole (with the header's
// reserved bytes).  The list of free pages is the header's
// when it reads whole (its count then the pages it holds); when its first
// trunk is no trunk, the one list the pages hold, else the header's when it
// names a b-tree page of the file and counts free pages (a trunk written
// over), else an empty one; else the header's, damaged.  A header whose first bytes do not name the
// file format is read as though they did, but for its list of free pages, which it does not
// tell: that list is counted as holding every page (as no list can), so that it is not whole.
// None when the file is shorter than a header.  The pages
// read here are not counted by ScopedPageReadTally.
std::optional<HeaderClaims> headerPagesShow(Bytes file);

}  // namespace tavora::db::file_format
