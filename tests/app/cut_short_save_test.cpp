// Saves cut short at each of their writes (the write hook counts them): by a
// failure of that write, or by the program being killed just before it and
// started again on the same files.  Either way each record the save writes
// is there whole or not at all, beside everything saved before, and no
// temporary, set-aside or stray medical file is left; after a restart every
// database passes its integrity check, and after a failure, told once, the
// same save tried again stores it.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fooddb/screens.h"
#include "glycemic/screens.h"
#include "intake/frm_food.h"
#include "intake/screens.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/main_routines.h"
#include "mainwindow/screens.h"
#include "nutrients/screens.h"
#include "platform/basic/clock.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "platform/ui/forms.h"
#include "platform/ui/testing/scripted_host.h"
#include "profileeditor/screens.h"
#include "profiles/frm_new_profile.h"
#include "profiles/screens.h"
#include "profiles/wizard_driver.h"
#include "progress/frm_diary.h"
#include "progress/screens.h"
#include "recipes/frm_recipe.h"
#include "recipes/screens.h"
#include "reports/screens.h"
#include "shell/bas_main.h"
#include "shell/frm_delete_profile.h"
#include "shell/medical_files.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/fixture_foods.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"
#include "trackers/screens.h"
#include "webaccount/screens.h"

namespace tavora {
namespace {

namespace fs = std::filesystem;
using shell::basMain::StartupOutcome;

// What the data folder holds, read through connections of its own: every
// table's rows ("Profiles.db:Users" ...), and the folder's file names with
// the bytes of each medical file ("files").  Rollback journals are SQLite's
// own and left out (expectEveryDatabaseSound looks at them).
using Snapshot = std::map<std::string, std::string>;

bool isJournal(const fs::path& file) {
    return file.filename().string().ends_with("-journal");
}

Snapshot snapshot(const fs::path& folder) {
    Snapshot taken;
    for (const char* file : {"Profiles.db", "Recipes.db"}) {
        auto db = db::Database::open(folder / file, {.readOnly = true});
        for (const auto& table : db.tableNames()) {
            auto rows = db.openRecordset("SELECT * FROM \"" + table + "\" ORDER BY rowid",
                                         db::RecordsetType::Snapshot);
            std::string text;
            for (; !rows.eof(); rows.moveNext()) {
                for (int i = 0; i < rows.fieldCount(); ++i) {
                    text += rows[i].toTextOrEmpty() + "|";
                }
                text += "\n";
            }
            taken[std::string(file) + ":" + table] = text;
        }
    }
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (isJournal(entry.path())) {
            continue;
        }
        std::string name = entry.path().filename().string();
        if (name.starts_with("MedCheck")) {
            std::ifstream in(entry.path(), std::ios::binary);
            name += " " + std::to_string(std::hash<std::string>{}(
                              std::string(std::istreambuf_iterator<char>(in), {})));
        }
        files.insert(name);
    }
    for (const auto& name : files) {
        taken["files"] += name + "\n";
    }
    return taken;
}

// Every database passes its check, and a journal left beside one holds
// nothing to roll back: a kill before the first changed page reached the
// file leaves a journal whose header was never written, which SQLite passes
// over until the next write.
void expectEveryDatabaseSound(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".db") {
            auto db = db::Database::open(entry.path(), {.readOnly = true});
            EXPECT_EQ(db.scalar("PRAGMA integrity_check").toText(), "ok") << entry.path();
        } else if (isJournal(entry.path())) {
            std::ifstream in(entry.path(), std::ios::binary);
            char header[8] = {};
            in.read(header, sizeof header);
            EXPECT_TRUE(
                std::all_of(std::begin(header), std::end(header), [](char c) { return c == 0; }))
                << entry.path() << " is a journal to roll back";
        }
    }
}

// The profiles and data the user had before the save, and the settings that
// open Ann at start-up.
struct Earlier {
    std::int32_t ann = 0;
    std::int32_t bo = 0;
};

