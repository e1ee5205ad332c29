#include "repair_sweep_fault_list.h"

// Another person's list of tables written over the file's own: the same
// entries and one more, a table `Extra` the file never held, whose root is a
// page of the file's whole list of free pages (its first trunk, a free leaf
// still holding rows).  Such an entry is another file's: no table is made
// or named for it, and every table of the file keeps its rows.
namespace tavora::db::sweep {

namespace {

class AnothersList : FileFaults {
  public:
    using FileFaults::FileFaults;

    void everyFreeRoot() {
        for (const PageKind kind : {PageKind::FreeListTrunk, PageKind::FreeLeafWithRows}) {
            if (!layout_.lowest.contains(kind))
                continue;
            auto fault = writtenWithSchemaWritable(
                "another person's list of tables, a table more",
                std::string("Extra's root on ") + kindName(kind),
                "INSERT INTO sqlite_master VALUES ('table', 'Extra', 'Extra', ?, "
                "'CREATE TABLE Extra (Label TEXT, Amount REAL)')",
                {std::int64_t{layout_.lowest.at(kind)}});
            add(std::move(*fault));
        }
    }
};

}  // namespace

void addAnothersList(const SweepFile& file, std::size_t index, std::vector<SweepCase>& cases) {
    AnothersList(file, index, cases).everyFreeRoot();
}

}  // namespace tavora::db::sweep
