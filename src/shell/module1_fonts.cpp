/*
 * Chooses the fonts of report elements from one fixed table with a recorder and a printer column.
 * recorderFont and printerFont look a row up by name, and the matching setters apply the result to
 * a canvas or leave the canvas alone when there is none. subSetPrinterFontEx bypasses the table.
 * The shared gFont values are separate and hold default specs until subCreateSharedFonts runs.
 */
#include "shell/module1_fonts.h"

#include <array>
#include <string>

namespace tavora::shell::Module1 {

namespace {

// An empty recorder entry means that surface keeps its font; the printer entry is required.
struct ElementFonts {
    std::string_view element;
    std::optional<draw::FontSpec> recorder;
    draw::FontSpec printer;
};

draw::FontSpec font(std::string name, double size, bool bold) {
    draw::FontSpec chosen;
    chosen.name = std::move(name);
    chosen.size = size;
    chosen.bold = bold;
    return chosen;
}

// Built on the first call and kept for the run, so pointers to its rows stay valid. The array size
// must match the number of rows: a larger one would add rows with an empty name.
const std::array<ElementFonts, 7>& elementFonts() {
    static const std::array<ElementFonts, 7> table{{
        {"txt", font("Arial", 8, true), font("Arial", 10, true)},
        {"txt2", font("Arial", 12, true), font("Arial", 12, true)},
        {"blank", font("QuorlinHollow", 20, false), font("QuorlinHollow", 20, false)},
        {"bar", font("QuorlinNormal", 20, false), font("QuorlinNormal", 20, false)},
        {"barnum", font("Arial", 7, false), font("Arial", 6, false)},
        {"PrintBlank", std::nullopt, font("QuorlinHollow", 20, false)},
        {"DeltaNum", font("Arial", 6.5, true), font("Arial", 10, true)},
    }};
    return table;
}

const ElementFonts* find(std::string_view element) {
    for (const auto& row : elementFonts()) {
        if (row.element == element) {
            return &row;
        }
    }
    return nullptr;
}

// Changes name, weight and size only; the canvas keeps its colour and underline.
void apply(draw::Canvas& canvas, const draw::FontSpec& chosen) {
    canvas.setFontName(chosen.name);
    canvas.setFontBold(chosen.bold);
    canvas.setFontSize(chosen.size);
}

}  // namespace

void subCreateSharedFonts() {
    gFontArial7 = font("Arial", 7, false);
    gFontArial5 = font("Arial", 5, false);
    gFontArial10B = font("Arial", 10, true);
    gFontArialNarrow7 = font("Arial Narrow", 7, false);
    gFontArialBlack9 = font("Arial Black", 9, true);
    gFontArial6 = font("Arial", 6, false);
}

std::optional<draw::FontSpec> recorderFont(std::string_view element) {
    const auto* row = find(element);
    // Nothing comes back in two cases: an unknown name, and a known row without a recorder font,
    // such as "PrintBlank".
    return row != nullptr ? row->recorder : std::nullopt;
}

std::optional<draw::FontSpec> printerFont(std::string_view element) {
    const auto* row = find(element);
    return row != nullptr ? std::optional(row->printer) : std::nullopt;
}

void subSetRecorderFont(draw::Canvas& recorder, std::string_view element,
                        std::string_view screenName) {
    if (screenName != "frmFood") {
        return;
    }
    if (auto chosen = recorderFont(element)) {
        apply(recorder, *chosen);
    }
}

void subSetPrinterFont(draw::Canvas& printer, std::string_view element) {
    if (auto chosen = printerFont(element)) {
        apply(printer, *chosen);
    }
}

void subSetPrinterFontEx(draw::Canvas& printer, std::string_view fontName, float fontSize,
                         bool bold, std::uint32_t foreColor) {
    printer.setFontName(std::string(fontName));
    printer.setFontSize(fontSize);
    printer.setFontBold(bold);
    printer.setForeColor(foreColor);
}

}  // namespace tavora::shell::Module1