Earlier layEarlierData(const testsupport::TestDataFolder& data) {
    auto profiles = data.openProfiles();
    const auto profile = [&](const char* first, const char* last) {
        profiles.execute("INSERT INTO Users (FirstName, LastName, Gender) VALUES (?, ?, 'F')",
                         {first, last});
        const auto id = static_cast<std::int32_t>(profiles.lastInsertRowId());
        profiles.execute(
            "INSERT INTO UserProfile (UserID, ProfDate, TargetCal, Weight, TargetHR, WeightGoal, "
            "TargetBF) VALUES (?, '2026-01-01', 2000, 150, 120, 140, 20)",
            {id});
        profiles.execute(
            "INSERT INTO UserRecorder (UserID, RecDate, RecTime, ConDate, MealID, MealDesc, "
            "Calories, FoodCode, Servings, Notes) VALUES (?, '2026-03-09', '08:00:00', "
            "'2026-03-09', 1, 'Breakfast', 105, ?, 1, 'Banana')",
            {id, testsupport::food::kBanana});
        profiles.execute("INSERT INTO Journal VALUES (?, '2026-03-10', ?)",
                         {id, std::string("Morning run, ") + first});
        const auto medical = shell::medCheckPath(data.folder(), id);
        fs::copy_file(data.medCheckTemplatePath(), medical);
        db::Database::open(medical).execute(
            "INSERT INTO \"Blood Glucose\" (\"Date\", Value) VALUES ('2026-03-09', ?)", {80 + id});
        return id;
    };
    Earlier earlier{profile("Ann", "Smith"), profile("Bo", "Ray")};
    data.setSetting("Intro", "ShowIntro", "False");
    data.setSetting("Mini", "ShowMiniDialog", "False");
    data.setSetting("UserID", "UserID", std::to_string(earlier.ann));
    return earlier;
}

// One save: opening its screen and filling it in as the user does, then the
// click that saves.  `records` names the tables that each hold a record
// saved on its own (Record Now's intake row and favourite); with none, all
// the save writes is one record.
struct SaveCase {
    const char* name;
    std::function<void(ui::testing::ScriptedHost&)> open;
    std::function<void(ui::testing::ScriptedHost&)> save;
    std::vector<std::vector<std::string>> records;
};

void PrintTo(const SaveCase& save, std::ostream* out) {
    *out << save.name;
}

template <class Form>
Form& loaded() {
    auto* form = ui::forms().find<Form>();
    if (form == nullptr) {
        throw std::logic_error("the screen of the save is not open");
    }
    return *form;
}

std::vector<SaveCase> saveCases() {
    using ui::testing::ScriptedHost;
    return {
        {"ProfileSave",
         [](ScriptedHost& host) {
             profiles::testing::walkToFinishPage(host, ui::forms().get<profiles::frmNewProfile>(),
                                                 {});
         },
         [](ScriptedHost& host) { host.click(loaded<profiles::frmNewProfile>().cmdFinish[0]); },
         {}},
        {"ProfileDeletion",
         [](ScriptedHost&) {
             auto& form = ui::forms().get<shell::frmDeleteProfile>();
             form.show();
             for (int row = 0; row < form.SSDBGrid1.rowCount(); ++row) {
                 if (form.SSDBGrid1.rowField(row, "FirstName").toText() == "Bo") {
                     form.SSDBGrid1.userSelectRow(row);
                 }
             }
         },
         [](ScriptedHost& host) {
             host.expectMessage("Delete Profile for [Bo Ray]?", ui::Answer::Yes);
             host.click(loaded<shell::frmDeleteProfile>().btnDelete);
         },
         {}},
        {"IntakeRecordNow",
         [](ScriptedHost& host) {
             shell::gScreenMode = "FR";
             auto& screen = dynamic_cast<intake::frmFood&>(shell::screens().show("frmFood"));
             auto& finder = screen.finder;
             finder.cboFoodName.setText("apples");
             host.click(finder.cmdFind);
             for (int i = 0; i < finder.cboFoodName.listCount(); ++i) {
                 if (finder.cboFoodName.itemData(i) == testsupport::food::kApple) {
                     host.choose(finder.cboFoodName, i);
                 }
             }
             finder.txtServings->setText("2");
         },
         [](ScriptedHost& host) { host.click(loaded<intake::frmFood>().cmdSave); },
         {{"Profiles.db:UserRecorder"}, {"Profiles.db:Favorites"}}},
        {"JournalSave",
         [](ScriptedHost& host) {
             auto& diary = dynamic_cast<progress::frmDiary&>(shell::screens().show("frmDiary"));
             host.click(diary.txtJournal);
             diary.txtJournal.setText("Morning run, then a long swim");
         },
         [](ScriptedHost& host) { host.click(loaded<progress::frmDiary>().cmdSave); },
         {}},
        {"RecipeSaveAsNewFood",
         [](ScriptedHost&) { shell::screens().show("frmRecipe"); },
         [](ScriptedHost& host) { host.click(loaded<recipes::frmRecipe>().cmdSaveAsNew); },
         {}},
    };
}

