/*
 * Checks the built bar fonts in two ways: straight through FreeType for the outlines in font
 * units, and through Fonts and Canvas for the family names and the printed sizes. The glyph table
 * in the source tree says which characters to look up, four bars to a row. The fixture reads that
 * table and opens the three font files anew for each test, so the tests share no state.
 */
#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/draw/canvas.h"
#include "platform/draw/fonts.h"

namespace tavora::draw {
namespace {

const std::filesystem::path fontDir = std::filesystem::path(TAVORA_BINARY_DIR) / "bin/fonts";

struct GlyphRow {
    std::string code;
    std::array<char, 4> characters;  // full, three quarters, half, quarter
    std::string family;
};

// Blank lines and lines starting with # are passed over before the header is looked for, so the
// header is the first line left. A table that cannot be opened gives no rows, not an error.
std::vector<GlyphRow> readGlyphTable() {
    std::ifstream file(std::filesystem::path(TAVORA_SOURCE_DIR) / "data/bar_glyphs.csv");
    std::vector<GlyphRow> rows;
    std::string line;
    bool header = true;
    while (std::getline(file, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // std::exchange returns the old flag and clears it, so a single line is held against the
        // header and the rest are rows.
        if (std::exchange(header, false)) {
            EXPECT_EQ(line, "code,full,three_quarter,half,quarter,family");
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) {
            fields.push_back(cell);
        }
        EXPECT_EQ(fields.size(), 6u) << line;
        // A row with another number of cells fails the test and is left out, because the indexing
        // below needs six. std::getline yields nothing after a final comma, so a row with an empty
        // family has five.
        if (fields.size() == 6) {
            rows.push_back({fields[0],
                            {fields[1].at(0), fields[2].at(0), fields[3].at(0), fields[4].at(0)},
                            fields[5]});
        }
    }
    return rows;
}

// A bar font read straight with FreeType, for the glyph outlines.
class FontFile {
  public:
    explicit FontFile(const std::filesystem::path& file) {
        FT_Init_FreeType(&library_);
        if (FT_New_Face(library_, file.c_str(), 0, &face_) != 0) {
            // Null marks a font that did not load; loaded() and the destructor both go by it.
            face_ = nullptr;
        }
    }
    ~FontFile() {
        if (face_ != nullptr) {
            // The face goes before its library: FT_Done_FreeType frees the faces still open, so
            // the other order would free this one twice.
            FT_Done_Face(face_);
        }
        FT_Done_FreeType(library_);
    }
    // The object owns both handles, and a copy would release them a second time.
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // Has to be true before family() or outline() is called, as both use the face.
    bool loaded() const { return face_ != nullptr; }
    std::string family() const { return face_->family_name; }

    struct Outline {
        bool present = false;
        long inkWidth = 0;
        long inkHeight = 0;
        long advance = 0;
        int contours = 0;
    };

    // Glyph index 0 means the font has no such character, which gives an outline with present
    // false. FT_LOAD_NO_SCALE keeps the measures in font units, so no size has to be set. The next
    // load overwrites the face's glyph slot, so the numbers are copied out.
    Outline outline(char character) const {
        const FT_UInt index = FT_Get_Char_Index(face_, static_cast<FT_ULong>(character));
        if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_NO_SCALE) != 0) {
            return {};
        }
        const FT_GlyphSlot slot = face_->glyph;
        return {true, slot->metrics.width, slot->metrics.height, slot->metrics.horiAdvance,
                slot->outline.n_contours};
    }

  private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

class BarFontsTest : public ::testing::Test {
  protected:
    BarFontsTest()
        : rows(readGlyphTable()),
          normal(fontDir / "ZLTQLN.TTF"),
          hollow(fontDir / "ZLTQLH.TTF"),
          wide(fontDir / "ZLTQLW.TTF") {}

