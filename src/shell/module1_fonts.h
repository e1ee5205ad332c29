#pragma once

#include <optional>
#include <string_view>

#include "platform/draw/canvas.h"
#include "platform/draw/font.h"

namespace tavora::shell::Module1 {

// The six shared fonts start-up creates for the run.
inline draw::FontSpec gFontArial7;
inline draw::FontSpec gFontArial5;
inline draw::FontSpec gFontArial10B;
inline draw::FontSpec gFontArialNarrow7;
inline draw::FontSpec gFontArialBlack9;
inline draw::FontSpec gFontArial6;
void subCreateSharedFonts();
// The small font of bar numbers, made by the first screen that needs it.
inline std::optional<draw::FontSpec> gBarNumFont;

// The font of a bar-report element ("txt", "txt2", "blank", "bar",
// "barnum", "PrintBlank", "DeltaNum"; compared exactly) on the intake
// recorder picture and on the printer; nullopt for an element that keeps the
// surface's font.
std::optional<draw::FontSpec> recorderFont(std::string_view element);
std::optional<draw::FontSpec> printerFont(std::string_view element);

// Sets the recorder picture's font for an element; only for the screen
// "frmFood", any other screen name changes nothing.
void subSetRecorderFont(draw::Canvas& recorder, std::string_view element,
                        std::string_view screenName);
void subSetPrinterFont(draw::Canvas& printer, std::string_view element);
void subSetPrinterFontEx(draw::Canvas& printer, std::string_view fontName, float fontSize,
                         bool bold, std::uint32_t foreColor);

}  // namespace tavora::shell::Module1
