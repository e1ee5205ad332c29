/*
 * Fills the shared profile state from the database for the id in gUserID. subLoadProfile2 runs a
 * chain of trapped steps whose order matters: the Users row is opened before the name is built
 * from it, and the profile cursor is placed before gWeightGoal and gTargetBF are read. gNutrBars
 * must already hold its nutrient codes, as targets are matched by code. Both recordsets stay open
 * in shared state afterwards.
 */
#include "shell/module3.h"

#include "platform/basic/numeric.h"
#include "platform/ui/form.h"
#include "shell/nutrient_table.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::shell::Module3 {

namespace {

constexpr const char* kPlace = "subLoadProfile2";

void step(const std::function<void()>& body) {
    runTrappedStep(body, kPlace, kPlace);
}

}  // namespace

void subPointProfileCursor() {
    // The old recordset goes first, so a failing query leaves the cursor empty instead of on the
    // previous profile's rows.
    gUserProfile2Rs.reset();
    gUserProfile2Rs.emplace(gProfilesDb.openRecordset(
        "SELECT * FROM UserProfile WHERE UserID = ? ORDER BY ProfDate ASC",
        db::RecordsetType::Dynaset, {static_cast<int>(gUserID)}));
    gUserProfile2Rs->moveLast();
}

void subLoadProfile2(MenuItems menus) {
    for (auto& record : gNutrBars) {
        record.TargetBars = 0;
    }
    step([] {
        gUsersRs.reset();
        gUsersRs.emplace(gProfilesDb.openRecordset("SELECT * FROM Users WHERE UserID = ?",
                                                   db::RecordsetType::Dynaset,
                                                   {static_cast<int>(gUserID)}));
        gUsersRs->moveFirst();
    });
    step([] {
        // Empty when the step above could not open the recordset; raising an error avoids reading
        // an empty optional.
        if (!gUsersRs) {
            throw basic::Error(basic::err::NoCurrentRecord);
        }
        gUserName = gUsersRs->field("FirstName").toTextOrEmpty() + " " +
                    gUsersRs->field("LastName").toTextOrEmpty();
    });
    step([] {
        auto levels =
            gProfilesDb.openRecordset("SELECT * FROM UserNutrLvl WHERE UserID = ?",
                                      db::RecordsetType::Snapshot, {static_cast<int>(gUserID)});
        for (; !levels.eof(); levels.moveNext()) {
            // Each row is a step of its own, so one that cannot be converted is reported and the
            // loop goes on.
            step([&levels] {
                auto position = StandardLib::FindNutrient(
                    static_cast<std::int32_t>(levels.field("NutrCode").toInteger()));
                // FindNutrient gives -1 for an unknown code, which must not become an index; a
                // code found at 12 sets record 12.
                if (position >= 1) {
                    gNutrBars[static_cast<std::size_t>(position)].TargetBars =
                        basic::cLng(levels.field("NutrLvl").toDouble());
                }
            });
        }
    });
    step([] { subPointProfileCursor(); });
    // value() throws when there is no cursor, so gWeightGoal then keeps its earlier value.
    step([] { gWeightGoal = basic::cInt(gUserProfile2Rs.value().field("WeightGoal").toDouble()); });
    step([] { gTargetBF = basic::cInt(gUserProfile2Rs.value().field("TargetBF").toDouble()); });
    if (gMainForm != nullptr && menus == MenuItems::Enable) {
        // An item whose command is not part of this build stays disabled.
        if (auto* item = gMainForm->menu("mnuPrintProfile"); item != nullptr && item->onClick) {
            item->setEnabled(true);
        }
    }
}

}  // namespace tavora::shell::Module3
