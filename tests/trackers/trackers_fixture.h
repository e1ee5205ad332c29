/*
 * Runs the program's own start-up on a set of test folders, with a scripted host in place of a
 * person, so that tracker tests begin with a signed-in profile and an empty medical file. SetUp
 * works in a fixed order: screens are registered, the profile is added, the ini file names it,
 * Main runs, and the medical file is made under the profile's number. The helpers then write and
 * count readings through short-lived connections of their own, while the tracker is opened and
 * driven through the shared screen openers and the host.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "mainwindow/frm_zlt_main.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/main_routines.h"
#include "mainwindow/screens.h"
#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/db/database.h"
#include "platform/draw/display_list.h"
#include "platform/ui/forms.h"
#include "platform/ui/testing/scripted_host.h"
#include "progress/screens.h"
#include "shell/bas_main.h"
#include "shell/profile_switch.h"
#include "shell/schema/database_files.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"
#include "trackers/frm_med_check.h"
#include "trackers/screens.h"

namespace tavora::testsupport {

// A signed-in profile with its medical file made from the shipped template,
// and the medical tracker reachable through the screen openers.
class MedicalTrackerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProgramState();
        // Start-up would otherwise hold every test for the length of the splash screen.
        mainwindow::kSplashPauseMilliseconds = 0;
        mainwindow::addScreens(shell::screens());
        trackers::addScreens(shell::screens());
        progress::addScreens(shell::screens());
        // One installed font stands in under three file names. copy_file throws when the source is
        // absent, so the machine running the tests needs this font.
        for (auto file : {"ZLTQLN.TTF", "ZLTQLH.TTF", "ZLTQLW.TTF"}) {
            std::filesystem::copy_file(
                "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                data.programFolder / "fonts" / file);
        }
        // The number given here goes into the profile row, the ini file and the name of the
        // medical file, so it has to be known first.
        userId = data.addProfile("Ann", "Smith");
        data.addProfileRow(userId, "2026-01-01", 2000, 150, 120, 140, 20);
        data.writeIniForProfile(std::to_string(userId));
        // A failed assertion in SetUp also skips the test body, so no test runs on a half-started
        // program.
        ASSERT_EQ(shell::basMain::Main(data.folders()).outcome,
                  shell::basMain::StartupOutcome::Running);
        makeMedicalFile(medicalFile());
    }
    void TearDown() override {
        resetProgramState();
        mainwindow::mainRoutines().clear();
    }

    // A medical file as profile creation copies it from the template.
    static void makeMedicalFile(const std::filesystem::path& path) {
        // Closing at once leaves a finished file for the next connection.
        schema::createDatabaseFile(path, schema::DatabaseKind::MedCheckTemplate).close();
    }
    std::filesystem::path medicalFile() const {
        // Profile 3, for example, gets MedCheck3.db.
        return data.dataFolder / ("MedCheck" + std::to_string(userId) + ".db");
    }
    db::Database openMedical() const { return db::Database::open(medicalFile()); }

    // Adds a reading "YYYY-MM-DD", "HH:MM:SS" (or "" for none) with its
    // values in table order.
    void addReading(const std::string& statistic, const std::string& date, const std::string& time,
                    const std::vector<double>& values) const {
        // The values fill the table's columns from the fourth on, because the index starts at 3.
        // Two values give the columns Date, Time, columns[3] and columns[4], with four question
        // marks. There must not be more values than columns from there on.
        auto medical = openMedical();
        const auto columns = medical.fields(statistic);
        std::string names = "\"Date\", \"Time\"";
        std::string marks = "?, ?";
        // An empty time is bound as an empty Variant, not as a text of length zero.
        std::vector<basic::Variant> all{basic::Variant(date),
                                        time.empty() ? basic::Variant() : basic::Variant(time)};
        for (std::size_t i = 0; i < values.size(); ++i) {
            names += ", \"" + columns[i + 3].name + "\"";
            marks += ", ?";
            all.emplace_back(values[i]);
        }
        // Table and column names cannot be bound as SQL parameters, so they are joined into the
        // text in quotes; the values themselves are bound.
        medical.execute("INSERT INTO \"" + statistic + "\" (" + names + ") VALUES (" + marks + ")",
                        db::Params(std::move(all)));
    }
    void setUnits(const std::string& statistic, const std::string& assignments) const {
        // The assignments go into the statement as SQL text, so the caller writes complete pairs
        // such as column = value. Only the statistic's name is bound.
        openMedical().execute("UPDATE UOM SET " + assignments + " WHERE Name = ?", {statistic});
    }
    int readingCount(const std::string& statistic) const {
        return static_cast<int>(
            openMedical().scalar("SELECT COUNT(*) FROM \"" + statistic + "\"").toInteger());
    }

    static trackers::frmMedCheck& openTracker() {
        // The cast to a reference throws std::bad_cast if another kind of form is registered under
        // this name.
        return dynamic_cast<trackers::frmMedCheck&>(shell::screens().show("frmMedCheck"));
    }
    static mainwindow::frmZLTMain& mainWindow() {
        // The pointer is used without a check, so this may be called only while the main window
        // exists, as it does after start-up.
        return *ui::forms().find<mainwindow::frmZLTMain>();
    }
    static ui::MenuItem& menu(const char* name) { return *mainWindow().menu(name); }

    // Chooses a statistic in the tracker's list.
    void show(trackers::frmMedCheck& tracker, const std::string& statistic) {
        host.choose(tracker.Combo1, statistic);
    }

    static std::string today(int days = 0) { return basic::today().addDays(days).iso(); }

    // Picks the text items out of a page in drawing order and copies them; get_if gives null for
    // the other kinds, which are skipped.
    static std::vector<draw::TextRun> textsOf(const draw::DisplayList& page) {
        std::vector<draw::TextRun> texts;
        for (const auto& item : page) {
            if (const auto* text = std::get_if<draw::TextRun>(&item)) {
                texts.push_back(*text);
            }
        }
        return texts;
    }

    // Declared first, so it is in place before the folders are made and outlives them.
    ui::testing::ScriptedHost host;
    StartupFolders data;
    std::int32_t userId = 0;
};

}  // namespace tavora::testsupport
