#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "repair_sweep_files.h"

// Every single fault of the sweep: each page overwritten in each way, each
// field of the file header changed, each page number a page holds aimed
// elsewhere.
namespace tavora::db::sweep {

struct SweepCase {
    std::string kind;    // the class of fault ("zeros", "copy of an index leaf", ...)
    std::uint32_t page;  // the page written
    std::string detail;  // which field or pointer, to what
    std::size_t at;      // the bytes written, from the file's start
    std::string bytes;
    // The pages whose content the fault changed (none for a field of the
    // file header): rows on them may be lost.
    std::set<std::uint32_t> damaged;
    // Tables whose rows an older copy's or another person's page gave other
    // values, with no index to deny them.
    std::set<std::string> unwitnessed;
};

std::vector<SweepCase> sweepCases(const SweepFiles& files);

}  // namespace tavora::db::sweep
