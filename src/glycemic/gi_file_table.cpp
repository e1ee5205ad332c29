/*
 * Translates a food category's code into the name of its list document, and that name into a full
 * path. Both lookups go through rowOf, which searches one constant table, so adding a category
 * means adding a row there. The names handed out are views of string literals and stay valid for
 * the whole run. No file is opened or checked here; that happens when the viewer loads the path.
 */
#include "glycemic/gi_file_table.h"

#include <algorithm>
#include <array>

#include "shell/shared_state.h"

namespace tavora::glycemic {

namespace {

// The list documents of each category: "a" (acceptable) or "u"
// (unacceptable), a category word and ".rtf".
constexpr auto kFileTable = std::to_array<GIListFiles>({
    {"ZZ", "sugarinfo.rtf", "sugarinfo.rtf", "sugarinfo.rtf"},
    {"FR", "afruit.rtf", "ufruit.rtf", "ufruit.rtf"},
    {"FC", "afruitcanned.rtf", "ufruitcanned.rtf", "ufruitcanned.rtf"},
    {"FJ", "afruitjuices.rtf", "ujuices.rtf", "ufruitjuices.rtf"},
    {"JD", "ajuicemixes.rtf", "ujuicemixes.rtf", "ujuicemixes.rtf"},
    {"BD", "aboxdrinks.rtf", "uboxdrinks.rtf", "uboxdrinks.rtf"},
    {"SO", "asodas.rtf", "usodas.rtf", "usodas.rtf"},
    {"CT", "acoffee.rtf", "ucoffee.rtf", "ucoffee.rtf"},
    {"CC", "acoffeecreamers.rtf", "ucoffeecreamers.rtf", "ucoffeecreamers.rtf"},
    {"HC", "ahotcocoa.rtf", "uhotcocoa.rtf", "uhotcocoa.rtf"},
    {"BL", "abottleddrinks.rtf", "ubottleddrinks.rtf", "ubottleddrinks.rtf"},
    {"SD", "asportsdrinks.rtf", "usportsdrinks.rtf", "usportsdrinks.rtf"},
    {"JJ", "ajamsjellies.rtf", "ujamsjellies.rtf", "ujamsjellies.rtf"},
    {"VT", "avegetables.rtf", "uvegetables.rtf", "uvegetables.rtf"},
    {"BN", "abeans.rtf", "ubeans.rtf", "ubeans.rtf"},
    {"BC", "abreads.rtf", "ubreads.rtf", "ubreads.rtf"},
    {"CR", "acerealcold.rtf", "ucerealscold.rtf", "ucerealscold.rtf"},
    {"CH", "acerealshot.rtf", "ucerealshot.rtf", "ucerealshot.rtf"},
    {"PA", "apasta.rtf", "upasta.rtf", "upasta.rtf"},
    {"PS", "apastasauces.rtf", "upastasauces.rtf", "upastasauces.rtf"},
    {"RC", "arice.rtf", "urice.rtf", "urice.rtf"},
    {"GR", "agrains.rtf", "ugrains.rtf", "ugrains.rtf"},
    {"DA", "adairy.rtf", "udairy.rtf", "udairy.rtf"},
    {"IC", "aicecream.rtf", "uicecream.rtf", "uicecream.rtf"},
    {"IT", "aicecreamtoppings.rtf", "uicecreamtoppings.rtf", "uicecreamtoppings.rtf"},
    {"FO", "afats.rtf", "ufats.rtf", "ufats.rtf"},
    {"SS", "asugars.rtf", "usugars.rtf", "usugars.rtf"},
    {"SN", "asnacks.rtf", "usnacks.rtf", "usnacks.rtf"},
    {"SC", "aspices.rtf", "uspices.rtf", "uspices.rtf"},
    {"SP", "asoup.rtf", "usoup.rtf", "usoup.rtf"},
    {"CF", "achinesefood.rtf", "uchinesefood.rtf", "uchinesefood.rtf"},
    {"PE", "aproteins.rtf", "uproteins.rtf", "uproteins.rtf"},
    {"NB", "anutritionbars.rtf", "unutritionbars.rtf", "unutritionbars.rtf"},
    {"DB", "adiabeticbars.rtf", "udiabeticbars.rtf", "udiabeticbars.rtf"},
    {"SA", "asalads.rtf", "usalads.rtf", "usalads.rtf"},
    {"BS", "abottledsalad.rtf", "ubottledsalad.rtf", "ubottledsalad.rtf"},
    {"SL", "asalsa.rtf", "usalsa.rtf", "usalsa.rtf"},
    {"BP", "abottledpeppers.rtf", "ubottledpeppers.rtf", "ubottledpeppers.rtf"},
    {"PC", "apancake.rtf", "upancake.rtf", "upancake.rtf"},
    {"FG", "afruitglazes.rtf", "ufruitglazes.rtf", "ufruitglazes.rtf"},
    {"FP", "afrozenpotato.rtf", "ufrozenpotato.rtf", "ufrozenpotato.rtf"},
    {"SB", "asauces.rtf", "usauces.rtf", "usauces.rtf"},
    {"PG", "agelatin.rtf", "ugelatin.rtf", "ugelatin.rtf"},
});

// A plain search from the top, which is enough for a few dozen rows. The codes in the table are
// distinct, so the order of rows does not affect the result; a repeated code would hide the later
// row.
const GIListFiles* rowOf(std::string_view code) {
    const auto found = std::find_if(kFileTable.begin(), kFileTable.end(),
                                    [code](const GIListFiles& row) { return row.code == code; });
    // The end iterator must not be dereferenced, hence the test. Otherwise the result points into
    // the constant table and does not expire.
    return found == kFileTable.end() ? nullptr : &*found;
}

}  // namespace

// A view of the table itself, without a copy.
std::span<const GIListFiles> giFileTable() {
    return kFileTable;
}

// For "ZZ" this is the same document as on the unacceptable list, so switching lists there shows
// the same text again.
std::optional<std::string_view> acceptableFileOf(std::string_view code) {
    const auto* row = rowOf(code);
    // Wrapping the name in std::optional gives both branches a common type; a bare string_view
    // next to std::nullopt would not compile.
    return row != nullptr ? std::optional(row->acceptable) : std::nullopt;
}

// The name has to be looked up rather than made from the acceptable one by changing its first
// letter: "CR" pairs acerealcold.rtf with ucerealscold.rtf.
std::optional<std::string_view> unacceptableFileOf(std::string_view code, ListEntry entry) {
    const auto* row = rowOf(code);
    if (row == nullptr) {
        return std::nullopt;
    }
    // "FJ" gives ujuices.rtf for Opening and ufruitjuices.rtf for Switching. In the other rows
    // both columns hold the same name.
    return entry == ListEntry::Opening ? row->unacceptableOnOpening : row->unacceptableOnSwitching;
}

// The name must be relative, as the table's names are, because joining an absolute path would
// discard the program folder.
std::filesystem::path listDocumentPath(std::string_view fileName) {
    return shell::gProgramFolder / "Textfiles" / fileName;
}

}  // namespace tavora::glycemic
