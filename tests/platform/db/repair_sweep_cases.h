#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "repair_sweep_files.h"

// Every fault of the sweep: on each file, each page overwritten in each
// way, each field of the file header changed, each page number a page
// holds aimed elsewhere, each divider key and cell of a table's tree
// changed, roots moved and swapped, page 1 from the older copy, the file
// cut, one byte of an entry's statement text changed; healthy histories
// with one leaf damaged; and random pairs of the grown file's faults.
namespace tavora::db::sweep {

// Bytes written over the file from `at`.
struct Patch {
    std::size_t at = 0;
    std::string bytes;
};

struct SweepCase {
    std::size_t file = 0;    // of sweepFiles()
    std::string kind;        // the class of fault ("zeros", "copy of an index leaf", ...)
    std::uint32_t page = 0;  // the page written; its kind is the fault's page role
    std::string detail;      // which field or pointer, to what
    std::vector<Patch> patches;
    std::optional<std::size_t> cutTo;  // the file's length, when the fault cuts it
    // The pages whose content the fault changed (none for a field of the
    // file header): rows on them may be lost.
    std::set<std::uint32_t> damaged;
    // Tables whose rows an older copy's or another person's page gave other
    // values, with no index to deny them.
    std::set<std::string> unwitnessed;
    // Tables with no index one of whose leaves the fault made the twin of a
    // free leaf of their deleted rows, cells at the same places: SQLite's
    // own writes leave such twins, so a file SQLite's check and start-up
    // find sound tells nothing of the rows lost there.
    std::set<std::string> freeTwins;
    // Only divider keys changed: every page is reached as before.
    bool routingOnly = false;
    // Of a fault on one cell of a table's leaf: the table and rowid of the
    // row whose bytes it changed; the leaf's other rows are whole.
    std::optional<std::pair<std::string, std::int64_t>> cellOf;
    // Of a fault that writes a copy of a page of another role over an
    // overflow page: the table and rowid of the row whose chain names it,
    // which a repair never keeps with the copy's bytes.
    std::optional<std::pair<std::string, std::int64_t>> chainCopied;
    // Two tables of the same columns and no index whose roots the list now
    // names the other way round: nothing in the file tells their rows apart.
    std::optional<std::pair<std::string, std::string>> indistinct;
    // A table's indexes as an older copy held them: they name the rows that
    // copy held and the table no longer does, and deny those added since.
    struct OlderIndexes {
        std::string table;
        std::set<std::int64_t> deletedSince;
        std::set<std::int64_t> addedSince;
    };
    std::optional<OlderIndexes> olderIndexes;
    // A table whose entry the fault renamed as an earlier entry's table
    // (letter case aside), and that table: the rows of its tree are set
    // aside, told as that table's.
    std::optional<std::pair<std::string, std::string>> renamedAs;
    // A table the fault's entry adds whose root is a free leaf of records
    // its columns fit: the file's own, its pages named free wrongly; it is
    // kept with the rows read, and named.
    std::optional<std::string> keptFromFreeList;
    // The entry whose statement text the fault changed: its object may be
    // left out, and named.
    std::optional<std::string> statementOf;
};

// The damaged file's bytes.
std::string damagedBytes(const SweepFile& file, const SweepCase& fault);
// "page 1" for the file header's page, else what the fault's page is.
std::string pageRole(const SweepFile& file, const SweepCase& fault);

std::vector<SweepCase> sweepCases(const std::vector<SweepFile>& files);

// The kinds that change a table's tree, its list of tables, page 1 or the
// file's length, for file `index` (see repair_sweep_tree_faults.cpp), and
// those of a healthy history.
void addTreeFaults(const SweepFile& file, std::size_t index, std::vector<SweepCase>& cases);
void addHistoryFaults(const SweepFile& file, std::size_t index, std::vector<SweepCase>& cases);
// Page 1 zeros with each table's last leaf random.
void addPageOneZeros(const SweepFile& file, std::size_t index, std::vector<SweepCase>& cases);
// Each table's indexes from the older copy, alone and with a trunk or a
// leaf of the table random.
void addOlderIndexes(const SweepFile& file, std::size_t index, std::vector<SweepCase>& cases);
// Each entry of `file.renames` renamed as its table's (see
// repair_sweep_names.cpp).
void addRepeatedNames(const SweepFile& file, std::size_t index, std::vector<SweepCase>& cases);
// Another person's list of tables written over the file's, holding a table
// the file never had whose root is a free page (see
// repair_sweep_others_list.cpp).
void addAnothersList(const SweepFile& file, std::size_t index, std::vector<SweepCase>& cases);
// One byte of each entry's statement text changed, at 8 places of its own
// (see repair_sweep_statement_faults.cpp).
void addStatementFaults(const SweepFile& file, std::size_t index, std::vector<SweepCase>& cases);

// Bytes of a page: random ones from `random`'s next values.
template <typename Random>
std::string randomBytes(Random& random, std::size_t size) {
    std::string bytes(size, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// Page `page` of `bytes`; empty when the file is shorter.
std::string pageOf(const std::string& bytes, const Layout& layout, std::uint32_t page);

}  // namespace tavora::db::sweep
