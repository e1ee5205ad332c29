// The progress entries viewer and its printout: the page drawn for an
// entry, stepping by day, scrolling, and the printed pages.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/draw/canvas.h"
#include "platform/draw/display_list.h"
#include "platform/ui/host.h"
#include "progress/entry_page.h"
#include "progress/frm_view_journal.h"
#include "progress/progress_records.h"
#include "progress_fixture.h"
#include "shell/shared_state.h"

namespace tavora::testsupport {
namespace {

using progress::frmViewJournal;

// Keeps the text runs of a display list in the order they were drawn and passes over the other
// kinds of item. The runs are copied, so the result stays usable after the page is redrawn.
std::vector<draw::TextRun> textsOf(const draw::DisplayList& page) {
    std::vector<draw::TextRun> texts;
    for (const auto& item : page) {
        if (const auto* text = std::get_if<draw::TextRun>(&item)) {
            texts.push_back(*text);
        }
    }
    return texts;
}

// Returns the first run that begins with the given text, or nullptr when none does. The pointer
// leads into the caller's vector, so it is good only until that vector is assigned anew or
// destroyed.
const draw::TextRun* find(const std::vector<draw::TextRun>& texts, const std::string& start) {
    const auto it = std::find_if(texts.begin(), texts.end(), [&](const draw::TextRun& run) {
        return run.text.starts_with(start);
    });
    return it == texts.end() ? nullptr : &*it;
}

class EntriesViewerTest : public ProgressTest {
  protected:
    // Saves both halves of an entry, observations and goals, under the same date. With the default
    // flags the goals read Yes, No, Yes, so both words turn up on the page.
    void addEntry(basic::Date on, std::array<std::string, 4> observations,
                  std::array<std::string, 3> goals = {"g1", "g2", "g3"},
                  std::array<bool, 3> achieved = {true, false, true}) {
        progress::ObservationsPage page{std::move(observations)};
        progress::saveObservations(on, page);
        progress::GoalsPage goalsPage{goals, "r", achieved};
        progress::saveGoals(on, goalsPage);
    }
    // Runs subInitJournal after showing the screen, so entries saved beforehand are the ones the
    // viewer starts from. An entry added later needs another subInitJournal call, as in
    // OneEntryAndNoEntries.
    static frmViewJournal& open() {
        auto& viewer = dynamic_cast<frmViewJournal&>(shell::screens().show("frmViewJournal"));
        viewer.subInitJournal();
        return viewer;
    }
    static std::vector<draw::TextRun> shown(frmViewJournal& viewer) {
        return textsOf(viewer.picJournal.canvas().displayList());
    }
};

// Puts each text in the first observations field and rebuilds its lines from the runs drawn
// between that field's heading and the next one. A carriage return and line feed starts a new
// line, blanks at the end of the text are dropped, and a wrapped line keeps the blank it was
// broken after. A run of 200 characters without a blank stays on one line, even past the limit.
TEST_F(EntriesViewerTest, FieldRuleKeepsLinesAndBreaksAfterBlanks) {
    // Drawn on a bare canvas 10000 wide: the limit is 8000.
    const std::string longWords = std::string(60, 'a') + " " + std::string(60, 'b') + " end";
    const std::string run(200, 'x');
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> lines;  // the runs of the field, line by line
    } cases[] = {
        {"two lines", "first\r\nsecond", {"first", "second"}},
        {"trailing blanks", "kept   ", {"kept"}},
        {"wraps after the blank past the limit",
         longWords,
         {std::string(60, 'a') + " " + std::string(60, 'b') + " ", "end"}},
        {"a run without blanks", run, {run}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        progress::ProgressEntry entry;
        entry.day = day(2002, 9, 30);
        entry.observations[0] = c.text;
        draw::Canvas page(10000, 20000, 1);
        progress::EntryPageStyle style;
        style.lineLimit = 8000;
        progress::drawEntryPage(page, {entry}, 0, style);
        const auto texts = textsOf(page.displayList());
        const auto* heading = find(texts, "Observations of things that went well:");
        const auto* next = find(texts, "Observations of things that didn't go well:");
        ASSERT_TRUE(heading && next) << c.name;
        std::vector<std::string> lines;
        double lastY = -1;
        for (const auto& text : texts) {
            // Both headings are left out by the strict comparison, so only runs lying between them
            // count as lines of the field.
            if (text.y <= heading->y || text.y >= next->y) {
                continue;
            }
            EXPECT_GE(text.x, 1600) << c.name;
            // Runs at the same height belong to one line and are joined. The start value of -1
            // makes the first run open a line, so back() has an element to add to.
            if (text.y != lastY) {
                lines.emplace_back();
                lastY = text.y;
            }
            lines.back() += text.text;
        }
        EXPECT_EQ(lines, c.lines) << c.name;
        // An empty field still leaves one line under its heading.
        const double line = heading->font.size > 0 ? next->y - heading->y : 0;
        // The next heading must stand at least 200 units lower, also in the empty case, where no
        // run lies between the two.
        EXPECT_GE(line, 2 * 100) << c.name;
    }
}

TEST_F(EntriesViewerTest, OpensOnTheLatestDayAndStepsByDay) {
    addEntry(day(2002, 9, 30), {"Sept", "", "", ""}, {"Old goal", "", ""});
    addEntry(day(2002, 10, 1), {"Oct", "", "", ""});
    auto& viewer = open();
    EXPECT_EQ(viewer.Text1.text(), "10/1/02");
    auto texts = shown(viewer);
    ASSERT_TRUE(find(texts, "Progress Entries for Ann Smith     10/1/02"));
    // Goals of the entry before, with this entry's Yes and No.
    const auto* goal1 = find(texts, "Goal #1:");
    ASSERT_TRUE(goal1);
    // The entry of 10/1 has "g1" as its own first goal, so "Old goal" can only come from 9/30.
    EXPECT_TRUE(find(texts, "Old goal"));
    EXPECT_TRUE(find(texts, "  Yes"));
    EXPECT_TRUE(find(texts, "  No"));

    // The viewer already stands on the newest day, so the button for later entries gives the
    // message and leaves the date as it was.
    host.expectMessage("There are no further entries to be displayed.");
    host.click(viewer.Command1[1]);
    EXPECT_EQ(viewer.Text1.text(), "10/1/02");

    host.click(viewer.Command1[0]);
    EXPECT_EQ(viewer.Text1.text(), "9/30/02");
    texts = shown(viewer);
    // A page reached by stepping is titled "Journal Entries", while the page shown on opening was
    // titled "Progress Entries". The form thus depends on how the entry was reached.
    EXPECT_TRUE(find(texts, "Journal Entries for Ann Smith     9/30/02"));
    EXPECT_TRUE(find(texts, "List several health improvements from the past period"));
    const auto* none = find(texts, "NO EARLIER RECORD");
    ASSERT_TRUE(none);
    // In the stepped form the notice is indented, small and not bold. OneEntryAndNoEntries finds
    // the same notice at x 0, size 12 and bold when the viewer opens on the entry.
    EXPECT_EQ(none->x, 1600);
    EXPECT_EQ(none->font.size, 8);
    EXPECT_FALSE(none->font.bold);

    // Scrolling keeps the stepped form and moves the page.
    const double titleY = find(texts, "Journal Entries")->y;
    viewer.vscJournal.userScrollTo(500);
    texts = shown(viewer);
    EXPECT_TRUE(find(texts, "Journal Entries for Ann Smith     9/30/02"));
    // The runs keep their place on the page, and scrolling shows only in the top of the canvas
    // scale, which becomes 500. titleY was copied as a number, so it outlives the texts it was
    // read from.
    EXPECT_EQ(find(texts, "Journal Entries")->y, titleY);
    EXPECT_EQ(viewer.picJournal.canvas().scaleTop(), 500);
    EXPECT_EQ(viewer.Text1.text(), "9/30/02");

    // 9/30 is the oldest entry, so stepping back from it gives the same message as stepping past
    // the newest.
    host.expectMessage("There are no further entries to be displayed.");
    host.click(viewer.Command1[0]);
}

TEST_F(EntriesViewerTest, OneEntryAndNoEntries) {
    // With nothing saved the page stays blank and the date box shows today.
    auto& viewer = open();
    EXPECT_TRUE(shown(viewer).empty());
    EXPECT_EQ(viewer.Text1.text(), basic::shortDate(basic::today()));
    host.click(viewer.Command1[0]);  // nothing, no message
    host.click(viewer.Command1[1]);
    EXPECT_EQ(host.messageTexts().size(), 0u);

    addEntry(day(2002, 9, 30), {"Only", "", "", ""});
    // The same viewer is initialised again, because the entry was saved after it had been opened.
    viewer.subInitJournal();
    const auto texts = shown(viewer);
    const auto* none = find(texts, "NO EARLIER RECORD");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->x, 0);
    EXPECT_EQ(none->font.size, 12);
    EXPECT_TRUE(none->font.bold);
    // A tip without a value stands alone; valued tips stand at x 6000.
    const auto* tip = find(texts, "Record all you eat and drink.");
    ASSERT_TRUE(tip);
    // The search matches only the first 29 characters, so the length check also covers the 31 that
    // follow in the same run.
    EXPECT_EQ(tip->text.size(), 60u);
}

TEST_F(EntriesViewerTest, PrintedEntryGoesOnOnAFramedPage) {
    std::string longText;
    // The numbered words come to 3090 characters: 10 of 6, 90 of 7 and 300 of 8, each with its
    // blank. Used in two of the four fields, they force the entry onto a second page.
    for (int i = 0; i < 400; ++i) {
        longText += "word" + std::to_string(i) + " ";
    }
    addEntry(day(2002, 9, 30), {"Earlier", "", "", ""});
    addEntry(day(2002, 10, 1), {longText, "", "", longText});
    open();
    host.chooseMenu(*mainWindow().menu("mnuProgressCheckerReport"));
    ASSERT_EQ(host.printedDocuments().size(), 1u);
    const auto& pages = host.printedDocuments()[0].pages;
    ASSERT_GE(pages.size(), 2u);
    for (const auto& page : pages) {
        const auto texts = textsOf(page);
        EXPECT_TRUE(find(texts, "Progress Checker")) << "every page has the frame";
        for (const auto& text : texts) {
            // No run may start below 11000 on any page, whether it belongs to the frame or to the
            // entry.
            EXPECT_LE(text.y, 11000);
            if (text.text.starts_with("word")) {
                // Words carried to a later page must also start at 1000 or lower down, the height
                // at which the title stands on the first page.
                EXPECT_GE(text.y, 1000);
                // This bounds where a run starts, at less than 8800, and not where it ends.
                EXPECT_LT(text.x + 0, 6800 + 2000);
            }
        }
    }
    const auto first = textsOf(pages[0]);
    const auto* title = find(first, "Progress Entries for Ann Smith     10/1/02");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->y, 1000);
    EXPECT_EQ(find(first, "Feedback & Observations")->y, 1500);
    EXPECT_EQ(find(first, "Symptom Status:")->font.size, 10);
}

// The print routine is run by its name without a viewer being opened. The document is killed
// rather than finished, so the list of printed documents stays empty while the count of killed
// ones is 1.
TEST_F(EntriesViewerTest, NothingPrintedWithoutAnEntry) {
    host.expectMessageStartingWith("There is no progress entry to print.");
    mainwindow::mainRoutines().run("frmViewJournal.subPrintJournal");
    EXPECT_TRUE(host.printedDocuments().empty());
    EXPECT_EQ(host.killedDocuments(), 1);
}

}  // namespace
}  // namespace tavora::testsupport
