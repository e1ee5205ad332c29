#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavora::ui {
class Form;
}

namespace tavora::mainwindow {

// The number of copies an answer to "How may copies?" asks for: a number of
// at least 1, rounded halves to even, that fits 16 bits; nothing for any
// other answer (not a number, empty, Cancel, below 1, above 32767).
std::optional<std::int16_t> laterLogCopies(const std::optional<std::string>& answer);

// Prints that many Later Log sheets, one page each, as one document.  A
// printer failure is reported once, cancels the document and sets
// gPrintError.
void subPrintLaterLog(std::int16_t copies);

// Tools > Later Log and File > Print/Reports > Later Log: ask for the number
// of copies and print them.
void bindLaterLogCommands(ui::Form& mainWindow);

}  // namespace tavora::mainwindow
