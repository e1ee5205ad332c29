#include "platform/db/repair/key_claims.h"

#include <algorithm>
#include <tuple>

namespace tavora::db::judging {

void settleClaims(const KeyClaims& claims, JudgedRows& judged) {
    // The claims by table and key, each key's in the order they were read.
    struct Order {
        std::size_t table;
        IndexWitness::Key key;
        std::size_t claim;
        bool operator<(const Order& other) const {
            return std::tie(table, key, claim) < std::tie(other.table, other.key, other.claim);
        }
    };
    file_format::LargeVector<Order> order;
    order.reserve(claims.size());
    for (std::size_t i = 0; i < claims.size(); ++i)
        order.push_back({claims[i].table, claims[i].key, i});
    std::sort(order.begin(), order.end());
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
            judged.placedByKey[claims[i].table].emplace(claims[i].key, &claims[i].row);
        }
}

}  // namespace tavora::db::judging
