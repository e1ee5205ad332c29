/*
 * Checks font matching and text measurement against numbers worked out in font units and turned
 * into twips, 20 to a point. Each test makes its own Fonts and asks it for widths, line metrics or
 * the file a FontSpec resolves to, so a file added in one test is not in the object another test
 * uses. The expected file names are those of the Liberation families, which must be installed, and
 * one test also needs a font file in the build tree.
 */
#include "platform/draw/fonts.h"

#include <gtest/gtest.h>

#include "platform/basic/error.h"
#include "platform/draw/font.h"

namespace tavora::draw {
namespace {

const std::filesystem::path barFontDir = std::filesystem::path(TAVORA_BINARY_DIR) / "bin/fonts";

struct WidthCase {
    FontSpec font;
    const char* text;
    double twips;  // sum of the file's advance widths
};

TEST(FontsTest, TextWidthIsTheSumOfTheFontFilesAdvances) {
    // A width is the advances in font units / 2048 * the size in twips. Hello in Arial adds up to
    // 1479 + 1139 + 455 + 455 + 1139 = 4667 units, and 4667 / 2048 * 200 = 455.76171875. Empty
    // text measures zero.
    const WidthCase cases[] = {
        {{"Arial", 10}, "Hello", 455.76171875},
        {{"Arial", 7.5}, "Total Fat", 591.8701171875},
        {{"Arial", 14, true}, "Calories", 1104.9609375},
        {{"Times New Roman", 12}, "Wq", 346.5234375},
        {{"Courier New", 10}, "abc", 360.05859375},
        {{"Arial Narrow", 7}, "Narrow", 369.82421875},
        {{"Arial", 10}, "", 0.0},
    };
    Fonts fonts;
    for (const auto& c : cases) {
        EXPECT_NEAR(fonts.textWidth(c.font, c.text), c.twips, 1e-6) << c.font.name << " " << c.text;
    }
}

TEST(FontsTest, LineHeightIsTheWindowsAscentPlusDescentAtEachSize) {
    // Ascent and descent together are 2288 units of 2048, so 10 points, or 200 twips, give 200 *
    // 2288 / 2048 = 223.4375. The result keeps its fraction at each size.
    const std::pair<double, double> sizes[] = {
        {7, 156.40625}, {8, 178.75}, {10, 223.4375}, {12, 268.125}, {20, 446.875}};
    Fonts fonts;
    for (const auto& [points, twips] : sizes) {
        const LineMetrics metrics = fonts.lineMetrics({"Arial", points});
        EXPECT_NEAR(metrics.height(), twips, 1e-6) << points;
        EXPECT_NEAR(metrics.ascent / metrics.height(), 1854.0 / 2288.0, 1e-9);
    }
    EXPECT_NEAR(fonts.lineMetrics({"Times New Roman", 12}).height(), 265.78125, 1e-6);
}

TEST(FontsTest, SizesAreKeptToAQuarterPoint) {
    // 7.3 * 4 = 29.2 goes to 29 quarters, 7.25, while 7.4 * 4 = 29.6 goes to 30, 7.5. Zero and
    // negative results are raised to one quarter, so a size is never zero.
    const std::pair<double, double> cases[] = {
        {7.3, 7.25}, {7.4, 7.5}, {8.25, 8.25}, {0.01, 0.25}, {-3, 0.25}};
    for (const auto& [asked, kept] : cases) {
        EXPECT_DOUBLE_EQ(roundPointSize(asked), kept) << asked;
    }
    Fonts fonts;
    EXPECT_DOUBLE_EQ(fonts.textWidth({"Arial", 10.1}, "Hello"),
                     fonts.textWidth({"Arial", 10}, "Hello"));
}

TEST(FontsTest, AverageCharacterWidthWeighsTheLowerCaseLetters) {
    Fonts fonts;
    // 904.463 font units of 2048 at 10 points.
    EXPECT_NEAR(fonts.averageCharWidth({"Arial", 10}), 88.3265, 1e-3);
}

struct NameCase {
    FontSpec font;
    const char* file;
    bool syntheticBold;
};

TEST(FontsTest, ScreenFontNamesMapOntoTheInstalledFamilies) {
    // The values after the size are bold and italic. Case and outer blanks in a name do not
    // matter, and Arial Black takes the bold file without bold being asked.
    const NameCase cases[] = {
        {{"Arial"}, "LiberationSans-Regular.ttf", false},
        {{"  arial "}, "LiberationSans-Regular.ttf", false},
        {{"Arial", 10, true, true}, "LiberationSans-BoldItalic.ttf", false},
        {{"Arial Narrow", 7, true}, "LiberationSansNarrow-Bold.ttf", false},
        {{"Arial Black", 9}, "LiberationSans-Bold.ttf", false},
        {{"Times New Roman", 12, false, true}, "LiberationSerif-Italic.ttf", false},
        {{"Courier New"}, "LiberationMono-Regular.ttf", false},
        {{"MS Sans Serif"}, "LiberationSans-Regular.ttf", false},
        {{"Small Fonts"}, "LiberationSans-Regular.ttf", false},
        {{"Wingdings", 10, true}, "LiberationSans-Bold.ttf", false},
    };
    Fonts fonts;
    for (const auto& c : cases) {
        const ResolvedFont resolved = fonts.resolve(c.font);
        EXPECT_EQ(resolved.file.filename(), c.file) << c.font.name;
        EXPECT_EQ(resolved.syntheticBold, c.syntheticBold) << c.font.name;
    }
    EXPECT_EQ(fonts.resolve({"Arial"}).family, "Liberation Sans");
}

TEST(FontsTest, AFontFileAddedForTheRunIsFoundByItsFamilyUntilRemoved) {
    Fonts fonts;
    const auto file = barFontDir / "ZLTQLN.TTF";
    // Asked before the file is added, so the later match can only come from adding it.
    EXPECT_EQ(fonts.resolve({"QuorlinNormal", 20}).file.filename(), "LiberationSans-Regular.ttf");
    EXPECT_EQ(fonts.addFontFile(file), "QuorlinNormal");
    EXPECT_EQ(fonts.resolve({"QuorlinNormal", 20}).file, file);
    EXPECT_EQ(fonts.addedFontFiles(), std::vector<std::filesystem::path>{file});

    // The one added file serves bold too, and the flag says that the weight has to be made up when
    // drawing.
    const ResolvedFont bold = fonts.resolve({"QuorlinNormal", 20, true});
    EXPECT_EQ(bold.file, file);
    EXPECT_TRUE(bold.syntheticBold);
    EXPECT_FALSE(fonts.resolve({"quorlinnormal", 20}).syntheticBold);

    EXPECT_TRUE(fonts.removeFontFile(file));
    EXPECT_FALSE(fonts.removeFontFile(file));
    EXPECT_TRUE(fonts.addedFontFiles().empty());
    // The name falls back again, so an earlier answer for it must not outlive the file.
    EXPECT_EQ(fonts.resolve({"QuorlinNormal", 20}).file.filename(), "LiberationSans-Regular.ttf");
}

TEST(FontsTest, AddingAMissingOrBrokenFontFileRaisesAnError) {
    Fonts fonts;
    const std::pair<std::filesystem::path, int> cases[] = {
        {barFontDir / "NOSUCH.TTF", basic::err::FileNotFound},
        {std::filesystem::path(TAVORA_SOURCE_DIR) / "data/bar_glyphs.csv", 5},
    };
    for (const auto& [file, number] : cases) {
        try {
            fonts.addFontFile(file);
            ADD_FAILURE() << file;
        } catch (const basic::Error& error) {
            EXPECT_EQ(error.number(), number) << file;
        }
    }
    // A failed add leaves no entry behind.
    EXPECT_TRUE(fonts.addedFontFiles().empty());
}

}  // namespace
}  // namespace tavora::draw
