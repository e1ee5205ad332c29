#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "db_test_support.h"
#include "repair_sweep_cases.h"
#include "repair_sweep_check.h"
#include "repair_sweep_files.h"

// Every fault of the sweep's files (a small user file, a grown one, a
// recipe file, a medical file, healthy histories of the grown file and a
// user file holding one of each of a person's objects), and pairs of the
// grown file's faults, through what start-up does with the file: the
// program starts on a file it opens, keeps every row its tree still
// reaches, sets aside or keeps every other readable row, each counted under
// its table, places none a witness denies, names no table the file did not
// hold, and tells its loss, reading each page a bounded number of times; a
// person's virtual table answers as before or is told of, and a person's
// index, view or trigger is kept or named; the next start finds the result
// sound.
namespace tavora::db {
namespace {

using sweep::SweepCase;
using sweep::SweepFile;

// Which cases a run takes.
// The cases run two at a time, each on a file of its own.
// - By default (the suite): the first case of each class (kind of fault x
//   role of the page it writes) on the small file; the first case of each
//   kind on each other file (the healthy histories counted as one file, the
//   pairs as a kind of the grown file; the file with a person's objects
//   too); every case of a table's indexes
//   from the older copy (one a table); and, added to those, every
//   `kSuiteStride`th case of the whole list.
// - TAVORA_REPAIR_SWEEP=all: every case; TAVORA_REPAIR_SWEEP=n: every nth.
// - TAVORA_REPAIR_SWEEP_CASE=n: case n alone; =n,m,...: those cases.
// - TAVORA_REPAIR_SWEEP_KIND=text, with any of the above: of the cases
//   taken, those whose kind of fault is `text` (a class run whole).
// - TAVORA_REPAIR_SWEEP_FILE=text, with any of the above: of the cases
//   taken, those of the file named `text` ("the small user file" ...).
// - TAVORA_REPAIR_SWEEP_PART=i/n, with any of the above: of the cases
//   taken, those at places i modulo n (for runs side by side: 1/n … n/n,
//   or 0/n … n-1/n, take every case once).
// - TAVORA_REPAIR_SWEEP_KEEP=folder: each case's damaged file is kept there
//   as case<n>.db, to be looked at, and every file of its folder after the
//   start (the repaired file, its damaged copy) as case<n>-after-<name>.
constexpr std::size_t kSuiteStride = 1000;

std::vector<std::size_t> suiteCases(const std::vector<SweepFile>& files,
                                    const std::vector<SweepCase>& cases) {
    std::set<std::size_t> run;
    std::set<std::string> seen;
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const SweepCase& fault = cases[n];
        const SweepFile& file = files[fault.file];
        std::string key = fault.file == sweep::kSmallFile
                              ? "small|" + fault.kind + "|" + sweep::pageRole(file, fault)
                              : file.name + "|" + fault.kind;
        if (fault.olderIndexes)
            key += "|" + fault.olderIndexes->table;
        if (seen.insert(key).second || n % kSuiteStride == 0)
            run.insert(n);
    }
    return {run.begin(), run.end()};
}

std::vector<std::size_t> casesToRun(const std::vector<SweepFile>& files,
                                    const std::vector<SweepCase>& cases) {
    std::vector<std::size_t> taken;
    if (const char* listed = std::getenv("TAVORA_REPAIR_SWEEP_CASE")) {
        std::istringstream numbers(listed);
        for (std::string number; std::getline(numbers, number, ',');)
            taken.push_back(std::stoul(number));
    } else if (const char* asked = std::getenv("TAVORA_REPAIR_SWEEP")) {
        const std::size_t stride = std::string(asked) == "all" ? 1 : std::max(1, std::atoi(asked));
        for (std::size_t n = 0; n < cases.size(); n += stride)
            taken.push_back(n);
    } else {
        taken = suiteCases(files, cases);
    }
    if (const char* kind = std::getenv("TAVORA_REPAIR_SWEEP_KIND"))
        std::erase_if(taken, [&](std::size_t n) { return cases[n].kind != kind; });
    if (const char* file = std::getenv("TAVORA_REPAIR_SWEEP_FILE"))
        std::erase_if(taken, [&](std::size_t n) { return files[cases[n].file].name != file; });
    std::size_t part = 0;
    std::size_t parts = 1;
    if (const char* asked = std::getenv("TAVORA_REPAIR_SWEEP_PART")) {
        const std::string text = asked;
        part = std::stoul(text.substr(0, text.find('/')));
        parts = std::max<std::size_t>(1, std::stoul(text.substr(text.find('/') + 1)));
    }
    std::vector<std::size_t> run;
    for (std::size_t i = part % parts; i < taken.size(); i += parts)
        run.push_back(taken[i]);
    return run;
}

// Cases whose failure is known and not yet mended, each with what fails.
// They run with the others and are reported apart; one that passes fails
// the test, so that it comes off this list.
const std::map<std::size_t, const char*> kStillOpen = {
};

// The figures of the cases of one file (or of the pairs).
struct FileFigures {
    int cases = 0;
    int failed = 0;
    int startErrors = 0;
    int unseen = 0;
    sweep::CaseOutcome total;
    double seconds = 0;
};

// The failures of one class: how many cases, the first, what failed.
struct ClassFailures {
    int cases = 0;
    std::size_t first = 0;
    std::map<std::string, int> what;
};

std::string familyOf(const SweepFile& file, const SweepCase& fault) {
    return fault.kind == "a pair of faults" ? "pairs of faults on the grown user file" : file.name;
}

TEST(RepairSweep, EveryFaultEndsInAFileTheProgramOpensWithEveryReadableRowAccountedFor) {
    const testing::TempFolder folder;
    const auto& files = sweep::sweepFiles();
    const std::vector<SweepCase> cases = sweep::sweepCases(files);
    std::vector<std::map<std::string, std::string>> tableOfRow(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        // A row of the same values in two tables (two full-text tables'
        // shadow tables of the same documents) is either's: none is told.
        const auto own = [&](const std::string& row, const std::string& table) {
            const auto [at, added] = tableOfRow[i].try_emplace(row, table);
            if (!added && at->second != table)
                at->second.clear();
        };
        for (const auto& [table, rows] : files[i].rows)
            for (const auto& row : rows) {
                own(row, table);
                // A row of a table without rowids is set aside with none.
                if (files[i].layout.keyColumns.contains(table))
                    own(sweep::setAsideForm(row), table);
            }
    }
    std::map<std::string, FileFigures> byFile;
    std::map<std::string, ClassFailures> byClass;
    int failed = 0;
    const auto run = casesToRun(files, cases);
    // Each case in a folder of its own, two at a time.
    std::vector<sweep::CaseOutcome> outcomes(run.size());
    std::vector<double> seconds(run.size());
    sweep::forEachOnThreads(run.size(), [&](std::size_t i) {
        const std::size_t n = run[i];
        const auto began = std::chrono::steady_clock::now();
        const auto caseFolder = folder / ("case" + std::to_string(n));
        try {
            outcomes[i] = sweep::runCase(files[cases[n].file], cases[n], caseFolder,
                                         tableOfRow[cases[n].file]);
        } catch (const std::exception& error) {
            outcomes[i].fail("the repaired file could not be read", error.what());
        }
        std::filesystem::remove_all(caseFolder);
        seconds[i] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    });
    for (std::size_t i = 0; i < run.size(); ++i) {
        const std::size_t n = run[i];
        const SweepCase& fault = cases[n];
        const SweepFile& file = files[fault.file];
        const sweep::CaseOutcome& outcome = outcomes[i];
        auto& figures = byFile[familyOf(file, fault)];
        figures.seconds += seconds[i];
        ++figures.cases;
        figures.total.rowsIntact += outcome.rowsIntact;
        figures.total.keptOfIntact += outcome.keptOfIntact;
        figures.total.asideOfIntact += outcome.asideOfIntact;
        figures.total.asideOfEven += outcome.asideOfEven;
        figures.total.setAside += outcome.setAside;
        figures.total.againstWitness += outcome.againstWitness;
        figures.total.unwitnessed += outcome.unwitnessed;
        figures.startErrors += outcome.startFails ? 1 : 0;
        figures.unseen += outcome.unseen ? 1 : 0;
        const auto open = kStillOpen.find(n);
        if (outcome.failures.empty()) {
            if (open != kStillOpen.end()) {
                ++failed;
                std::cout << "PASSES case " << n << ", still listed as open: " << open->second
                          << "\n";
            }
            continue;
        }
        if (open != kStillOpen.end()) {
            std::cout << "OPEN case " << n << ": " << open->second << "\n";
            for (const auto& [what, detail] : outcome.failures)
                std::cout << "    " << what << (detail.empty() ? "" : ": " + detail) << "\n";
            continue;
        }
        ++failed;
        ++figures.failed;
        auto& failures = byClass[file.name + " | " + fault.kind + " x " + sweep::pageRole(file, fault)];
        if (failures.cases++ == 0)
            failures.first = n;
        std::set<std::string> whats;
        std::ostringstream line;
        line << "FAIL case " << n << " | " << file.name << " | "
             << fault.kind << " | page " << fault.page << " (" << sweep::pageRole(file, fault)
             << ")" << (fault.detail.empty() ? "" : " | " + fault.detail);
        for (const auto& [what, detail] : outcome.failures) {
            whats.insert(what);
            line << "\n    " << what << (detail.empty() ? "" : ": " + detail);
        }
        for (const auto& what : whats)
            ++failures.what[what];
        std::cout << line.str() << "\n";
    }
    std::ostringstream summary;
    summary << "sweep: " << run.size() << " of " << cases.size() << " cases, " << failed
            << " failing\n";
    for (const auto& [name, figures] : byFile) {
        const auto& total = figures.total;
        summary << "  " << name << ": " << figures.cases << " cases, " << figures.failed
                << " failing; rows kept " << total.keptOfIntact << " / rows on intact pages "
                << total.rowsIntact << ", of those set aside " << total.asideOfIntact
                << " (where the witnesses are even " << total.asideOfEven << ")"
                << "; set aside in all " << total.setAside << "; placed against a witness "
                << total.againstWitness << "; placed with no witness to deny it "
                << total.unwitnessed << "; starts ending in an error " << figures.startErrors
                << "; starts that saw no damage " << figures.unseen << "; "
                << static_cast<int>(figures.seconds) << " s of work\n";
    }
    for (const auto& [name, failures] : byClass) {
        summary << "  class " << name << ": " << failures.cases << " failing, first case "
                << failures.first;
        for (const auto& [what, count] : failures.what)
            summary << "; " << what << " " << count;
        summary << "\n";
    }
    std::cout << summary.str();
    EXPECT_EQ(failed, 0) << summary.str();
}

// The files have the shapes the sweep is for: the grown file a person's
// size, with interior roots of 6 or more children, its older copy laid out
// otherwise, and a person's table of rowids -300 ... 300 under an interior
// root; another person's file of other counts; a healthy history with a
// free page holding a live journal leaf's cells, and two whose free pages
// hold the very bytes of a live row's last overflow page, one of them the
// list's trunk.
TEST(RepairSweep, TheFilesHaveTheShapesTheSweepIsFor) {
    const auto& files = sweep::sweepFiles();
    const SweepFile& grown = files[sweep::kGrownFile];
    const auto children = [&](const std::string& table) {
        const std::uint32_t root = grown.layout.roots.at(table);
        return 1 +
               std::count_if(grown.layout.dividers.begin(), grown.layout.dividers.end(),
                             [&](const sweep::Divider& divider) { return divider.page == root; });
    };
    EXPECT_GE(grown.rows.at("UserRecorder").size(), 3000u);
    EXPECT_GE(grown.rows.at("MPWaterCoffee").size(), 1500u);
    EXPECT_GE(children("UserRecorder"), 6);
    EXPECT_GE(children("MPWaterCoffee"), 6);
    EXPECT_EQ(grown.rows.at("MyNeg").size(), 601u);
    EXPECT_EQ(grown.layout.places.at("MyNeg").begin()->first, -300);
    EXPECT_GE(children("MyNeg"), 2);
    const std::uint32_t root = grown.layout.roots.at("UserRecorder");
    EXPECT_NE(sweep::pageOf(grown.olderBytes, grown.layout, root),
              sweep::pageOf(grown.intactBytes, grown.layout, root));
    EXPECT_NE(grown.olderBytes.size(), grown.intactBytes.size());
    for (const SweepFile& file : files)
        EXPECT_TRUE(file.olderBytes.empty() ||
                    std::any_of(file.layout.kinds.begin(), file.layout.kinds.end(),
                                [](sweep::PageKind kind) {
                                    return kind == sweep::PageKind::FreeLeafWithRows;
                                }))
            << file.name << " holds no deleted rows on free pages";
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const SweepFile& file) {
        return file.olderBytes.empty() && sweep::freeCopyOfLiveLeaf(file, "Journal");
    }));
    // The file with a person's objects: a table without rowids, the
    // content of a full-text table, an rtree's nodes and a UNIQUE table
    // under interior roots; rows of the table without rowids on overflow
    // pages, each found on its page.
    const auto objects = std::find_if(files.begin(), files.end(),
                                      [](const SweepFile& file) { return file.personsObjects; });
    ASSERT_NE(objects, files.end());
    for (const char* table : {"MyW", "MyNotes_content", "MyPlaces_node", "MyCodes"}) {
        const std::uint32_t root = objects->layout.roots.at(table);
        EXPECT_TRUE(objects->layout.kinds[root] == sweep::PageKind::TableInterior ||
                    objects->layout.kinds[root] == sweep::PageKind::IndexInterior)
            << table;
    }
    const auto& places = objects->layout.places.at("MyW");
    EXPECT_EQ(places.size(), objects->rows.at("MyW").size());
    EXPECT_TRUE(std::any_of(places.begin(), places.end(),
                            [](const auto& place) { return !place.second.overflow.empty(); }));
    EXPECT_EQ(objects->virtualTables.size(), 4u);
    for (const auto& [name, virtualTable] : objects->virtualTables)
        EXPECT_FALSE(virtualTable.answer.empty()) << name;
    EXPECT_GE(std::count_if(files.begin(), files.end(),
                            [](const SweepFile& file) {
                                return file.olderBytes.empty() &&
                                       sweep::freeTwinOfLiveOverflowPage(file);
                            }),
              2);
}

}  // namespace
}  // namespace tavora::db
