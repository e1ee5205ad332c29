// A change of the current profile with the medical screen open for Ann, in
// the whole program on the Qt front end: by the chooser's Load, the
// new-profile wizard's Finish and the profile editor's save of a sample
// profile.  What waits in the medical grid is settled in Ann's file first;
// a refused value stops the change; after it the screen shows the new
// profile's file, and a reading added goes there.
#include <QTreeWidget>
#include <map>

#include "medical_keys_fixture.h"
#include "profileeditor/frm_edit_profile.h"
#include "profileeditor/stored_case.h"
#include "profiles/frm_new_profile.h"
#include "profiles/profile_dialogs.h"
#include "trackers/frm_exercise2.h"
#include "wizard_keys.h"

namespace tavora {
namespace {

using medicalkeys::kValueMessage;
using medicalkeys::MedicalKeysFixture;

constexpr const char* kStatistic = "Blood Glucose";

// The way the person makes another profile current.
enum class Path {
    ChooserLoad,   // File > Load/Open: Dana
    WizardFinish,  // File > New Personal Profile…, every page, Finish
    SampleSave,    // the wizard's sample review: Save & Exit in the editor of a sample
};

// What the medical grid holds meanwhile.
enum class Held {
    Nothing,
    Taken,    // `125` in a new reading's editor
    Refused,  // `12,5` in a new reading's editor
    NoValue,  // a new reading with its time and no value
};

struct ChangeCase {
    const char* name;
    Path path;
    Held held;
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.name;
}

// Each modal window named is worked by its steps once it is shown (its
// modal loop runs them).
class ModalSteps : public ui::Observer {
  public:
    explicit ModalSteps(std::map<std::string, std::function<void(ui::Form&)>> steps)
        : steps_(std::move(steps)) {
        ui::addObserver(*this);
    }
    ~ModalSteps() override { ui::removeObserver(*this); }
    ModalSteps(const ModalSteps&) = delete;
    ModalSteps& operator=(const ModalSteps&) = delete;

    void formShown(ui::Form& form, bool modal) override {
        auto found = steps_.find(form.name());
        if (modal && found != steps_.end()) {
            QMetaObject::invokeMethod(
                qApp, [step = found->second, &form] { step(form); }, Qt::QueuedConnection);
        }
    }

  private:
    std::map<std::string, std::function<void(ui::Form&)>> steps_;
};

class ProfileChangeFixture : public MedicalKeysFixture {
  protected:
    void SetUp() override {
        MedicalKeysFixture::SetUp();
        // The modal chooser and editor are worked by the test itself.
        ui::removeObserver(windows);
        sample = profileeditor::testing::storeProfile(
            shell::gProfilesDb, {.first = "Sam", .last = "Able", .gender = "M"});
        shell::gProfilesDb.execute("UPDATE Users SET Sample = -1 WHERE UserID = ?",
                                   {static_cast<int>(sample)});
        // The wizard makes a new profile's medical file from the template.
        for (const auto& file : {medicalFile(sample), std::string("MedCheckTemplate.db")}) {
            schema::createDatabaseFile(data.dataFolder / file,
                                       schema::DatabaseKind::MedCheckTemplate)
                .close();
        }
        for (const auto id : {dana, sample}) {
            db::Database::open(data.dataFolder / medicalFile(id))
                .execute(
                    "INSERT INTO \"Blood Glucose\" (\"Date\", \"Time\", Value) VALUES "
                    "('2026-03-10', '07:00:00', 101)");
        }
    }

    // Every profile and profile row, to see that nothing was saved.
    static std::string profiles() {
        std::string rows;
        shell::gProfilesDb.forEachRow(
            "SELECT UserID || ' ' || FirstName || ' ' || Sample || ' ' || (SELECT count(*) FROM "
            "UserProfile p WHERE p.UserID = u.UserID) FROM Users u ORDER BY UserID",
            {}, [&](const db::RowView& row) { rows += row.text(0) + "; "; });
        return rows;
    }

