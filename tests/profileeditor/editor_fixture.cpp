#include "editor_fixture.h"

#include "platform/ui/forms.h"
#include "profileeditor/screens.h"
#include "profiles/nutrient_targets.h"
#include "shell/bas_rec.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"

namespace tavora::profileeditor::testing {

void EditorFixture::SetUp() {
    testsupport::resetProgramState();
    const auto& folder = data;
    shell::gProgramFolder = std::filesystem::path(TAVORA_BINARY_DIR) / "bin";
    shell::gDataFolder = folder.folder();
    shell::gIniPath = folder.settingsPath();
    shell::gFoodDbPath = folder.foodPath();
    shell::gProfilesDbPath = folder.profilesPath();
    shell::gProfilesDb = shell::basRec::openLinkedDatabase(folder.profilesPath());
    shell::gFoodDb = folder.openFood();
    mainForm.addMenu("mnuShowMiniTour", "Show Mini Tour at startup");
    mainForm.addMenu("mnuPrintProfile", "Personal Profile Settings").setEnabled(false);
    mainForm.load();
    mainForm.setCaption("Tavora");
    shell::gMainForm = &mainForm;
    profileeditor::addScreens(shell::screens());
}

void EditorFixture::TearDown() {
    testsupport::resetProgramState();
    if (mainForm.isLoaded()) {
        mainForm.unload();
    }
    shell::gMainForm = nullptr;
}

std::int32_t EditorFixture::storeProfile(const StoredCase& s) {
    auto& db = shell::gProfilesDb;
    db.execute("INSERT INTO Users (FirstName, LastName, Gender) VALUES (?, ?, ?)",
               {s.first, s.last, s.gender});
    const auto id = static_cast<std::int32_t>(db.lastInsertRowId());
    const basic::Date day = basic::Date::fromYmd(2026, 1, 2);
    db.execute(
        "INSERT INTO UserProfile (UserID, Weight, WeightRate, WeightGoal, ActivityLvl, Age, "
        "PRTarget, TargetHR, DietType, DietProgram, TargetBF, SustainCalories, TargetCal, "
        "ProfDate, ProfTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '10:00:00')",
        {id, s.weight, s.rate, s.goal, s.activity, s.age, s.prTarget, s.heartRate, s.dietType,
         s.program, s.targetBF, s.sustain, s.target, day});
    for (std::size_t r = 0; r < 8; ++r) {
        const double calories = s.target * s.shares[r] / 100;
        db.execute(
            "INSERT INTO UserNutrLvl (\"Date\", UserID, NutrCode, InputValue, Percent, NutrLvl) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {day, id, profiles::kMacronutrientRowTable[r].nutrCode, calories, s.shares[r],
             static_cast<double>(static_cast<int>(calories / 18))});
    }
    for (std::size_t i = 0; i < 8; ++i) {
        db.execute(
            "INSERT INTO UserNutrLvl (\"Date\", UserID, NutrCode, InputValue, NutrLvl) "
            "VALUES (?, ?, ?, ?, ?)",
            {day, id, profiles::kAdditionalNutrientTable[i].nutrCode, s.amounts[i],
             static_cast<double>(i + 3)});
    }
    for (int code : {292, 293}) {
        db.execute(
            "INSERT INTO UserNutrLvl (\"Date\", UserID, NutrCode, InputValue, NutrLvl) "
            "VALUES (?, ?, ?, 7, 3)",
            {day, id, code});
    }
    if (s.measurements) {
        db.execute(
            "INSERT INTO Measurements (MeasureDate, UserID, RBicep, RForearm, RThigh, RCalf, "
            "Chest, Waist, Abdomen, Buttocks, Height, CurrentBMI, TargetBMI, BodyFat) "
            "VALUES (?, ?, 12, 10, 22, 15, ?, ?, 36, 40, ?, 24.456, 22, 28)",
            {day, id, s.chest, s.waist, s.height});
    }
    return id;
}

frmEditProfile* EditorFixture::openEditor(std::int32_t userId) {
    shell::gEditProfileID = userId;
    auto& form = shell::screens().load("frmEditProfile");
    if (!form.isLoaded()) {
        return nullptr;
    }
    form.show();  // modeless here: the test stands in for the modal loop
    return &dynamic_cast<frmEditProfile&>(form);
}

void EditorFixture::clickItem(frmEditProfile& editor, int item) {
    host.mouseDown(editor.lstEditProfileNavigator, ui::mouse::Left);
    editor.lstEditProfileNavigator.userSelect(item - 1);
}

std::int64_t EditorFixture::count(const std::string& sql, const db::Params& params) {
    return shell::gProfilesDb.scalar(sql, params).toInteger();
}

basic::Variant EditorFixture::value(const std::string& sql, const db::Params& params) {
    return shell::gProfilesDb.scalar(sql, params);
}

std::string EditorFixture::snapshot() {
    std::string all;
    for (const char* table : {"Users", "UserProfile", "UserNutrLvl", "Measurements"}) {
        auto rows = shell::gProfilesDb.openRecordset(
            std::string("SELECT * FROM ") + table + " ORDER BY rowid", db::RecordsetType::Snapshot);
        for (; !rows.eof(); rows.moveNext()) {
            for (int i = 0; i < rows.fieldCount(); ++i) {
                all += rows.field(i).toTextOrEmpty() + "|";
            }
            all += "\n";
        }
    }
    return all;
}

}  // namespace tavora::profileeditor::testing