// The rows of each table and the files, counted.
std::map<std::string, std::size_t> sizes(const Snapshot& taken) {
    std::map<std::string, std::size_t> counted;
    for (const auto& [key, value] : taken) {
        counted[key] = static_cast<std::size_t>(std::count(value.begin(), value.end(), '\n'));
    }
    return counted;
}

// Each record in `got` is as it was before the save or as the save left it,
// and nothing else differs from before.
void expectWholeOrNone(const Snapshot& got, const Snapshot& before, const Snapshot& after,
                       std::vector<std::vector<std::string>> records) {
    std::set<std::string> keys;
    for (const auto* taken : {&got, &before, &after}) {
        for (const auto& [key, value] : *taken) {
            keys.insert(key);
        }
    }
    const auto value = [](const Snapshot& taken, const std::string& key) {
        const auto found = taken.find(key);
        return found == taken.end() ? std::string() : found->second;
    };
    if (records.empty()) {
        records.emplace_back(keys.begin(), keys.end());
    }
    for (const auto& record : records) {
        bool asBefore = true;
        bool asAfter = true;
        std::string differing;
        for (const auto& key : record) {
            keys.erase(key);
            const bool sameBefore = value(got, key) == value(before, key);
            const bool sameAfter = value(got, key) == value(after, key);
            asBefore = asBefore && sameBefore;
            asAfter = asAfter && sameAfter;
            if (!sameBefore || !sameAfter) {
                differing += "\n[" + key + "] now:\n" + value(got, key) + "before:\n" +
                             value(before, key) + "after the save:\n" + value(after, key);
            }
        }
        EXPECT_TRUE(asBefore || asAfter)
            << "a record is neither as before nor as saved:" << differing;
    }
    for (const auto& key : keys) {
        EXPECT_EQ(value(got, key), value(before, key)) << key;
    }
}

// Answers the report of an injected write failure, with the procedure
// trace that follows it where the report has one, and counts the reports;
// every other box goes by the script.
class FailureReports : public ui::testing::ScriptedHost {
  public:
    ui::Answer messageBox(const ui::MessageBox& box) override {
        if (box.title.starts_with("Stack Dump")) {
            return ui::Answer::OK;
        }
        if (box.text.find("Injected write failure") == std::string::npos) {
            return ScriptedHost::messageBox(box);
        }
        ++told;
        return ui::Answer::OK;
    }
    int told = 0;
};

class SaveCutShortTest : public ::testing::TestWithParam<SaveCase> {
  protected:
    void SetUp() override { testsupport::resetProgramState(); }
    void TearDown() override {
        testsupport::resetProgramState();
        mainwindow::mainRoutines().clear();
    }

    // Closes every window but the main one, each as its close button does.
    static void closeToolWindows() {
        const auto open = ui::forms().loaded();
        for (auto* form : open) {
            if (form != shell::gMainForm && form->isLoaded()) {
                form->unload();
            }
        }
    }