    QWidget* window(ui::Form& form) { return frontEnd.renderer().formWindow(form); }
    QWidget* mainWindow() { return window(*ui::forms().mdiMain()); }

    // A box is noted and a question answered by `button` (a box without it
    // by OK), until the answer changes.
    void answerQuestionsWith(const char* button) {
        answer = button;
        frontEnd.host().setDialogObserver([this](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                boxes.push_back(box->text().toStdString());
            }
            if (!qt::testing::clickButton(dialog, answer)) {
                qt::testing::clickButton(dialog, "OK");
            }
        });
    }

    // The modal window has the keys in one of its controls.
    static void waitForKeys(ui::Form& form) {
        ASSERT_TRUE(QTest::qWaitFor([&form] { return form.activeControl() != nullptr; }, 60000))
            << form.name() << " never took the keys";
    }

    // An item of the editor's page list clicked once its window is up;
    // Save & Exit and Cancel close the editor.
    void clickEditorItem(ui::Form& form, int index) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(window(form), 60000));
        auto* tree = widgetOf<QTreeWidget>(
            dynamic_cast<profileeditor::frmEditProfile&>(form).lstEditProfileNavigator);
        ASSERT_NE(tree, nullptr);
        const QRect item = tree->visualItemRect(tree->topLevelItem(index - 1));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, item.center());
        QApplication::processEvents();
        if (form.isLoaded()) {
            ADD_FAILURE() << "the editor stayed open";
            form.unload();
        }
    }

    // File > View/Edit Personal Profile…: Return on the first profile listed
    // (by last name), then `index` clicked in its editor.
    void editFirstListed(std::int32_t expected, int index) {
        ModalSteps steps({
            {"frmEPSelect",
             [](ui::Form& form) {
                 waitForKeys(form);
                 qt::testing::typeKeys("{Return}");
             }},
            {"frmEditProfile",
             [this, expected, index](ui::Form& form) {
                 EXPECT_EQ(shell::gEditProfileID, expected);
                 clickEditorItem(form, index);
             }},
        });
        triggerMenu("mnuViewEditPP");
    }

    // Presses a button of a form by Space, the keys put on it first.
    void press(ui::Control& button) {
        ASSERT_TRUE(qt::testing::focusOn(frontEnd.renderer().controlWidget(button)));
        qt::testing::typeKeys(" ");
    }

    // File > New Personal Profile…: the wizard, on its start page.
    profiles::frmNewProfile& openWizard() {
        triggerMenu("mnuNew");
        auto* wizard = ui::forms().find<profiles::frmNewProfile>();
        EXPECT_NE(wizard, nullptr);
        return *wizard;
    }

    // The wizard walked by keys to its last page, and Finish pressed.
    void finishWizard() {
        auto& wizard = openWizard();
        ASSERT_NO_FATAL_FAILURE(wizardkeys::walkToLastPage(frontEnd.renderer(), wizard));
        qt::testing::typeKeys(" ");
        QApplication::processEvents();
    }

    // The chooser's Load of a profile, pressed by Space.
    void loadProfile(std::int32_t profile) {
        triggerMenu("mnuOpen");
        auto& chooser = ui::forms().get<shell::frmGetProfile>();
        for (int i = 0; i < chooser.cboNames.listCount(); ++i) {
            if (chooser.cboNames.itemData(i) == profile) {
                chooser.cboNames.setListIndex(i);
            }
        }
        press(chooser.cmdLoad);
        QApplication::processEvents();
    }

    // The wizard's sample review: the sample picked in the edit-profile
    // chooser by Return, its editor's Save & Exit.
    void saveSample() {
        auto& wizard = openWizard();
        ModalSteps steps({
            {"frmSampleProfiles",
             [this](ui::Form& form) {
                 press(dynamic_cast<profiles::frmSampleProfiles&>(form).cmdUseSampleProfile);
             }},
            {"frmEPSelect",
             [](ui::Form& form) {
                 waitForKeys(form);
                 qt::testing::typeKeys("{Return}");
             }},
            {"frmEditProfile",
             [this](ui::Form& form) {
                 EXPECT_EQ(shell::gEditProfileID, sample);
                 clickEditorItem(form, profileeditor::frmEditProfile::ItemSaveAndExit);
             }},
        });
        press(wizard.cmdUseSampleProfiles);
        QApplication::processEvents();
    }

    // The reading of the new profile's screen: its rows shown, then a
    // reading added by keys, stored in its file.
    void expectTheScreenOn(trackers::frmMedCheck& tracker, std::int32_t profile,
                           const std::string& storedBefore) {
        EXPECT_EQ(shell::gUserID, profile);
        EXPECT_EQ(tracker.shownStatistic(), kStatistic);
        EXPECT_EQ(tracker.SSDBGrid1.rowCount(), storedBefore.empty() ? 0 : 1)
            << "the screen lists the new profile's readings";
        const std::string annBefore = stored(kStatistic, ann);
        startReading(tracker);
        qt::testing::typeKeys("99{Tab}");
        const std::string expected =
            (storedBefore.empty() ? "" : storedBefore + "; ") + "08:15:00 99.0";
        EXPECT_TRUE(QTest::qWaitFor([&] { return stored(kStatistic, profile) == expected; }, 30000))
            << stored(kStatistic, profile);
        EXPECT_EQ(stored(kStatistic, ann), annBefore) << "nothing more in Ann's file";
    }

    std::int32_t sample = 0;
    const char* answer = "OK";  // the button a question is answered with
};

