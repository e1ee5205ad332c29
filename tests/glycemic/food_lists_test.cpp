// The food lists as built into the program folder's Textfiles/ from
// data/rows/glycemic, and the help topic of the glycemic screens.
#include <fstream>
#include <set>
#include <sstream>

#include "glycemic/gi_file_table.h"
#include "glycemic/gi_group_table.h"
#include "glycemic_fixture.h"
#include "platform/sys/help.h"
#include "platform/sys/rich_text.h"
#include "shell/schema/csv.h"

namespace tavora {
namespace {

using FoodListsTest = testsupport::GlycemicTest;

// Reads a whole file as raw bytes; binary mode keeps line ends untranslated, which the byte
// comparison of the two juice documents needs. A file that cannot be opened gives an empty string,
// which the check for the RTF header then turns into a failure.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Takes the rows from the source tree, whereas the list documents are read from the built program
// folder.
schema::CsvTable foodRows() {
    return schema::parseCsv(
        readText(std::filesystem::path(TAVORA_SOURCE_DIR) / "data/rows/glycemic/foods.csv"));
}

std::set<std::string> fileTableCodes() {
    std::set<std::string> codes;
    for (const auto& row : glycemic::giFileTable()) {
        codes.insert(std::string(row.code));
    }
    return codes;
}

// Each document must hold either foods or the notice that there are none, never both and never
// neither.
TEST_F(FoodListsTest, EveryDocumentOfTheFileTableIsBuiltAndHoldsFoodsOrTheNotice) {
    std::set<std::string> names;
    for (const auto& row : glycemic::giFileTable()) {
        // Three names per row, with repeats folded by the set. The 43 codes give two documents
        // each, 86, less one because "ZZ" uses sugarinfo.rtf for both lists, plus one because
        // fruit juices have both ujuices.rtf and ufruitjuices.rtf: 86 again.
        names.insert({std::string(row.acceptable), std::string(row.unacceptableOnOpening),
                      std::string(row.unacceptableOnSwitching)});
    }
    EXPECT_EQ(names.size(), 86u);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto path = glycemic::listDocumentPath(name);
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
        ASSERT_TRUE(readText(path).starts_with("{\\rtf1"));
        const auto document = sys::loadRichText(path);
        // An assertion, since the title is read from paragraph 0 next.
        ASSERT_GE(document.paragraphs.size(), 3u);
        EXPECT_TRUE(document.paragraphs[0].runs.front().style.bold) << "the title";
        const std::string text = document.plainText();
        const bool foods = text.find(" \u2014 GI ") != std::string::npos;
        const bool notice =
            text.find("No foods of this category are on the glycemically") != std::string::npos;
        // On two booleans, being unequal means exactly one is true.
        EXPECT_NE(foods, notice) << text;
    }
    // The viewer shows the first on opening and the second after switching, so equal bytes mean
    // the user sees the same unacceptable list either way.
    EXPECT_EQ(readText(glycemic::listDocumentPath("ujuices.rtf")),
              readText(glycemic::listDocumentPath("ufruitjuices.rtf")));
}

TEST_F(FoodListsTest, EveryCategoryButtonCodeIsInTheFileTable) {
    const auto codes = fileTableCodes();
    EXPECT_EQ(codes.size(), 43u);
    std::set<std::string> offered;
    for (const auto& form : glycemic::groupFormRows()) {
        for (const auto& button : form.buttons) {
            EXPECT_TRUE(codes.contains(std::string(button.code))) << button.code;
            offered.insert(std::string(button.code));
        }
    }
    // Equality works in both directions: a code in the table that no button offers fails here too.
    EXPECT_EQ(offered, codes);
}

TEST_F(FoodListsTest, EveryRowHasAKnownCodeAndTheBandOfItsValueOnItsList) {
    const auto table = foodRows();
    const auto codes = fileTableCodes();
    const auto code = table.column("code");
    const auto list = table.column("list");
    const auto gi = table.column("gi");
    const auto band = table.column("band");
    // Keeps the loop from passing on an empty or badly cut table.
    ASSERT_GT(table.rows.size(), 100u);
    for (const auto& row : table.rows) {
        SCOPED_TRACE(row[table.column("food")].value_or("?"));
        EXPECT_TRUE(codes.contains(row[code].value_or(""))) << row[code].value_or("");
        const std::string rowBand = row[band].value_or("");
        std::string expectedBand = "not applicable";
        // A blank value keeps "not applicable". Otherwise 55 is still low, 56 to 69 are medium and
        // 70 is high; text that is no number makes stoi throw.
        if (row[gi]) {
            const int value = std::stoi(*row[gi]);
            expectedBand = value <= 55 ? "low" : value <= 69 ? "medium" : "high";
        }
        EXPECT_EQ(rowBand, expectedBand);
        // Medium and high foods both go to the unacceptable list, and foods without a value to the
        // acceptable one.
        const bool acceptableBand = rowBand == "low" || rowBand == "not applicable";
        EXPECT_EQ(row[list].value_or(""), acceptableBand ? "acceptable" : "unacceptable");
    }
}

TEST_F(FoodListsTest, HelpFileHasTheGlycemicTopic) {
    // Topic 33 is the same context number the More Info buttons are expected to ask for in the
    // navigation tests.
    const auto help = sys::HelpFile::load(builtProgramFolder() / "help" / "Larkwell.hlp");
    const auto* topic = help.topic(33);
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->title, "About Glycemic Ratings");
}

}  // namespace
}  // namespace tavora
