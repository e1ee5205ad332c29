#include <random>

#include "repair_sweep_fault_list.h"

// One byte of an entry's statement text in the list of tables changed, as a
// bit gone wrong on the disk leaves it: for each entry that has a text, 8
// places of its own seed, each byte given another value.  The object may no
// longer be made from its text: it is left out and named, or made from what
// the text now says; its rows are kept, or set aside and told.
namespace tavora::db::sweep {

namespace {

class StatementFaults : FileFaults {
  public:
    using FileFaults::FileFaults;

    void everyEntry() {
        std::vector<std::pair<std::string, std::string>> entries;  // name, statement
        {
            auto db = Database::open(file_.intact, {.readOnly = true});
            db.forEachRow(
                "SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid", {},
                [&](const RowView& row) { entries.emplace_back(row.text(0), row.text(1)); });
        }
        for (std::size_t entry = 0; entry < entries.size(); ++entry) {
            const auto& [name, statement] = entries[entry];
            std::mt19937 random(static_cast<unsigned>(3301 + entry));
            for (int place = 0; place < 8; ++place) {
                const std::size_t at = random() % statement.size();
                std::string changed = statement;
                changed[at] = static_cast<char>(changed[at] ^ (1 + random() % 255));
                auto fault = writtenWithSchemaWritable(
                    "one byte of an entry's statement text changed",
                    name + ": byte " + std::to_string(at) + " '" + statement.substr(at, 1) +
                        "' to '" + changed.substr(at, 1) + "'",
                    "UPDATE sqlite_master SET sql = ? WHERE name = ?", {changed, name});
                if (!fault)
                    continue;
                add(bytesChanged(std::move(*fault), name));
            }
        }
    }

  private:
    // The fault with the bytes SQLite's write changed alone, the file
    // header's counters aside: no page's rows are damaged.
    SweepCase bytesChanged(SweepCase fault, const std::string& name) const {
        std::vector<Patch> bytes;
        for (const Patch& patch : fault.patches)
            for (std::size_t i = 0; i < patch.bytes.size(); ++i) {
                const std::size_t at = patch.at + i;
                if (at >= 100 && file_.intactBytes[at] != patch.bytes[i])
                    bytes.push_back({at, patch.bytes.substr(i, 1)});
            }
        if (!bytes.empty())
            fault.page = static_cast<std::uint32_t>(bytes.front().at / layout_.pageSize) + 1;
        fault.patches = std::move(bytes);
        fault.damaged.clear();
        fault.statementOf = name;
        return fault;
    }
};

}  // namespace

void addStatementFaults(const SweepFile& file, std::size_t index, std::vector<SweepCase>& cases) {
    StatementFaults(file, index, cases).everyEntry();
}

}  // namespace tavora::db::sweep
