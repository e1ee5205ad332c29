#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "repair_sweep_cases.h"

// One fault of the sweep through what start-up does with the file, and
// what came of it against the invariants.
namespace tavora::db::sweep {

// What one case came to.
struct CaseOutcome {
    std::int64_t rowsIntact = 0;  // rows of the original on pages the fault left intact
    std::int64_t keptOfIntact = 0;
    std::int64_t asideOfIntact = 0;
    std::int64_t asideOfEven = 0;  // of those, where the witnesses are even
    std::int64_t setAside = 0;
    std::int64_t againstWitness = 0;
    // Rows placed that the file's own pages give nothing to deny: an older
    // version of a row in values no index holds, another person's row in a
    // table no index witnesses.
    std::int64_t unwitnessed = 0;
    bool startFails = false;
    bool unseen = false;  // the start found nothing to repair
    // Each failure: what failed (the same words for every case), and its
    // particulars.
    std::vector<std::pair<std::string, std::string>> failures;

    void fail(const std::string& what, const std::string& detail = {}) {
        failures.emplace_back(what, detail);
    }
};

// The fault written into a copy of its file in `folder`, started on, and
// judged; `tableOfRow` gives each of the file's rows its table ("" for a row
// of more than one).
CaseOutcome runCase(const SweepFile& file, const SweepCase& fault,
                    const std::filesystem::path& folder,
                    const std::map<std::string, std::string>& tableOfRow);

}  // namespace tavora::db::sweep
