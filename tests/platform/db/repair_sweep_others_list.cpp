#include "repair_sweep_fault_list.h"

#include <set>

#include "platform/db/repair/record_decoder.h"

// Another person's list of tables written over the file's own: the same
// entries and one more, a table `Extra` the file never held, whose root is a
// page of the file's whole list of free pages (its first trunk, a free leaf
// still holding rows).  Such an entry is another file's: no table is made
// or named for it, and every table of the file keeps its rows.  With the
// columns of the free leaf's rows, or on a leaf holding a row its columns
// take, Extra is kept with those rows and named, and every table of the
// file keeps its rows as well.
namespace tavora::db::sweep {

namespace {

class AnothersList : FileFaults {
  public:
    using FileFaults::FileFaults;

    void everyFreeRoot() {
        for (const PageKind kind : {PageKind::FreeListTrunk, PageKind::FreeLeafWithRows}) {
            if (!layout_.lowest.contains(kind))
                continue;
            const std::uint32_t root = layout_.lowest.at(kind);
            auto fault = writtenWithSchemaWritable(
                "another person's list of tables, a table more",
                std::string("Extra's root on ") + kindName(kind),
                "INSERT INTO sqlite_master VALUES ('table', 'Extra', 'Extra', ?, "
                "'CREATE TABLE Extra (Label TEXT, Amount REAL)')",
                {std::int64_t{root}});
            // A person's table takes a value of any class in any column: a
            // free leaf holding a row of two fields holds one of Extra's.
            if (kind == PageKind::FreeLeafWithRows && fieldCounts(root).contains(2))
                fault->keptFromFreeList = "Extra";
            add(std::move(*fault));
        }
        everyFittingFreeRoot();
    }

  private:
    // The field counts of the records on the table leaf `leaf`.
    std::set<std::size_t> fieldCounts(std::uint32_t leaf) {
        std::set<std::size_t> counts;
        const auto page = file_format::readBtreePage(pages_, leaf);
        for (std::size_t i = 0; page && i < page->cellOffsets.size(); ++i)
            if (const auto cell = file_format::readCell(pages_, *page, i))
                if (const auto fields = file_format::recordFieldCount(cell->payload.local()))
                    counts.insert(*fields);
        return counts;
    }

    // Extra's root on the free leaf, with as many columns as the leaf's
    // first row has fields: the file's own table, its pages named free
    // wrongly; it is kept with the rows read, and named.
    void everyFittingFreeRoot() {
        if (!layout_.lowest.contains(PageKind::FreeLeafWithRows))
            return;
        const std::uint32_t leaf = layout_.lowest.at(PageKind::FreeLeafWithRows);
        const auto page = file_format::readBtreePage(pages_, leaf);
        const auto cell = page ? file_format::readCell(pages_, *page, 0) : std::nullopt;
        const auto fields =
            cell ? file_format::recordFieldCount(cell->payload.local()) : std::nullopt;
        if (!fields || *fields == 0)
            return;
        std::string columns;
        for (std::size_t i = 1; i <= *fields; ++i)
            columns += (i == 1 ? "c" : ", c") + std::to_string(i);
        auto fault = writtenWithSchemaWritable(
            "another person's list of tables, a table more", "Extra's root on " +
                std::string(kindName(PageKind::FreeLeafWithRows)) + ", of its rows' columns",
            "INSERT INTO sqlite_master VALUES ('table', 'Extra', 'Extra', ?, "
            "'CREATE TABLE Extra (" + columns + ")')",
            {std::int64_t{leaf}});
        fault->keptFromFreeList = "Extra";
        add(std::move(*fault));
    }
};

}  // namespace

void addAnothersList(const SweepFile& file, std::size_t index, std::vector<SweepCase>& cases) {
    AnothersList(file, index, cases).everyFreeRoot();
}

}  // namespace tavora::db::sweep
