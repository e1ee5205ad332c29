// The sample profiles a new data folder ships: stored as the wizard stores
// the same answers, all or nothing, described by their document, and
// reached through "Review a Sample Profile".

#include "profiles/sample_profiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "platform/db/fault_injection.h"
#include "platform/sys/rich_text.h"
#include "profiles/profile_dialogs.h"
#include "shell/frm_ep_select.h"
#include "shell/medical_files.h"
#include "shell/screen_openers.h"
#include "wizard_driver.h"
#include "wizard_fixture.h"

namespace tavora::profiles::testing {
namespace {

std::string text(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The answers of a sample as a person types and picks them in the wizard.
WizardEntries entriesOf(const SampleAnswers& a) {
    WizardEntries e;
    e.first = a.firstName;
    e.last = a.lastName;
    e.age = text(a.age);
    e.female = a.sex == Sex::Female;
    // The option buttons count from 0 while the levels start at the lowest one: button 2 is level
    // 14.
    e.activity = a.activityLevel - kLowestActivityLevel;
    e.heartRateCalculator = true;
    e.weight = text(a.weight);
    e.option = a.option;
    e.ideal = text(a.idealWeight);
    e.rate = text(a.weeklyRate);
    e.program = a.dietProgram;
    // The driver reads the chart and the amounts just on the custom road; with a ready-made
    // program it skips those pages, so they can stay at their defaults.
    if (!a.dietProgram) {
        e.chart = a.customChart;
        for (int i = 0; i < kAdditionalNutrients; ++i) {
            e.amounts[i] = text(a.customAmounts[static_cast<std::size_t>(i)]);
        }
    }
    // Assigning the whole map drops the default measures of WizardEntries, so nothing but the
    // sample's own eight values is typed.
    e.measures = {{measure::Bicep, text(a.bicep)},       {measure::Forearm, text(a.forearm)},
                  {measure::Thigh, text(a.thigh)},       {measure::Calf, text(a.calf)},
                  {measure::Chest, text(a.chest)},       {measure::Waist, text(a.waist)},
                  {measure::Buttocks, text(a.buttocks)}, {measure::Height, text(a.height)}};
    e.targetBodyFat = text(a.targetBodyFat);
    // With no index to give, the text is empty and the walk leaves the target BMI box alone.
    e.targetBMI = bodyMassIndexFor(a.idealWeight, a.height).value_or("");
    return e;
}

class SampleProfilesTest : public WizardFixture {
  protected:
    std::filesystem::path tablesPath() const {
        return shell::gProgramFolder / "Textfiles" / "table.txt";
    }
    void addSamples() { addSampleProfiles(shell::gProfilesDb, data.folder(), tablesPath()); }

    // Every stored value of a profile but its id and dates, table by table.
    std::string storedRows(std::int64_t id) {
        // Ordering by rowid means two profiles match only if their rows were also written in the
        // same order. The Sample column stays out because it has to differ between a sample and
        // the wizard's copy.
        const char* queries[] = {
            "SELECT FirstName, LastName, Gender, Password FROM Users WHERE UserID = ?",
            "SELECT Weight, WeightRate, WeightGoal, ActivityLvl, Age, PRTarget, TargetHR, "
            "DietType, DietProgram, TargetBF, SustainCalories, TargetCal FROM UserProfile "
            "WHERE UserID = ? ORDER BY rowid",
            "SELECT NutrCode, InputValue, Percent, NutrLvl FROM UserNutrLvl WHERE UserID = ? "
            "ORDER BY rowid",
            "SELECT RBicep, RForearm, RThigh, RCalf, Chest, Waist, Abdomen, Buttocks, Height, "
            "CurrentBMI, TargetBMI, BodyFat FROM Measurements WHERE UserID = ? ORDER BY rowid",
        };
        std::string all;
        for (const char* query : queries) {
            auto rows = shell::gProfilesDb.openRecordset(query, db::RecordsetType::Snapshot, {id});
            for (; !rows.eof(); rows.moveNext()) {
                for (int i = 0; i < rows.fieldCount(); ++i) {
                    // The mark after each value keeps neighbours apart, so 1 and 23 cannot read
                    // like 12 and 3; the line break after each row lets a test count the rows.
                    all += rows.field(i).toTextOrEmpty() + "|";
                }
                all += "\n";
            }
        }
        return all;
    }
    std::int64_t sampleFlag(std::int64_t id) {
        return shell::gProfilesDb.scalar("SELECT Sample FROM Users WHERE UserID = ?", {id})
            .toInteger();
    }
};

TEST_F(SampleProfilesTest, EverySampleIsStoredAsTheWizardStoresTheSameAnswers) {
    addSamples();
    ASSERT_EQ(rowsOf("Users"), static_cast<std::int64_t>(sampleAnswers().size()));
    for (std::size_t k = 0; k < sampleAnswers().size(); ++k) {
        const auto& answers = sampleAnswers()[k];
        SCOPED_TRACE(std::string(answers.firstName) + " " + std::string(answers.lastName));
        // The lookup must come before the walk: afterwards the wizard's copy has the same first
        // name and the query could find either row. It also relies on the samples having different
        // first names.
        const auto sampleId = shell::gProfilesDb
                                  .scalar("SELECT UserID FROM Users WHERE FirstName = ?",
                                          {std::string(answers.firstName)})
                                  .toInteger();
        walkToFinishPage(host, wizard(), entriesOf(answers));
        host.click(wizard().cmdFinish[0]);
        host.verify();
        // Finishing the wizard makes the new profile the current one, so its id is read from the
        // shared state.
        const std::int64_t wizardId = shell::gUserID;
        ASSERT_NE(wizardId, sampleId);

        const auto stored = storedRows(sampleId);
        // One row each in Users, UserProfile and Measurements and 18 in UserNutrLvl make 21.
        // Without this count, two equally empty results would pass the comparison below.
        EXPECT_EQ(std::count(stored.begin(), stored.end(), '\n'), 1 + 1 + 18 + 1);
        EXPECT_EQ(stored, storedRows(wizardId));
        EXPECT_EQ(sampleFlag(sampleId), -1);
        EXPECT_EQ(sampleFlag(wizardId), 0) << "the wizard makes the user's own profile";
        EXPECT_TRUE(std::filesystem::exists(
            shell::medCheckPath(data.folder(), static_cast<std::int32_t>(sampleId))));
    }
}

// Between them the samples show each road of the wizard, and each is a
// plausible person: every girth the body-fat tables need, no warning.
TEST_F(SampleProfilesTest, TheSamplesShowEachRoadOfTheWizard) {
    const auto tables = loadBodyFatTables(tablesPath());
    std::set<WeightOption> options;
    bool customChart = false;
    for (const auto& answers : sampleAnswers()) {
        SCOPED_TRACE(std::string(answers.firstName));
        // The profile is worked out from the answers and tables alone, so this test needs no
        // stored rows.
        const auto p = sampleProfile(answers, tables);
        options.insert(answers.option);
        customChart = customChart || !answers.dietProgram;
        EXPECT_GT(p.bodyFat, 5);
        EXPECT_GT(p.currentBMI, 18.5);
        EXPECT_LT(p.currentBMI, 30);
        EXPECT_GE(p.targetCalories, kLowCalorieWarningBelow);
        // The weekly rate counts as a loss only when losing is chosen; a gaining sample's rate is
        // not held to the loss limits.
        EXPECT_FALSE(answers.option == WeightOption::Lose &&
                     weeklyLossNeedsWarning(answers.weeklyRate, answers.sex == Sex::Female));
    }
    EXPECT_EQ(options.size(), 3u) << "losing, gaining and keeping the weight";
    EXPECT_TRUE(customChart);
}

// Makes the first write fail, then the second, and so on until a run gets through. Each failed run
// has to leave nothing behind, which also gives the next run an empty start.
TEST_F(SampleProfilesTest, SamplesAreStoredAllOrNothing) {
    int nthWrite = 1;
    for (;; ++nthWrite) {
        // Ends the loop if storing keeps failing, which would otherwise repeat forever.
        ASSERT_LT(nthWrite, 500) << "the samples were never stored";
        db::ScopedWriteFault fault(nthWrite);
        try {
            addSamples();
        } catch (const basic::Error& error) {
            // Shows that the error came from the injected fault and not from some other trouble in
            // storing.
            EXPECT_TRUE(fault.fired());
            EXPECT_EQ(error.number(), 3051);
            EXPECT_EQ(rowsOf("Users"), 0) << "write " << nthWrite;
            EXPECT_EQ(rowsOf("UserNutrLvl"), 0) << "write " << nthWrite;
            EXPECT_EQ(medicalFiles(), 0) << "write " << nthWrite;
            continue;
        }
        // A run that ends without the fault firing has fewer writes than nthWrite, so by now every
        // write has had its turn to fail.
        EXPECT_FALSE(fault.fired());
        break;
    }
    // If the fault never reached the writes, the first run would succeed and nthWrite would still
    // be 1.
    EXPECT_GT(nthWrite, static_cast<int>(sampleAnswers().size()));
    EXPECT_EQ(rowsOf("Users"), static_cast<std::int64_t>(sampleAnswers().size()));
    EXPECT_EQ(medicalFiles(), static_cast<int>(sampleAnswers().size()));

    // Clears the users stored by the successful run, so that the count of 0 below speaks for the
    // failed call alone.
    shell::gProfilesDb.execute("DELETE FROM Users");
    try {
        addSampleProfiles(shell::gProfilesDb, data.folder(), data.folder() / "no-table.txt");
        ADD_FAILURE() << "no error without the body-fat tables";
    } catch (const basic::Error& error) {
        EXPECT_EQ(error.number(), 53);
    }
    EXPECT_EQ(rowsOf("Users"), 0);
}

TEST_F(SampleProfilesTest, TheDocumentDescribesEverySampleAndItsCalorieTarget) {
    const auto document =
        sys::loadRichText(shell::gProgramFolder / "Textfiles" / "SampleProfiles.rtf").plainText();
    const auto tables = loadBodyFatTables(tablesPath());
    for (const auto& answers : sampleAnswers()) {
        const std::string name =
            std::string(answers.firstName) + " " + std::string(answers.lastName);
        EXPECT_NE(document.find(name), std::string::npos) << name;
        const auto target = text(sampleProfile(answers, tables).targetCalories);
        // Splits off the last three digits, so "1770" is also looked for as "1,770"; the document
        // may use either form.
        const auto thousands = target.size() - 3;
        const auto withComma = target.substr(0, thousands) + "," + target.substr(thousands);
        EXPECT_TRUE(document.find(target) != std::string::npos ||
                    document.find(withComma) != std::string::npos)
            << name << ": " << target;
    }
}

// "Review a Sample Profile" closes the wizard and opens the choice of the
// profile to edit on the samples, never on the user's own profiles.
TEST_F(SampleProfilesTest, ReviewingASampleListsTheSamplesOnly) {
    addSamples();
    signInExistingProfile();
    // The sample dialog reaches the choice by its name, so an opener has to be registered before
    // the click.
    shell::screens().add("frmEPSelect",
                         []() -> ui::Form& { return ui::forms().get<shell::frmEPSelect>(); });
    std::vector<std::string> listed;
    // Both dialogs run inside the click that opens them, so each handler is set up beforehand, the
    // inner one from within the outer.
    host.expectModal("frmSampleProfiles", [&](ui::Form& form) {
        auto& dialog = static_cast<frmSampleProfiles&>(form);
        host.expectModal("frmEPSelect", [&](ui::Form& choice) {
            const auto& grid = static_cast<shell::frmEPSelect&>(choice).SSDBGrid1;
            for (int row = 0; row < grid.rowCount(); ++row) {
                listed.push_back(grid.rowField(row, "LastName").toText());
            }
            // The flag holds only while the choice is open; after leaving through Exit it must be
            // false again, as checked at the end.
            EXPECT_TRUE(shell::gSampleProfile);
            host.click(static_cast<shell::frmEPSelect&>(choice).btnExit);
        });
        host.click(dialog.cmdUseSampleProfile);
    });
    host.click(wizard().cmdUseSampleProfiles);
    host.verify();
    // Ray, the profile signed in above, is in the same table but must not be listed.
    EXPECT_EQ(listed, (std::vector<std::string>{"Bell", "Holloway", "Park"}));
    EXPECT_FALSE(ui::forms().isLoaded("frmNewProfile")) << "the wizard is closed for good";
    EXPECT_FALSE(shell::gSampleProfile);
    // Three samples and the signed-in profile.
    EXPECT_EQ(rowsOf("Users"), 4) << "no new profile is made";
}

}  // namespace
}  // namespace tavora::profiles::testing
