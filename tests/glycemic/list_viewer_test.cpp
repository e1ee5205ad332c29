// The list viewer: which document it shows on opening and after each list
// switch, the switch's caption and gGIListMode, and documents that are not
// there.
#include <fstream>
#include <vector>

#include "glycemic/gi_file_table.h"
#include "glycemic_fixture.h"

namespace tavora {
namespace {

using glycemic::frmGIFoods;
using glycemic::gGIListMode;
using glycemic::kAcceptableList;
using glycemic::kUnacceptableList;

using ListViewerTest = testsupport::GlycemicTest;

// What the viewer shows: the document, the switch's caption and the list.
struct Showing {
    // The file name without its folder, empty when no document is shown.
    std::string file;
    std::string caption;
    // A copy of gGIListMode at the moment of the snapshot, since the global moves on with the next
    // switch.
    std::int16_t mode;
    // Lets EXPECT_EQ compare whole vectors of showings, element by element and in order.
    bool operator==(const Showing&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints readable showings on a
// failure, such as afruit.rtf / "Unacceptable Foods" / and the mode as a number.
std::ostream& operator<<(std::ostream& out, const Showing& s) {
    return out << s.file << " / \"" << s.caption << "\" / " << s.mode;
}

// Reads the global mode along with the viewer, so it must be called right after the opening or
// switch it is to record.
Showing showingOf(const frmGIFoods& viewer) {
    return {std::filesystem::path(viewer.rtbGIFood.fileName()).filename().string(),
            viewer.cmdOppositeGIFoods.caption(), gGIListMode};
}

// One button and the three showings expected of it, compared as a sequence.
struct SwitchCase {
    const char* form;
    const char* button;
    std::vector<Showing> showings;  // on opening, after one switch, after two
};

// The first and third showings are on the same list but need not be equal. From the acceptable
// form the caption changes from "Unacceptable List" to "Unacceptable Foods"; for unacceptable
// fruit juices the document changes from ujuices.rtf to ufruitjuices.rtf.
TEST_F(ListViewerTest, OpeningAndTwoSwitchesFromEachList) {
    const SwitchCase cases[] = {
        {"frmAcceptableA_F",
         "cmdFruitJuices",
         {{"afruitjuices.rtf", "Unacceptable List", kAcceptableList},
          {"ufruitjuices.rtf", "Acceptable Foods", kUnacceptableList},
          {"afruitjuices.rtf", "Unacceptable Foods", kAcceptableList}}},
        {"frmUnacceptableA_F",
         "cmdFruitJuices",
         {{"ujuices.rtf", "Acceptable Foods", kUnacceptableList},
          {"afruitjuices.rtf", "Unacceptable Foods", kAcceptableList},
          {"ufruitjuices.rtf", "Acceptable Foods", kUnacceptableList}}},
        {"frmUnacceptableA_F",
         "cmdFrozenPotato",
         {{"ufrozenpotato.rtf", "Acceptable Foods", kUnacceptableList},
          {"afrozenpotato.rtf", "Unacceptable Foods", kAcceptableList},
          {"ufrozenpotato.rtf", "Acceptable Foods", kUnacceptableList}}},
        {"frmAcceptableN_T",
         "cmdSugarInfo",
         {{"sugarinfo.rtf", "Unacceptable List", kAcceptableList},
          {"sugarinfo.rtf", "Acceptable Foods", kUnacceptableList},
          {"sugarinfo.rtf", "Unacceptable Foods", kAcceptableList}}},
        {"frmUnacceptableN_T",
         "cmdSugarInfo",
         {{"sugarinfo.rtf", "Acceptable Foods", kUnacceptableList},
          {"sugarinfo.rtf", "Unacceptable Foods", kAcceptableList},
          {"sugarinfo.rtf", "Acceptable Foods", kUnacceptableList}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + "." + c.button);
        auto& form = shownScreen(c.form);
        std::vector<Showing> seen;
        host.expectModal("frmGIFoods", [&](ui::Form& shown) {
            auto& viewer = static_cast<frmGIFoods&>(shown);
            seen.push_back(showingOf(viewer));
            // Two switches lead back to the list the viewer opened on.
            for (int i = 0; i < 2; ++i) {
                host.click(viewer.cmdOppositeGIFoods);
                seen.push_back(showingOf(viewer));
            }
            EXPECT_FALSE(viewer.rtbGIFood.text().empty());
            // Closes by the window itself and not by Command1, so this way out is covered as well.
            host.closeWindow(viewer);
            EXPECT_EQ(gGIListMode, c.showings.back().mode) << "left as the last switch made it";
        });
        host.click(button(form, c.button));
        // Compared after the click has returned. A viewer that never opened leaves the vector
        // empty, which fails.
        EXPECT_EQ(seen, c.showings);
        // frmUnacceptableA_F comes up in two cases in a row, and unloading gives the second one a
        // newly loaded form.
        form.unload();
    }
}

// One switch leaves the global on the unacceptable list while the form beneath belongs to the
// acceptable one. Closing the viewer must make that form active, which sets the mode back.
TEST_F(ListViewerTest, ClosingAfterASwitchMakesTheGroupFormActiveAndItsModeComesBack) {
    auto& form = shownScreen("frmAcceptableA_F");
    host.expectModal("frmGIFoods", [&](ui::Form& shown) {
        auto& viewer = static_cast<frmGIFoods&>(shown);
        host.click(viewer.cmdOppositeGIFoods);
        EXPECT_EQ(gGIListMode, kUnacceptableList);
        // Whatever runs next, even before the viewer's modal showing has
        // returned, finds the group form active with its own list.
        host.click(viewer.Command1);
        EXPECT_EQ(ui::forms().active(), &form);
        EXPECT_EQ(gGIListMode, kAcceptableList);
    });
    host.click(button(form, "cmdFruit"));
    EXPECT_EQ(ui::forms().active(), &form);
    EXPECT_EQ(gGIListMode, kAcceptableList);
    EXPECT_EQ(glycemic::gGICategory, "FR") << "the code stays after the viewer closed";

    std::string opened;
    host.expectModal("frmGIFoods", [&](ui::Form& shown) {
        auto& viewer = static_cast<frmGIFoods&>(shown);
        opened = shownFile(viewer);
        host.click(viewer.Command1);
    });
    // The second opening shows the effect: had the mode stayed unacceptable, this click would open
    // ubeans.rtf.
    host.click(button(form, "cmdBeans"));
    EXPECT_EQ(opened, "abeans.rtf") << "a fresh viewer on the form's own list";
}

// An unknown code leaves the box alone on opening and on switching, while the caption and the mode
// still follow the list.
TEST_F(ListViewerTest, CodeOutsideTheTableShowsNothingAndKeepsTheDocumentOnASwitch) {
    // Codes compare exactly: a lower-case or empty code is not in the table.
    for (const char* code : {"XX", "fr", ""}) {
        SCOPED_TRACE(code);
        for (auto mode : {kAcceptableList, kUnacceptableList}) {
            // Both globals are set before the viewer is fetched, because it takes its document and
            // caption from them as it loads.
            glycemic::gGICategory = code;
            gGIListMode = mode;
            auto& viewer = ui::forms().get<frmGIFoods>();
            EXPECT_TRUE(viewer.rtbGIFood.text().empty());
            EXPECT_EQ(viewer.cmdOppositeGIFoods.caption(),
                      mode == kAcceptableList ? "Unacceptable List" : "Acceptable Foods");
            // Loaded by hand so that keeping a document can be told from clearing it; the box is
            // empty up to here.
            viewer.rtbGIFood.loadFile(glycemic::listDocumentPath("afruit.rtf").string());
            host.click(viewer.cmdOppositeGIFoods);
            EXPECT_EQ(shownFile(viewer), "afruit.rtf");
            EXPECT_EQ(gGIListMode, mode == kAcceptableList ? kUnacceptableList : kAcceptableList);
            // The next round needs a viewer that loads anew and reads the changed globals.
            viewer.unload();
        }
    }
    EXPECT_TRUE(host.messages().empty());
}

// A program folder whose Textfiles/ has the acceptable fruit list only, and
// a folder where the unacceptable canned-fruit list should be.
class MissingDocumentTest : public ListViewerTest {
  protected:
    void SetUp() override {
        // Must come first: the base sets gProgramFolder to the built folder, and the next line
        // replaces it. The other way round, the tests would find the full set of documents.
        ListViewerTest::SetUp();
        shell::gProgramFolder = folders.programFolder;
        std::filesystem::copy_file(builtProgramFolder() / "Textfiles" / "afruit.rtf",
                                   folders.programFolder / "Textfiles" / "afruit.rtf");
        // A folder under the document's name makes the path exist without being a readable file, a
        // different failure from a name that is absent.
        std::filesystem::create_directory(folders.programFolder / "Textfiles" / "ufruitcanned.rtf");
    }

    static std::string missingText(const char* file) {
        return "The food list \"" + glycemic::listDocumentPath(file).string() +
               "\" is missing or cannot be read, so it cannot be shown.";
    }

    // As a member it is constructed before SetUp runs, which already needs its programFolder.
    testsupport::StartupFolders folders;
};

TEST_F(MissingDocumentTest, OpeningOnAMissingDocumentSaysSoAndShowsNothing) {
    struct Case {
        const char* code;
        std::int16_t mode;
        const char* file;
        const char* caption;
    };
    // The three cases are an absent document, a folder in its place, and an absent document on the
    // acceptable list, which has the other opening caption.
    for (const auto& c : {Case{"FR", kUnacceptableList, "ufruit.rtf", "Acceptable Foods"},
                          Case{"FC", kUnacceptableList, "ufruitcanned.rtf", "Acceptable Foods"},
                          Case{"BN", kAcceptableList, "abeans.rtf", "Unacceptable List"}}) {
        SCOPED_TRACE(c.file);
        glycemic::gGICategory = c.code;
        gGIListMode = c.mode;
        // Announced before the viewer is fetched, because loading it is what raises the message.
        host.expectMessage(missingText(c.file));
        auto& viewer = ui::forms().get<frmGIFoods>();
        EXPECT_TRUE(viewer.rtbGIFood.text().empty());
        EXPECT_EQ(viewer.cmdOppositeGIFoods.caption(), c.caption);
        viewer.unload();
    }
}

TEST_F(MissingDocumentTest, SwitchingToAMissingDocumentKeepsTheOneShown) {
    glycemic::gGICategory = "FR";
    gGIListMode = kAcceptableList;
    auto& viewer = ui::forms().get<frmGIFoods>();
    const std::string fruit = viewer.rtbGIFood.text();
    // Makes sure there is real text to keep; otherwise the comparison after the switch could pass
    // with two empty strings.
    EXPECT_NE(fruit.find("Apple"), std::string::npos);

    host.expectMessage(missingText("ufruit.rtf"));
    host.click(viewer.cmdOppositeGIFoods);
    // The text stays, yet the caption and mode move on to the list that was asked for. The next
    // switch therefore goes back to the acceptable list, finds afruit.rtf and needs no message.
    EXPECT_EQ(viewer.rtbGIFood.text(), fruit);
    EXPECT_EQ(viewer.cmdOppositeGIFoods.caption(), "Acceptable Foods");
    EXPECT_EQ(gGIListMode, kUnacceptableList);

    host.click(viewer.cmdOppositeGIFoods);
    EXPECT_EQ(shownFile(viewer), "afruit.rtf");
    EXPECT_EQ(viewer.cmdOppositeGIFoods.caption(), "Unacceptable Foods");
}

}  // namespace
}  // namespace tavora