class ProfileChangeTest : public ProfileChangeFixture,
                          public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ProfileChangeTest, TheOpenScreenSettlesInTheOldProfileAndFollowsTheNew) {
    const ChangeCase& c = GetParam();
    auto& tracker = openTracker(kStatistic);
    std::string valueless;
    if (c.held != Held::Nothing) {
        startReading(tracker);
        auto& grid = tracker.SSDBGrid1;
        const int row = grid.rowCount() - 1;
        valueless = "The reading of " + grid.cellText(row, grid.columnNamed("Date")) + " " +
                    grid.cellText(row, grid.columnNamed("Time")) +
                    " had no value and was not stored.";
    }
    if (c.held == Held::Taken || c.held == Held::Refused) {
        qt::testing::typeKeys(c.held == Held::Taken ? "125" : "12,5");
        ASSERT_NE(openEditor(tracker), nullptr) << "the value stands in the cell's editor";
    }
    const std::string before = profiles();
    // Qt's word of an editor closed against a view that no longer has it,
    // at any step of the change.
    const auto noEditorWarning = [this] {
        EXPECT_EQ(qtLines.containing("closeEditor"), std::vector<std::string>{});
    };

    switch (c.path) {
        case Path::ChooserLoad:
            loadProfile(dana);
            break;
        case Path::WizardFinish:
            ASSERT_NO_FATAL_FAILURE(finishWizard());
            break;
        case Path::SampleSave:
            saveSample();
            break;
    }

    if (c.held == Held::Refused) {
        EXPECT_EQ(boxes, std::vector<std::string>{kValueMessage});
        EXPECT_EQ(shell::gUserID, ann);
        EXPECT_EQ(profiles(), before) << "no profile saved";
        EXPECT_EQ(stored(kStatistic, ann), "");
        EXPECT_FALSE(ui::forms().isLoaded("frmGetProfile"));
        EXPECT_FALSE(ui::forms().isLoaded("frmEditProfile")) << "closed as by its Cancel";
        EXPECT_FALSE(ui::forms().isLoaded("frmEPSelect")) << "the chooser with it";
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == mainWindow(); },
                                    30000))
            << "the main window is active";
        expectKeysOn(tracker, "grid");
        EXPECT_EQ(tracker.SSDBGrid1.column(tracker.SSDBGrid1.col()).caption, "Value");
        EXPECT_EQ(tracker.SSDBGrid1.row(), 0) << "the new reading's row";
        auto* wizard = ui::forms().find<profiles::frmNewProfile>();
        if (c.path == Path::WizardFinish) {
            // The wizard waits on its last page with its entries, and File >
            // New Personal Profile… brings it to the front as it is.
            ASSERT_NE(wizard, nullptr) << "the wizard stays loaded";
            EXPECT_EQ(wizard->currentPage(), &wizard->pctStartMiniTour);
            triggerMenu("mnuNew");
            EXPECT_EQ(ui::forms().find<profiles::frmNewProfile>(), wizard);
            EXPECT_EQ(wizard->currentPage(), &wizard->pctStartMiniTour);
            EXPECT_EQ(wizard->txtFirstname.text() + " " + wizard->txtLastname.text(), "Ann Lee");
            EXPECT_EQ(wizard->txtTarget[0].text(), "2100");
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return QApplication::activeWindow() == window(*wizard); }, 30000))
                << "the wizard is in front";
        } else {
            EXPECT_EQ(wizard, nullptr);
        }
        noEditorWarning();
        return;
    }

    // The change goes on: what was held is settled in Ann's file.
    EXPECT_EQ(boxes, c.held == Held::NoValue ? std::vector<std::string>{valueless}
                                             : std::vector<std::string>{});
    EXPECT_EQ(stored(kStatistic, ann), c.held == Held::Taken ? "08:15:00 125.0" : "");
    EXPECT_FALSE(ui::forms().isLoaded("frmNewProfile"));
    EXPECT_FALSE(ui::forms().isLoaded("frmEditProfile"));
    std::int32_t profile = dana;
    if (c.path == Path::WizardFinish) {
        profile = static_cast<std::int32_t>(
            shell::gProfilesDb.scalar("SELECT max(UserID) FROM Users").toInteger());
        EXPECT_GT(profile, sample) << "the new profile";
    } else if (c.path == Path::SampleSave) {
        profile = sample;
        EXPECT_EQ(shell::gProfilesDb
                      .scalar("SELECT Sample FROM Users WHERE UserID = ?",
                              {static_cast<int>(sample)})
                      .toInteger(),
                  0)
            << "the sample is the person's own";
    }
    ASSERT_EQ(ui::forms().find<trackers::frmMedCheck>(), &tracker) << "the screen stays open";
    EXPECT_EQ(openEditor(tracker), nullptr) << "the value settled leaves no editor open";
    expectTheScreenOn(tracker, profile, c.path == Path::WizardFinish ? "" : "07:00:00 101.0");
    noEditorWarning();
}