    // Starts the program on the data folder as the user does.
    void start(const testsupport::TestDataFolder& data) {
        testsupport::resetProgramState();
        mainwindow::kSplashPauseMilliseconds = 0;
        auto& screens = shell::screens();
        mainwindow::addScreens(screens);
        nutrients::addScreens(screens);
        profiles::addScreens(screens);
        intake::addScreens(screens);
        fooddb::addScreens(screens);
        recipes::addScreens(screens);
        reports::addScreens(screens);
        profileeditor::addScreens(screens);
        trackers::addScreens(screens);
        progress::addScreens(screens);
        glycemic::addScreens(screens);
        webaccount::addScreens(screens);
        ASSERT_EQ(shell::basMain::Main({fs::path(TAVORA_BINARY_DIR) / "bin", data.root()}).outcome,
                  StartupOutcome::Running);
    }

    // The save run whole: the data folder before and after it, and its writes.
    struct Whole {
        Snapshot before;
        Snapshot after;
        int writes = 0;
    };
    Whole runWhole(const SaveCase& save) {
        Whole whole;
        testsupport::TestDataFolder data;
        layEarlierData(data);
        start(data);
        save.open(host);
        whole.before = snapshot(data.folder());
        {
            const db::ScopedWriteFault counter(0);
            save.save(host);
            whole.writes = counter.writesSeen();
        }
        host.verify();
        whole.after = snapshot(data.folder());
        closeToolWindows();
        return whole;
    }

    basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 3, 10), basic::TimeOfDay::fromHms(12, 0)}};
    FailureReports host;
};

TEST_P(SaveCutShortTest, AFailedWriteIsToldOnceLeavesEachRecordWholeOrAbsentAndATryAgainSaves) {
    const SaveCase& save = GetParam();
    const auto whole = runWhole(save);
    ASSERT_GT(whole.writes, 0);
    for (int k = 1; k <= whole.writes; ++k) {
        SCOPED_TRACE("write " + std::to_string(k) + " of " + std::to_string(whole.writes) +
                     " failed");
        testsupport::TestDataFolder data;
        layEarlierData(data);
        start(data);
        save.open(host);
        host.told = 0;
        {
            const db::ScopedWriteFault fault(k);
            save.save(host);
            EXPECT_TRUE(fault.fired());
        }
        host.verify();
        EXPECT_EQ(host.told, 1);
        expectWholeOrNone(snapshot(data.folder()), whole.before, whole.after, save.records);
        save.save(host);
        host.verify();
        EXPECT_EQ(host.told, 1);
        if (save.records.empty()) {
            EXPECT_EQ(sizes(snapshot(data.folder())), sizes(whole.after))
                << "tried again, the save is stored once";
        }
        closeToolWindows();
    }
}

TEST_P(SaveCutShortTest, AKillAtAnyWriteLeavesEachRecordWholeOrAbsentAfterARestart) {
    const SaveCase& save = GetParam();
    const auto whole = runWhole(save);
    ASSERT_GT(whole.writes, 0);
    ASSERT_NE(whole.before, whole.after) << "the save changed nothing";
    const int writes = whole.writes;
    const auto& before = whole.before;
    const auto& after = whole.after;

    constexpr int kNotKilled = 3;
    for (int k = 1; k <= writes; ++k) {
        SCOPED_TRACE("killed before write " + std::to_string(k) + " of " + std::to_string(writes));
        testsupport::TestDataFolder data;
        layEarlierData(data);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            start(data);
            save.open(host);
            const db::ScopedWriteFault kill(k, [] { ::raise(SIGKILL); });
            save.save(host);
            ::_exit(kNotKilled);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended with status " << status;
        start(data);
        expectEveryDatabaseSound(data.folder());
        expectWholeOrNone(snapshot(data.folder()), before, after, save.records);
        testsupport::resetProgramState();
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveCutShortTest, ::testing::ValuesIn(saveCases()),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tavora
