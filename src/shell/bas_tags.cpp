/*
 * Reads and edits lists of "key=value;" entries held in a control's Tag. Reading, deleting and
 * setting find their entry through entryOffset, so they agree on what counts as one. f_SetTag
 * builds on f_DeleteTag: the old entry goes first and the new one is appended, so a changed entry
 * moves to the end of the list. The Tag text is the only state.
 */
#include "shell/bas_tags.h"

#include "platform/basic/error.h"
#include "platform/ui/control.h"
#include "platform/ui/host.h"
#include "shell/trapped_error.h"

namespace tavora::shell::basTags {

namespace {

// The 0-based offset of the entry "key=", or npos.
std::size_t entryOffset(std::string_view list, std::string_view key) {
    const std::string entry = std::string(key) + "=";
    for (std::size_t at = list.find(entry); at != std::string_view::npos;
         at = list.find(entry, at + 1)) {
        // A hit inside a longer key is passed over and the search resumes one character on: for
        // "Oper" in "qbfOper=4;Oper=2;" the hit at 3 follows "f", the hit at 10 follows ";" and is
        // returned.
        if (at == 0 || list[at - 1] == ';') {
            return at;
        }
    }
    return std::string_view::npos;
}

}  // namespace

int f_FindTag(std::optional<std::string_view> list, std::string_view key) {
    if (!list) {
        return 0;
    }
    const std::size_t at = entryOffset(*list, key);
    // Adding 1 keeps 0 free for "not found": an entry at the very start gives 1.
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::optional<std::string> f_GetTag(const ui::Control& control, std::string_view key) {
    const std::string_view list = control.tag();
    const std::size_t at = entryOffset(list, key);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    // Steps over the key and its "=". In "A=10;B=2" the key "B" has at 5 and start 7; no ";"
    // follows, so the value runs to the end.
    const std::size_t start = at + key.size() + 1;
    const std::size_t end = list.find(';', start);
    return std::string(list.substr(start, end == std::string_view::npos ? end : end - start));
}

std::string f_DeleteTag(ui::Control& control, std::string_view key) {
    std::string list = control.tag();
    const std::size_t at = entryOffset(list, key);
    if (at == std::string::npos) {
        return list;
    }
    const std::size_t end = list.find(';', at);
    if (end == std::string::npos) {
        return list;
    }
    // The closing ";" goes too: "A=1;B=2;C=3;" without B becomes "A=1;C=3;".
    list.erase(at, end + 1 - at);
    control.setTag(list);
    return list;
}

bool f_SetTag(ui::Control& control, std::string_view key, std::string_view value) {
    // A copy is needed because f_DeleteTag may already have written the shortened list when the
    // final setTag fails.
    const std::string kept = control.tag();
    try {
        // Checked before the list is touched, so a refused value leaves the old entry in place.
        if (value.find(';') != std::string_view::npos) {
            throw basic::Error(basic::err::InvalidProcedureCall,
                               "A tag value cannot hold a semicolon.");
        }
        std::string list = f_DeleteTag(control, key);
        // A last entry without its ";" is not cut out by f_DeleteTag: drop it
        // here, and end the list with ";" before the new entry joins it.
        if (const std::size_t stale = entryOffset(list, key); stale != std::string::npos) {
            list.erase(stale);
        }
        if (!value.empty()) {
            if (!list.empty() && list.back() != ';') {
                list.push_back(';');
            }
            list.append(key).append("=").append(value).append(";");
        }
        control.setTag(std::move(list));
        return true;
    } catch (const std::exception&) {
        const basic::Error error = currentError();
        if (error.number() == basic::err::SettingTooLong) {
            control.setTag(kept);
        } else {
            ui::msgBox("Error: " + error.description() + " (" + std::to_string(error.number()) +
                       ")");
        }
        return false;
    }
}

}  // namespace tavora::shell::basTags