    std::vector<GlyphRow> rows;
    FontFile normal;
    FontFile hollow;
    FontFile wide;
};

TEST_F(BarFontsTest, TheThreeFontsLoadUnderTheirFamilyNames) {
    Fonts fonts;
    EXPECT_EQ(fonts.addFontFile(fontDir / "ZLTQLN.TTF"), "QuorlinNormal");
    EXPECT_EQ(fonts.addFontFile(fontDir / "ZLTQLH.TTF"), "QuorlinHollow");
    EXPECT_EQ(fonts.addFontFile(fontDir / "ZLTQLW.TTF"), "QuorlinWide");
    // A spec with its third field set still resolves to the one file of the family.
    EXPECT_EQ(fonts.resolve({"QuorlinWide", 20, true}).file, fontDir / "ZLTQLW.TTF");
}

TEST_F(BarFontsTest, EveryRowHasFourBarsOfFallingWidthOnOneCell) {
    ASSERT_TRUE(normal.loaded() && wide.loaded());
    ASSERT_FALSE(rows.empty());
    for (const FontFile* font : {&normal, &wide}) {
        for (const auto& row : rows) {
            std::vector<FontFile::Outline> bars;
            for (char c : row.characters) {
                bars.push_back(font->outline(c));
                ASSERT_TRUE(bars.back().present) << font->family() << " " << c;
            }
            for (std::size_t i = 1; i < bars.size(); ++i) {
                EXPECT_LT(bars[i].inkWidth, bars[i - 1].inkWidth) << row.code << " bar " << i;
                EXPECT_EQ(bars[i].inkHeight, bars[0].inkHeight) << row.code;
                EXPECT_EQ(bars[i].advance, bars[0].advance) << row.code;
            }
            // Each partial is its fraction of the full bar.
            const double full = static_cast<double>(bars[0].inkWidth);
            // With a full bar of 400 units, the three-quarter bar may be 292 to 308 units wide.
            EXPECT_NEAR(bars[1].inkWidth / full, 0.75, 0.02) << row.code;
            EXPECT_NEAR(bars[2].inkWidth / full, 0.5, 0.02) << row.code;
            EXPECT_NEAR(bars[3].inkWidth / full, 0.25, 0.02) << row.code;
            // A gap after the bar holds the dot set after every fifth.
            EXPECT_GT(bars[0].advance - bars[0].inkWidth, 30) << row.code;
        }
    }
}

TEST_F(BarFontsTest, TheHollowFontHasTheSameCharactersAsOutlines) {
    ASSERT_TRUE(hollow.loaded());
    for (const auto& row : rows) {
        const auto solid = normal.outline(row.characters[0]);
        const auto empty = hollow.outline(row.characters[0]);
        ASSERT_TRUE(empty.present) << row.code;
        // A solid bar is one closed contour, a hollow one an outer and an inner contour. Equal
        // width and advance let the two fonts change places without moving the bars.
        EXPECT_EQ(solid.contours, 1) << row.code;
        EXPECT_EQ(empty.contours, 2) << row.code;
        EXPECT_EQ(empty.inkWidth, solid.inkWidth) << row.code;
        EXPECT_EQ(empty.advance, solid.advance) << row.code;
    }
}

TEST_F(BarFontsTest, WideFamilyAndWideFontAreWider) {
    std::map<std::string, long> cellOf;
    for (const auto& row : rows) {
        const auto bar = normal.outline(row.characters[0]);
        // emplace leaves an existing entry alone, so the first row of a family sets its cell and
        // each later row is compared with that.
        auto [entry, added] = cellOf.emplace(row.family, bar.advance);
        EXPECT_EQ(entry->second, bar.advance) << row.code << ": one cell per family";
        EXPECT_GT(wide.outline(row.characters[0]).advance, bar.advance) << row.code;
    }
    ASSERT_EQ(cellOf.size(), 2u);
    EXPECT_GT(cellOf.at("wide"), cellOf.at("narrow"));
}

// The printed bar layouts count on these sizes at 20 points on a letter page
// scaled to 8500 by 11000: a wide glyph 55 units, a narrow one 37, a blank
// 60, a line 360.
TEST_F(BarFontsTest, GlyphCellsFitThePrintedBarLayouts) {
    Fonts fonts;
    fonts.addFontFile(fontDir / "ZLTQLN.TTF");
    fonts.addFontFile(fontDir / "ZLTQLH.TTF");
    for (const char* family : {"QuorlinNormal", "QuorlinHollow"}) {
        Canvas page(12240, 15840, 2.4, fonts);
        page.setScale(0, 0, 8500, 11000);
        page.setFont({family, 20});
        // The page has 12240 / 8500 = 1.44 twips to the unit, so 55 units are 79.2 twips.
        EXPECT_NEAR(page.textWidth("F"), 55, 0.5) << family;
        EXPECT_NEAR(page.textWidth("c"), 37, 0.5) << family;
        EXPECT_NEAR(page.textWidth(" "), 60, 0.5) << family;
        EXPECT_NEAR(page.textHeight(), 360, 0.5) << family;
    }
}

}  // namespace
}  // namespace tavora::draw