std::vector<ChangeCase> everyChange() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const char* path : {"ChooserLoad", "WizardFinish", "SampleSave"}) {
            for (const char* held : {"Nothing", "Taken", "Refused", "NoValue"}) {
                all.push_back(std::string(path) + held);
            }
        }
        return all;
    }();
    std::vector<ChangeCase> cases;
    for (const Path path : {Path::ChooserLoad, Path::WizardFinish, Path::SampleSave}) {
        for (const Held held : {Held::Nothing, Held::Taken, Held::Refused, Held::NoValue}) {
            cases.push_back({names[cases.size()].c_str(), path, held});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(PathAndHeld, ProfileChangeTest, ::testing::ValuesIn(everyChange()),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) {
                             return std::string(info.param.name);
                         });

// Cancel at the exercise recorder's question keeps its typed text: the
// wizard's Finish saves nothing and the wizard stays on its last page.
TEST_F(ProfileChangeFixture, TextKeptInTheExerciseRecorderStopsTheFinish) {
    // The question is answered Cancel; at the end the text is let go (No).
    answerQuestionsWith("Cancel");
    triggerMenu("mnuRecordExercises");
    auto* recorder = ui::forms().find<trackers::frmExercise2>();
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(
        qt::testing::focusOn(frontEnd.renderer().controlWidget(recorder->txtTrgtDuration)));
    qt::testing::typeKeys("{SelectAll}17");
    const std::string typed = recorder->txtTrgtDuration.text();
    const std::string before = profiles();

    ASSERT_NO_FATAL_FAILURE(finishWizard());

    ASSERT_EQ(ui::forms().find<trackers::frmExercise2>(), recorder);
    EXPECT_EQ(boxes,
              std::vector<std::string>{"Would you like to save the changes to the exercise entry?"});
    EXPECT_EQ(shell::gUserID, ann);
    EXPECT_EQ(profiles(), before) << "nothing saved";
    auto* wizard = ui::forms().find<profiles::frmNewProfile>();
    ASSERT_NE(wizard, nullptr) << "the wizard stays loaded";
    EXPECT_EQ(wizard->currentPage(), &wizard->pctStartMiniTour);
    EXPECT_EQ(recorder->txtTrgtDuration.text(), typed);
    answer = "No";
    recorder->unload();
}

// The editor's save of the current profile changes no profile: it settles
// nothing, and the refused value waits in its editor.
TEST_F(ProfileChangeFixture, SavingTheCurrentProfileLeavesTheHeldValueAlone) {
    // Cora's profile has every page of the editor filled; she is current.
    const auto cora = profileeditor::testing::storeProfile(
        shell::gProfilesDb, {.first = "Cora", .last = "Abbot"});
    schema::createDatabaseFile(data.dataFolder / medicalFile(cora),
                               schema::DatabaseKind::MedCheckTemplate)
        .close();
    loadProfile(cora);
    ASSERT_EQ(shell::gUserID, cora);
    auto& tracker = openTracker(kStatistic);
    startReading(tracker);
    qt::testing::typeKeys("12,5");
    ASSERT_NE(openEditor(tracker), nullptr);
    const auto rows = [cora] {
        return shell::gProfilesDb
            .scalar("SELECT count(*) FROM UserProfile WHERE UserID = ?", {static_cast<int>(cora)})
            .toInteger();
    };
    const auto before = rows();
    // Cora Abbot is listed first, by last name.
    editFirstListed(cora, profileeditor::frmEditProfile::ItemSaveAndExit);

    EXPECT_EQ(boxes, std::vector<std::string>{});
    EXPECT_EQ(rows(), before + 1) << "the profile saved for today";
    EXPECT_EQ(shell::gUserID, cora);
    EXPECT_FALSE(ui::forms().isLoaded("frmEditProfile"));
    EXPECT_EQ(editorText(tracker), "12,5");
    EXPECT_EQ(stored(kStatistic, cora), "");
}

// Two sequences of a day's use that close grids, Qt's log kept: no line of
// a selection in a view whose model is gone.
TEST_F(ProfileChangeFixture, NoSelectionWarningAsTheGridsClose) {
    answerQuestionsWith("Yes");
    // The profile editor opened from File > View/Edit Personal Profile… and
    // cancelled; then the exercise recorder opened while the medical screen
    // holds a new reading without a value.
    auto& tracker = openTracker(kStatistic);
    editFirstListed(dana, profileeditor::frmEditProfile::ItemCancel);
    EXPECT_FALSE(ui::forms().isLoaded("frmEditProfile"));
    startReading(tracker);
    triggerMenu("mnuRecordExercises");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_FALSE(ui::forms().isLoaded("frmMedCheck"));
    EXPECT_EQ(qtLines.containing("QItemSelectionModel"), std::vector<std::string>{})
        << "the editor cancelled, then the recorder";

    // The wizard's Finish, then Window > Medical Tracking, four readings,
    // Window > Exercise Tracking.
    ASSERT_NO_FATAL_FAILURE(finishWizard());
    auto& again = openTracker(kStatistic);
    for (const char* value : {"91{Tab}", "92{Tab}", "93{Tab}", "94{Tab}"}) {
        startReading(again);
        qt::testing::typeKeys(value);
    }
    EXPECT_EQ(again.SSDBGrid1.rowCount(), 4);
    triggerMenu("mnuRecordExercises");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(qtLines.containing("QItemSelectionModel"), std::vector<std::string>{})
        << "the wizard, four readings, then the recorder";
}

}  // namespace
}  // namespace tavora
