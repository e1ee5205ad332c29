/*
 * Groups the claims by table and key through a sorted list of their positions, then decides each
 * group at once: when the payloads all match, the first row read is placed, and one mismatch sets
 * the whole group aside. Decisions are noted by claim position and carried out in a last pass, so
 * the sorting does not show in the order of the placed rows.
 */
#include "platform/db/repair/key_claims.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace tavora::db::judging {

void settleClaims(const KeyClaims& claims, JudgedRows& judged) {
    // The claims by table and key, each key's in the order they were read.
    struct Order {
        std::size_t table = 0;
        IndexWitness::Key key = 0;
        std::size_t claim = 0;
        bool operator<(const Order& other) const {
            return std::tie(table, key, claim) < std::tie(other.table, other.key, other.claim);
        }
    };
    // Put by table in the order read, then each table's sorted by key
    // where they were not read in key order (rows mostly are).
    std::vector<std::size_t> start(1);
    for (const Claim& claim : claims) {
        start.resize(std::max(start.size(), claim.table + 2));
        ++start[claim.table + 1];
    }
    // Running sums turn the counts into bounds: claims for tables 0, 2, 0 give 0, 2, 0, 1 and then
    // 0, 2, 2, 3, so table 2 owns slot 2 and table 1 none.
    for (std::size_t table = 1; table < start.size(); ++table)
        start[table] += start[table - 1];
    file_format::LargeVector<Order> order(claims.size());
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < claims.size(); ++i)
        order[next[claims[i].table]++] = {claims[i].table, claims[i].key, i};
    for (std::size_t table = 0; table + 1 < start.size(); ++table) {
        const auto first = order.begin() + static_cast<std::ptrdiff_t>(start[table]);
        const auto last = order.begin() + static_cast<std::ptrdiff_t>(start[table + 1]);
        if (!std::is_sorted(first, last))
            std::sort(first, last);
    }
    std::vector<bool> taken(claims.size());
    for (std::size_t first = 0; first < order.size();) {
        const Claim& head = claims[order[first].claim];
        std::size_t end = first + 1;
        bool one = true;
        for (; end < order.size() && order[end].table == head.table && order[end].key == head.key;
             ++end)
            one = one && samePayload(claims[order[end].claim].row, head.row);
        if (one)
            taken[order[first].claim] = true;
        else
            for (std::size_t i = first; i < end; ++i)
                judged.setAside(claims[order[i].claim].row, why::kNoOwner);
        first = end;
    }
    for (std::size_t i = 0; i < claims.size(); ++i)
        if (taken[i]) {
            judged.verdicts.placed[claims[i].table].push_back(claims[i].row);
            // The address is that of the claim's own row, not of the copy just placed, so `claims`
            // must outlive its use.
            judged.placedByKey[claims[i].table].emplace(claims[i].key, &claims[i].row);
        }
}

}  // namespace tavora::db::judging
