// The journal window: the placeholder, saves, changed text, profile
// switches and printing.
#include <optional>
#include <string>
#include <utility>

#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/db/fault_injection.h"
#include "platform/draw/display_list.h"
#include "platform/ui/menu.h"
#include "progress/frm_diary.h"
#include "progress/frm_journal.h"
#include "progress_fixture.h"
#include "shell/profile_switch.h"

namespace tavora::testsupport {
namespace {

using progress::frmDiary;

// Drives the journal window through a scripted host and compares what it shows with the rows of
// the Journal table. A test opens the window, changes it as a user would with clicks, keys and
// date choices, and then reads the table with its own SQL, so a check does not rest on the
// window's view of itself. Questions the window will ask are scripted before the step that raises
// them. The shell's globals name the signed-in profile, and the profile tests change them and then
// have the open windows follow.
class JournalTest : public ProgressTest {
  protected:
    void TearDown() override {
        // The main window asks about the journal when it closes.
        if (ui::forms().isLoaded("frmDiary")) {
            // Scripted before the base TearDown, whose reset closes the main window. A test that
            // has already closed the journal gets no question, hence the check that the form is
            // still loaded.
            host.expectMessage("Would you like to save your journal/notes entries before exiting?",
                               ui::Answer::No);
        }
        ProgressTest::TearDown();
    }
    // The cast is to a reference, so a screen of another type throws std::bad_cast here instead of
    // handing the test a null pointer.
    static frmDiary& open() { return dynamic_cast<frmDiary&>(shell::screens().show("frmDiary")); }
    int rows() const {
        // Counts the entries of all profiles and days, so 1 after two saves shows that the second
        // one reused the row.
        return static_cast<int>(profiles().scalar("SELECT COUNT(*) FROM Journal").toInteger());
    }
    // A day without a row reads as an empty string, the same as an entry with empty text. Use
    // rows() where the difference matters.
    std::string stored(std::int32_t user, basic::Date on) const {
        return profiles()
            .scalar("SELECT Journal FROM Journal WHERE UserID = ? AND \"Date\" = ?",
                    {static_cast<int>(user), on})
            .toTextOrEmpty();
    }
    // Goes through the user's path of the date box, which is what makes the window ask about
    // changed text and load the new day.
    void pickDay(frmDiary& diary, basic::Date on) { diary.dtRecordDate.userSetValue({on, {}}); }
    // Replaces the text as the user would after a click in the box.
    void write(frmDiary& diary, const std::string& text) {
        host.click(diary.txtJournal);
        diary.txtJournal.setText(text);
    }
    // Joins the text runs of a page in drawing order with nothing between them, so line breaks are
    // lost: "First line\r\nSecond line" comes back as "First lineSecond line".
    static std::string printedText(const draw::DisplayList& page) {
        std::string text;
        for (const auto& item : page) {
            if (const auto* run = std::get_if<draw::TextRun>(&item)) {
                text += run->text;
            }
        }
        return text;
    }
};

TEST_F(JournalTest, PlaceholderIsSelectedByAClickAndNeverStored) {
    auto& diary = open();
    EXPECT_EQ(diary.txtJournal.text(), progress::kNoJournal);
    EXPECT_TRUE(mainWindow().menu("mnuPrintDiary")->enabled());
    // The first element spells out its pair type because the list takes its type from it. The
    // other two convert to it, which turns their addresses into ui::Control*.
    for (auto [control, topic] : {std::pair<ui::Control*, int>{&diary.dtRecordDate, 5029},
                                  {&diary.cmdSave, 5027},
                                  {&diary.txtJournal, 5028}}) {
        host.keyDown(*control, ui::key::F1);
        EXPECT_EQ(host.helpRequests().back().contextId, topic);
    }
    // The click selects the whole placeholder, so typing would replace it. Saving with it still in
    // the box must add no row.
    host.click(diary.txtJournal);
    EXPECT_EQ(diary.txtJournal.selText(), progress::kNoJournal);
    host.click(diary.cmdSave);
    EXPECT_EQ(rows(), 0);

    // The line break and the apostrophe check that the text reaches the table as data and does not
    // upset the SQL.
    write(diary, "Felt strong today.\r\nIt's a good week.");
    diary.txtJournal.setSelLength(0);
    host.click(diary.cmdSave);
    // A second save of the same day has to replace the first text, so the count below stays at 1.
    write(diary, "Changed it's text");
    host.click(diary.cmdSave);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(stored(userId, basic::today()), "Changed it's text");
    // Once the day has an entry a click only places the caret.
    diary.txtJournal.setSelStart(0);
    host.click(diary.txtJournal);
    EXPECT_EQ(diary.txtJournal.selLength(), 0);

    host.click(diary.cmdSaveExit);
    EXPECT_FALSE(ui::forms().isLoaded("frmDiary"));
    EXPECT_TRUE(ui::forms().isLoaded("frmProgressTrackerNavigator"));
    EXPECT_FALSE(mainWindow().menu("mnuPrintDiary")->enabled());
}

TEST_F(JournalTest, ChangedTextIsNotDroppedWithoutAQuestion) {
    auto& diary = open();
    const auto yesterday = basic::today().addDays(-1);
    // Cancel keeps both the day and the draft, No moves on and stores nothing, Yes stores the
    // draft and moves on. Yes has to come last: it leaves "Draft" stored for today, and a case
    // after it that expects nothing saved would fail.
    const struct {
        ui::Answer answer;
        bool savedBefore;
        bool dayChanged;
    } cases[] = {
        {ui::Answer::Cancel, false, false},
        {ui::Answer::No, false, true},
        {ui::Answer::Yes, true, true},
    };
    for (const auto& step : cases) {
        // No question is scripted for this pick. After Cancel the window is already on today with
        // the draft in it, and after No it comes back from yesterday with nothing changed.
        pickDay(diary, basic::today());
        write(diary, "Draft");
        host.expectMessage("Would you like to save the changes to the journal entry of " +
                               basic::shortDate(basic::today()) + "?",
                           step.answer);
        pickDay(diary, yesterday);
        // Comparing the outcome with a flag checks both directions: a draft stored after No fails
        // just as one missing after Yes does.
        EXPECT_EQ(stored(userId, basic::today()) == "Draft", step.savedBefore);
        EXPECT_EQ(diary.dtRecordDate.date() == yesterday, step.dayChanged);
        EXPECT_EQ(diary.txtJournal.text() == "Draft", !step.dayChanged);
    }
    // Unchanged text goes without a question.
    pickDay(diary, basic::today());
    pickDay(diary, yesterday);
    // The placeholder also shows that Yes stored the draft under the day being left and not under
    // the day picked.
    EXPECT_EQ(diary.txtJournal.text(), progress::kNoJournal);
}

TEST_F(JournalTest, ChangedTextIsNotDroppedByAProfileSwitch) {
    // The values follow the column order of the table: user, day, text. Bob's entry gives the
    // window something recognisable to load after the switch.
    profiles().execute("INSERT INTO Journal VALUES (?, ?, ?)",
                       {static_cast<int>(otherId), basic::today(), "Bob's day"});
    // A copy, because each case overwrites the global name and has to put it back.
    const std::string ann = shell::gUserName;
    const struct {
        ui::Answer answer;
        const char* annStored;  // Ann's entry of today afterwards
        const char* shown;
        bool staysOnAnn;
    } cases[] = {
        {ui::Answer::Cancel, "", "Ann's unsaved notes", true},
        {ui::Answer::No, "", "Bob's day", false},
        {ui::Answer::Yes, "Ann's unsaved notes", "Bob's day", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // Each case starts with no entry for Ann. After Cancel, for example, her row holds "Saved
        // later", which would break the empty text that the No case expects.
        profiles().execute("DELETE FROM Journal WHERE UserID = ?", {static_cast<int>(userId)});
        auto& diary = open();
        EXPECT_EQ(diary.caption(), " Journal/Notes - " + ann);
        write(diary, "Ann's unsaved notes");
        host.expectMessage("Would you like to save the changes to the journal entry of " +
                               basic::shortDate(basic::today()) + "?",
                           c.answer);
        // The id and the name change together before the open windows are told, as the caption
        // shows the name and the entry is found by the id.
        shell::gUserID = static_cast<std::int16_t>(otherId);
        shell::gUserName = "Bob Jones";
        shell::bringOpenToolToProfile();
        // Verified inside the loop, so a question that was never asked is reported under the
        // answer of its own case.
        host.verify();
        EXPECT_EQ(stored(userId, basic::today()), c.annStored);
        EXPECT_EQ(diary.txtJournal.text(), c.shown);
        EXPECT_EQ(diary.caption(), " Journal/Notes - " + (c.staysOnAnn ? ann : "Bob Jones"));
        // A later save goes to the profile the window shows.
        write(diary, "Saved later");
        host.click(diary.cmdSave);
        // The two checks together show that the save went to one profile only: to Ann after
        // Cancel, to Bob after No or Yes.
        EXPECT_EQ(stored(userId, basic::today()) == "Saved later", c.staysOnAnn);
        EXPECT_EQ(stored(otherId, basic::today()) == "Saved later", !c.staysOnAnn);
        // Puts back Bob's text, which "Saved later" has replaced in the No and Yes cases. The
        // doubled apostrophe is SQL's way to write one inside a literal.
        profiles().execute("UPDATE Journal SET Journal = 'Bob''s day' WHERE UserID = ?",
                           {static_cast<int>(otherId)});
        // Closes the window before the globals return to Ann, so that the next case opens a new
        // one for her. The text was just saved, so no question is scripted.
        diary.unload();
        shell::gUserID = static_cast<std::int16_t>(userId);
        shell::gUserName = ann;
    }
}

TEST_F(JournalTest, AFailedSaveIsToldAndKeepsTheWindowAndItsText) {
    auto& diary = open();
    write(diary, "Worth keeping");
    host.expectMessageStartingWith("The entry was not saved: error 3051");
    {
        // The fault lasts only for this block, so the same button on the same window can succeed
        // further down.
        db::ScopedWriteFault fault(1);
        host.click(diary.cmdSaveExit);
    }
    // The checks below read the form, so the test stops here if the failed save has closed it.
    ASSERT_TRUE(ui::forms().isLoaded("frmDiary"));
    EXPECT_EQ(diary.txtJournal.text(), "Worth keeping");
    // The failure must leave no trace in the window's state or in the table; otherwise the second
    // try could not store the entry as a first save.
    EXPECT_FALSE(diary.updateMode());
    EXPECT_EQ(rows(), 0);
    host.click(diary.cmdSaveExit);
    EXPECT_EQ(stored(userId, basic::today()), "Worth keeping");
}

TEST_F(JournalTest, ProfileSwitchReloadsTheJournalBesideAnotherTool) {
    profiles().execute("INSERT INTO Journal VALUES (?, ?, ?)",
                       {static_cast<int>(otherId), basic::today(), "Bob's day"});
    auto& diary = open();
    shell::screens().show("frmExercise2");  // opened before, brought over first
    progress::frmJournal* checker = nullptr;
    // The flag picks the checker's page and so is set before the screen is shown.
    shell::gJournalPaneObservations = true;
    checker = &dynamic_cast<progress::frmJournal&>(shell::screens().show("frmJournal"));
    ASSERT_NE(checker, nullptr);
    // Moves the journal off today, so that its return to today below can only come from the
    // switch.
    pickDay(diary, basic::today().addDays(-5));

    shell::gUserID = static_cast<std::int16_t>(otherId);
    shell::bringOpenToolToProfile();

    EXPECT_EQ(diary.dtRecordDate.date(), basic::today());
    EXPECT_EQ(diary.txtJournal.text(), "Bob's day");
    // The switch closes the progress checker, while the journal and the exercise screen stay open.
    EXPECT_FALSE(ui::forms().isLoaded("frmJournal"));
    EXPECT_TRUE(ui::forms().isLoaded("frmExercise2"));
}

TEST_F(JournalTest, PrintingOffersTheSelectionAndPrintsWhatTheUserChose) {
    const struct {
        const char* name;
        bool selected;  // "First line" selected before printing
        // Three states in one field: an empty outer optional leaves the dialog's own choices
        // standing, an outer one holding an empty inner one cancels, and a full one gives the
        // user's choice.
        std::optional<std::optional<ui::PrintChoice>> answer;  // none: the dialog as opened
        const char* printed;                                   // nullptr: nothing
    } cases[] = {
        {"cancelled", true, std::optional<ui::PrintChoice>{}, nullptr},
        {"nothing selected", false, std::nullopt, "First lineSecond line"},
        {"selection kept", true, std::nullopt, "First line"},
        {"all chosen", true, ui::PrintChoice{}, "First lineSecond line"},
    };
    auto& diary = open();
    write(diary, "First line\r\nSecond line");
    host.click(diary.cmdSave);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // "First line" is 10 characters long. A length of 0 clears the selection left by the case
        // before.
        diary.txtJournal.userSelectText(0, c.selected ? 10 : 0);
        if (c.answer)
            host.answerPrintDialog(*c.answer);
        const auto printedBefore = host.printedDocuments().size();
        // The routine is looked up by this exact text, so it has to match the name it was
        // registered under.
        mainwindow::mainRoutines().run("frmDiary.subPrintDairy");
        ASSERT_FALSE(host.printDialogsShown().empty());
        // The dialog offers the selection whenever there is one, even if the user then cancels or
        // prints everything.
        EXPECT_EQ(host.printDialogsShown().back().selection, c.selected);
        if (c.printed == nullptr) {
            EXPECT_EQ(host.printedDocuments().size(), printedBefore);
            // Nothing was printed, so the last document, if there is one, belongs to an earlier
            // case and must not be read.
            continue;
        }
        ASSERT_EQ(host.printedDocuments().size(), printedBefore + 1);
        EXPECT_EQ(printedText(host.printedDocuments().back().pages.at(0)), c.printed);
    }
}

}  // namespace
}  // namespace tavora::testsupport
