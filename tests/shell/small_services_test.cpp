/*
 * Checks the shell's small helpers through their visible effects: the font left on a canvas, a
 * form's position, a combo's row count and the requests a scripted host records. The font tests
 * run tables of cases, each on a fresh canvas. The host is never passed to the helpers, so a test
 * that reads it or sets its metrics constructs it before the call.
 */
#include <gtest/gtest.h>

#include "platform/draw/canvas.h"
#include "platform/ui/form.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/module1_fonts.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"

namespace tavora::shell {
namespace {

struct FontCase {
    std::string element;
    std::string screen;
    // With nullopt the test compares against the font set beforehand, so a helper that resets the
    // font or picks a fallback fails.
    std::optional<draw::FontSpec> expected;  // nullopt: the font stays as it was
};

draw::FontSpec fontOf(std::string name, double size, bool bold) {
    draw::FontSpec font;
    font.name = std::move(name);
    font.size = size;
    font.bold = bold;
    return font;
}

// Element names match by case: "bar" selects a font while "Bar" leaves the old one. The same
// "DeltaNum" gets Arial 6.5 for frmFood and nothing for frmPantry.
TEST(ElementFonts, RecorderFontsOnlyForTheIntakeScreen) {
    const auto unchanged = fontOf("Courier New", 9, false);
    const FontCase cases[] = {
        {"DeltaNum", "frmFood", fontOf("Arial", 6.5, true)},
        {"txt", "frmFood", fontOf("Arial", 8, true)},
        {"bar", "frmFood", fontOf("QuorlinNormal", 20, false)},
        {"blank", "frmFood", fontOf("QuorlinHollow", 20, false)},
        {"barnum", "frmFood", fontOf("Arial", 7, false)},
        {"PrintBlank", "frmFood", std::nullopt},
        {"Bar", "frmFood", std::nullopt},
        {"DeltaNum", "frmPantry", std::nullopt},
    };
    for (const auto& c : cases) {
        draw::Canvas recorder(1000, 1000);
        // Set a font that no case expects, so an untouched canvas can be told from a changed one.
        recorder.setFont(unchanged);
        Module1::subSetRecorderFont(recorder, c.element, c.screen);
        EXPECT_EQ(recorder.font(), c.expected.value_or(unchanged)) << c.element << " " << c.screen;
    }
}

TEST(ElementFonts, PrinterFontsByElementNameExactly) {
    const auto unchanged = fontOf("Courier New", 9, false);
    const FontCase cases[] = {
        {"PrintBlank", "", fontOf("QuorlinHollow", 20, false)},
        {"txt", "", fontOf("Arial", 10, true)},
        {"barnum", "", fontOf("Arial", 6, false)},
        {"DeltaNum", "", fontOf("Arial", 10, true)},
        {"Bar", "", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const auto& c : cases) {
        draw::Canvas printer(12240, 15840);
        printer.setFont(unchanged);
        Module1::subSetPrinterFont(printer, c.element);
        EXPECT_EQ(printer.font(), c.expected.value_or(unchanged)) << c.element;
    }
}

TEST(SmallServices, CentringUsesTheScreenInTwips) {
    ui::testing::ScriptedHost host;
    // 1024 x 768 pixels at 15 twips each give 15360 x 11520 twips; left is (15360 - 3216) / 2 =
    // 6072 and top is (11520 - 2460) / 2 = 4530.
    host.screenMetrics() = {1024, 768, 15, 15};
    ui::Form form("frmAny");
    form.move(0, 0, 3216, 2460);
    Module1::subCenterForm(form);
    EXPECT_EQ(form.left(), 6072);
    EXPECT_EQ(form.top(), 4530);
    form.move(0, 0, 20000, 12000);
    Module1::subCenterForm(form);
    EXPECT_LT(form.left(), 0) << "a window larger than the screen gets a negative position";
}

TEST(SmallServices, HelpAndDocumentsGoToTheHost) {
    ui::testing::ScriptedHost host;
    gHelpFile = "/prog/help/Larkwell.hlp";
    ContextIDs::subShowHelpContext(1509);
    // ASSERT stops the test here if nothing was recorded, before element 0 is read.
    ASSERT_EQ(host.helpRequests().size(), 1u);
    EXPECT_EQ(host.helpRequests()[0].file, "/prog/help/Larkwell.hlp");
    EXPECT_EQ(host.helpRequests()[0].command, ui::HelpCommand::Context);
    EXPECT_EQ(host.helpRequests()[0].contextId, 1509);
    MessageBanner::subShowMessageBanner("/prog/Textfiles/BMI.rtf", "About Body Mass Index");
    ASSERT_EQ(host.richTextShown().size(), 1u);
    // The help path is a global, so it is emptied for the tests that follow.
    gHelpFile.clear();
}

TEST(SmallServices, ComboDropHeightSetsTheRowsOfTheList) {
    ui::Form form("frmFood");
    auto& combo = form.add<ui::ComboBox>("cboFoodName");
    WINAPI32::subSetComboDropHeight(form, combo, 30);
    EXPECT_EQ(combo.visibleRows(), 30);
}

}  // namespace
}  // namespace tavora::shell
