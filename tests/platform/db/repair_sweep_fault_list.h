#pragma once

#include <cstdint>
#include <random>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/repair/page_reader.h"
#include "repair_sweep_cases.h"

namespace tavora::db::sweep {

// What a list of one file's faults is made from: the file, its layout and
// its pages as the repair reads them; and the cases the faults go to.
class FileFaults {
  public:
    FileFaults(const SweepFile& file, std::size_t index, std::vector<SweepCase>& cases);
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;

  protected:
    ~FileFaults() = default;

    // The fault that writes `patch`, of page `page`.
    SweepCase single(const std::string& kind, std::uint32_t page, const std::string& detail,
                     Patch patch) const;
    // The fault, unless it leaves the file as it is.
    void add(SweepCase fault);
    // Page `page` random, by `random`'s next values.
    Patch randomPage(std::mt19937& random, std::uint32_t page) const;
    // The fault that runs `statement` on a copy of the file with
    // `writable_schema` on (the list of tables written as another tool
    // writes it): each page it changed written over, the first the fault's
    // page.  None when it changed no page.
    std::optional<SweepCase> writtenWithSchemaWritable(const std::string& kind,
                                                       const std::string& detail,
                                                       const std::string& statement,
                                                       const Params& params) const;
    // The table and rowid of the row whose chain of overflow pages holds
    // page `page`; none when no row's does.
    std::optional<std::pair<std::string, std::int64_t>> rowOfOverflowPage(std::uint32_t page) const;

    const SweepFile& file_;
    std::size_t index_;
    const Layout& layout_;
    std::vector<std::uint8_t> data_;
    file_format::PageFile pages_;

  private:
    std::vector<SweepCase>& cases_;
};

}  // namespace tavora::db::sweep
