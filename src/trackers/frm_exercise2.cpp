/*
 * Runs the screen on which a user picks an exercise, works out the calories burned and records the
 * result in the log. The constructor sets up controls and handlers; Form_Load then fills them from
 * the profile and the newest log row. current_ holds the chosen type, duration_ the seconds behind
 * the duration box, and calculated_ whether the calories fit both. Changing the type or the
 * duration drops the calculation, and recording needs a new one. typed_ keeps the texts last
 * loaded or saved, so that a close from outside can ask about changes.
 */
#include "trackers/frm_exercise2.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "intake/calorie_balance.h"
#include "mainwindow/screen_menus.h"
#include "platform/basic/clock.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/basic/text.h"
#include "platform/ui/host.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"
#include "trackers/delete_popup.h"

namespace tavora::trackers {

namespace {

void say(const std::string& text) {
    ui::msgBox(text);
}

// An empty value gives an empty text here, while countOf gives "0" so that the box still passes
// the number checks.
std::string textOf(const basic::Variant& value) {
    return value.isNull() ? std::string() : value.toText();
}

// A whole-number text of a value, "0" for none.
std::string countOf(const basic::Variant& value) {
    return value.isNumber() ? basic::cStr(value.toDouble()) : std::string("0");
}

// Runs one step; a failure is reported with the place and the work goes on.
// Whether the step succeeded.
bool trappedStep(const std::function<void()>& step, const char* place) {
    try {
        step();
        return true;
    } catch (const std::exception&) {
        // currentError throws the handled exception again, so it must be called inside this catch
        // block.
        const auto error = shell::currentError();
        say("Error " + std::to_string(error.number()) + " " + error.description() + " in " + place);
        return false;
    }
}

}  // namespace

// Sets up looks, data binding and handlers, but fills in no profile data. That waits for
// Form_Load, since the record source and the figures depend on the profile that is current then.
frmExercise2::frmExercise2() : Form("frmExercise2", ui::FormKind::MdiChild) {
    setCaption("Exercise Recorder");
    setControlBox(false);
    setWindowState(ui::WindowState::Maximized);
    setBackColor(ui::rgb(192, 192, 192));

    pctExerciseInfo.setBordered(false);
    pctExerciseInfo.setBackColor(ui::rgb(192, 192, 192));
    ssdExerDate.setToolTipText("Select the date on which you would like the exercise recorded.");
    sscExercises.setStyle(ui::ComboStyle::DropDownCombo);
    sscExercises.setLocked(true);  // a name is chosen from the list, never typed
    cmdAddExercise.setPicture((shell::gProgramFolder / "Graphics" / "AddExercise.png").string());
    cmdAddExercise.setCaption("Add");
    cmdAddExercise.setToolTipText("Click here to add a new exercise to the list on the left.");
    cmdDelete.setPicture((shell::gProgramFolder / "Graphics" / "DeleteExercise.png").string());
    cmdDelete.setCaption("Delete");
    cmdDelete.setToolTipText("Click here to delete the exercise shown in the list to the left.");
    cmdCalculate.setCaption("Calculate Calories Burned");
    cmdCalculate.setToolTipText(
        "Click here to calculate the calories burned for the selected exercise.");
    cmdRecordExercise.setCaption("Record This Exercise");
    cmdRecordExercise.setToolTipText("Click here to record the selected exercise.");

    for (const auto& [label, text] : std::initializer_list<std::pair<ui::Label*, const char*>>{
             {&lblDurationSpin, "h  m  s"},
             {&lblDuration, "Duration"},
             {&lblDistance, "Dist/Wt."},
             {&lblReps, "Reps/Resist *"},
             {&lblSets, "Sets *"},
             {&lblHeartRate, "Heart Rate *"},
             {&lblCaloriesBurned, "Cal. Burned"},
             {&lblCaloriesToday, "Cal. Today"},
             {&lblTrgtCals, "Target Cal. *"},
             {&lblTrgtDuration, "Target Dur."}}) {
        label->setCaption(text);
        label->setTransparent(true);
        label->setWordWrap(false);
    }
    spnHours.setToolTipText("Use this spinner to change the hours.");
    spnMinutes.setToolTipText("Use this spinner to change the minutes.");
    spnSeconds.setToolTipText("Use this spinner to change the seconds.");
    // The box just displays duration_, which the three spinners change; typing here would leave
    // the two out of step.
    txtDuration.setLocked(true);
    txtDuration.setToolTipText("Duration you performed this exercise.");
    txtDistance.setToolTipText("Enter distance or weight if appropriate.");
    txtReps.setLocked(true);
    txtSets.setLocked(true);
    txtHeartRate.setLocked(true);
    txtTrgtCals.setLocked(true);
    txtReps.setToolTipText("Enter repetitions by using the spinner to the left.");
    txtSets.setToolTipText("Enter sets by using the spinner to the left.");
    txtHeartRate.setToolTipText("Enter your heart rate by using the spinner to the left.");
    txtTrgtCals.setToolTipText(
        "Displays the target calorie amount you set for yourself for this date.");
    txtTrgtDuration.setToolTipText(
        "This is the daily exercise duration target window that will appear on the daily "
        "exercise duration graph. The time entered is in minutes.");
    spnReps.setToolTipText("Enter repetitions by using this spinner.");
    spnSets.setToolTipText("Enter sets by using this spinner.");
    spnHeartRate.setToolTipText("Enter your heart rate by using this spinner.");
    spnTrgtCals.setToolTipText(
        "Enter how many calories you would like to burn each day with exercise by using this "
        "spinner.");
    spnTrgtDuration.setToolTipText(
        "Enter how many minutes you would like to exercise each day by using this spinner.");
    txtCaloriesBurned.setLocked(true);
    txtCaloriesBurned.setForeColor(ui::rgb(0, 0, 255));
    txtCaloriesBurned.setToolTipText(
        "Displays how many calories you burned for this exercise.  See button above.");
    txtCaloriesToday.setLocked(true);
    txtCaloriesToday.setForeColor(ui::rgb(0, 128, 0));
    txtCaloriesToday.setToolTipText("Displays how many calories you have burned today.");
    chkWarmUp.setCaption("Warm Up");
    chkWarmUp.setToolTipText("Check here if you warmed up for this exercise.");
    chkCoolDown.setCaption("Cool Down");
    chkCoolDown.setToolTipText("Check here if you cooled down for this exercise.");

    pctGramInfoBack.setBordered(false);
    pctGramInfoBack.setBackColor(ui::colors::White);
    for (const auto& [caption, text, value, colour] :
         std::initializer_list<std::tuple<ui::Label*, const char*, ui::Label*, ui::Color>>{
             {&lblWeightCaption, "Current Weight:", &lblCurrentWeight, ui::rgb(0, 0, 255)},
             {&lblBodyFatCaption, "Body Fat %:", &lblBodyFatPercentage, ui::rgb(0, 128, 0)},
             {&lblBMICaption, "Body Mass Index:", &lblBMI, ui::rgb(0, 192, 0)},
             {&lblPRtarget, "PRTarget:", &lblPointsTotal, ui::rgb(128, 0, 128)},
             {&lblPointsCaption, "PR Total:", &lblPoints, ui::rgb(255, 102, 0)},
             {&Label18, "Credit:", &lblCalorieBank, ui::rgb(0, 192, 0)}}) {
        caption->setCaption(text);
        caption->setTransparent(true);
        caption->setWordWrap(false);
        value->setForeColor(colour);
        value->setTransparent(true);
        value->setWordWrap(false);
    }
    lblCurrentWeight.setToolTipText("Current weight, update in Edit Personal Profile section.");
    lblBodyFatPercentage.setToolTipText(
        "Current body fat percentage, update in Edit Personal Profile section.");
    lblBMI.setToolTipText("Current body mass index, update in Edit Personal Profile section.");
    Label18.setForeColor(ui::rgb(0, 192, 0));

    arrangeDesign();
    grdExercise.setAllowUpdate(false);
    datUserExercise.setVisible(false);
    // The control gets its query later, in subInitialize, where the user number goes into the
    // text.
    datUserExercise.setDatabase(&shell::gProfilesDb);
    grdExercise.setDataSource(&datUserExercise);

    onLoad = [this] { Form_Load(); };
    onResize = [this] { Form_Resize(); };
    // An unload by code passes without a question. For a close from outside, settleTypedText says
    // whether it may go on, hence the negation.
    onQueryUnload = [this](bool& cancel, ui::UnloadMode mode) {
        if (shell::closedFromOutside(mode)) {
            cancel = !settleTypedText();
        }
    };
    cmdAddExercise.onClick = [this] { subAddExercise(); };
    cmdDelete.onClick = [this] { cmdDelete_Click(); };
    cmdCalculate.onClick = [this] { cmdCalculate_Click(); };
    cmdRecordExercise.onClick = [this] { subSaveRecord(); };
    sscExercises.onClick = [this] { sscExercises_Click(); };
    // The calories and points shown belong to the chosen day, so each change of date reads them
    // anew.
    ssdExerDate.onChange = [this] { showDayFigures(); };
    grdExercise.onColumnSetUp = [this] { setUpColumns(); };
    // With several rows selected, the last bookmark in the list fills the boxes. An empty
    // selection leaves them as they are.
    grdExercise.onSelChange = [this] {
        if (!grdExercise.selBookmarks().empty()) {
            fillFromRow(grdExercise.rowOf(grdExercise.selBookmarks().back()));
        }
    };
    grdExercise.onMouseDown = [](const ui::MouseEventArgs& args) {
        if (args.button == ui::mouse::Right) {
            popUpDeleteMenu("mnuDeleteExercise");
        }
    };
    // The steps are in seconds, so minutes carry into hours: one minute up from 00:59:00 gives
    // 01:00:00.
    spnHours.onSpinUp = [this] { stepDuration(3600); };
    spnHours.onSpinDown = [this] { stepDuration(-3600); };
    spnMinutes.onSpinUp = [this] { stepDuration(60); };
    spnMinutes.onSpinDown = [this] { stepDuration(-60); };
    spnSeconds.onSpinUp = [this] { stepDuration(1); };
    spnSeconds.onSpinDown = [this] { stepDuration(-1); };
    // The handlers copy the box pointer and the step, so they stay valid after this list is gone.
    // The two targets move by 5 and the other boxes by 1.
    for (const auto& [spinner, box, step] :
         std::vector<std::tuple<ui::SpinButton*, ui::TextBox*, int>>{
             {&spnReps, &txtReps, 1},
             {&spnSets, &txtSets, 1},
             {&spnHeartRate, &txtHeartRate, 1},
             {&spnTrgtCals, &txtTrgtCals, 5},
             {&spnTrgtDuration, &txtTrgtDuration, 5}}) {
        spinner->onSpinUp = [this, box, step] { spinBox(*box, step); };
        spinner->onSpinDown = [this, box, step] { spinBox(*box, -step); };
    }
    // These checks run on every change of text, whether typed, spun or set by code, so code must
    // write a number of 0 or more into these boxes or the user gets a message.
    txtCaloriesBurned.onChange = [this] { numberCheck(txtCaloriesBurned, "Calories Burned"); };
    txtHeartRate.onChange = [this] { numberCheck(txtHeartRate, "Heart Rate"); };
    txtReps.onChange = [this] { numberCheck(txtReps, "Repetitions"); };
    txtTrgtCals.onChange = [this] { numberCheck(txtTrgtCals, "Target Calories"); };
    txtTrgtDuration.onChange = [this] { numberCheck(txtTrgtDuration, "Target Duration"); };
}

void frmExercise2::Form_Load() {
    show();
    subInitialize();
    // loadDefaults drops the calculation through chooseType, but returns before that when the log
    // is empty; this line covers that case.
    calculated_ = false;
    if (shell::gMainForm != nullptr) {
        mainwindow::subSetScreenMenus(*shell::gMainForm, mainwindow::ScreenMenus::ExerciseRecorder);
    }
}

// Fills the whole screen for the current profile. The order matters: the log query must be
// refreshed and the type list loaded before loadDefaults, which reads the newest row and looks up
// its type in the list.
void frmExercise2::subInitialize() {
    shell::gScreenMode = "EC";
    // False means that the profile row could not be read and the user has been told. The target
    // heart rate is then not asked for below, which avoids a second failure.
    const bool profileRow = fillFigures();
    ssdExerDate.setDate(basic::today());
    txtCaloriesToday.setText(std::to_string(caloriesOfDay(basic::today())));
    grdExercise.setCaption("Exercises Recorded by " + shell::gUserName);
    // 45 minutes, shown as "00:45:00". loadDefaults replaces it with the newest row's duration,
    // and it stays when that text cannot be read.
    duration_ = 45 * 60;
    showDuration();
    // The user number is part of the query text, so it must be built again for each profile.
    datUserExercise.setRecordSource(exerciseLogQuery());
    grdExercise.removeColumns();
    datUserExercise.refresh();
    reloadTypes();
    // This stays when the log has rows; with an empty log, loadDefaults writes 125 over it.
    txtHeartRate.setText(profileRow ? textOf(shell::gTargetHR()) : std::string("0"));
    loadDefaults();
    // Comes after all filling, so that the loaded texts do not count as changes and an untouched
    // screen closes without a question.
    typed_.keep();
    ui::host().doEvents();
}

bool frmExercise2::fillFigures() {
    // A profile without a profile row has no calorie target or weight: that
    // is told once, and no figure of the previous profile stays.
    lblCalorieBank.setCaption("");
    lblCurrentWeight.setCaption("");
    // Both figures are read in one step, so a missing profile row brings one message instead of
    // two. The captions were emptied before, so whatever was not reached stays blank.
    const bool profileRow = trappedStep(
        [this] {
            lblCalorieBank.setCaption(intake::f_Calorie_Bank(lblCalorieBank, Label18));
            lblCurrentWeight.setCaption(textOf(shell::gWeight()));
        },
        "subInitialize");
    // Read outside the trapped step, because measurements have their own table and can exist
    // without a profile row.
    auto rs = shell::gProfilesDb.openRecordset(
        "SELECT BodyFat, CurrentBMI FROM Measurements WHERE UserID = ? ORDER BY MeasureDate",
        db::RecordsetType::Snapshot, {static_cast<int>(shell::gUserID)});
    std::string bodyFat = "N/A";
    std::string bmi = "N/A";
    if (!rs.eof()) {
        // The rows are sorted by date, so the last one is the newest measurement.
        rs.moveLast();
        // Each figure is tested by itself, so a measurement with body fat but no BMI shows the
        // first and "N/A" for the second.
        if (rs["BodyFat"].isNumber()) {
            bodyFat = basic::format(rs["BodyFat"].toDouble(), "##0");
        }
        if (rs["CurrentBMI"].isNumber()) {
            bmi = basic::format(rs["CurrentBMI"].toDouble(), "##0.00");
        }
    }
    lblBodyFatPercentage.setCaption(bodyFat);
    lblBMI.setCaption(bmi);
    return profileRow;
}

// Called by loadDefaults and on each change of the date box. The calories are summed from the log
// here, whereas recording and deleting adjust the number already shown.
void frmExercise2::showDayFigures() {
    txtCaloriesToday.setText(std::to_string(caloriesOfDay(ssdExerDate.date())));
    lblPoints.setCaption(intake::f_Points_Daily(ssdExerDate.date()));
    lblPointsTotal.setCaption(intake::f_Points_Target());
}

// Prepares the boxes for the next entry: fixed starting values for an empty log, else the values
// of the newest row. The date is set to today in both cases, and the check boxes are cleared
// rather than copied from the row.
void frmExercise2::loadDefaults() {
    chkWarmUp.setValue(0);
    chkCoolDown.setValue(0);
    ssdExerDate.setDate(basic::today());
    showDayFigures();
    auto& log = datUserExercise.recordset();
    if (log.eof()) {
        txtHeartRate.setText("125");
        duration_ = 45 * 60;
        showDuration();
        txtDistance.setText("0");
        txtReps.setText("0");
        txtSets.setText("0");
        txtTrgtCals.setText("200");
        txtTrgtDuration.setText("30");
        return;
    }
    // The query sorts by date downwards, so the first row is one of the newest day.
    log.moveFirst();
    // storedDuration throws when the text is not "hh:nn:ss". The assignment then does not happen,
    // and duration_ keeps the 45 minutes set by subInitialize.
    trappedStep([&] { duration_ = storedDuration(log["Duration"].toTextOrEmpty()); },
                "subInitialize");
    showDuration();
    const std::string name = log["ExerciseName"].toTextOrEmpty();
    std::optional<ExerciseType> type;
    // Looked up by the name in the row, not its number. When several types share the name, the
    // first in the list is taken.
    for (const auto& candidate : exerciseTypes()) {
        if (candidate.name == name) {
            type = candidate;
            break;
        }
    }
    // Set before chooseType, which writes the text just when it finds a type. A name whose type
    // has been deleted therefore still shows.
    sscExercises.setText(name);
    chooseType(type, isUnratedExercise(name));
    txtDistance.setText(log["Distance"].toTextOrEmpty());
    // countOf turns missing numbers into "0", which numberCheck accepts; an empty text might not
    // pass it.
    txtReps.setText(countOf(log["Repetitions"]));
    txtTrgtCals.setText(countOf(log["TargetCalories"]));
    txtSets.setText(countOf(log["Sets"]));
    txtTrgtDuration.setText(countOf(log["TargetDuration"]));
}

void frmExercise2::showDuration() {
    txtDuration.setText(durationText(duration_));
}

// Rebuilds the list from the table and puts the shown text back, so callers that want another text
// must set it before the call, as cmdDelete_Click does, or after it, as fillFromRow does.
void frmExercise2::reloadTypes() {
    const std::string shown = sscExercises.text();
    sscExercises.clear();
    for (const auto& type : exerciseTypes()) {
        sscExercises.addItem(type.name);
        // newIndex is the place of the item just added, so the type's number lands on its own
        // name. The number is what tells two types of one name apart.
        sscExercises.setItemData(sscExercises.newIndex(), type.number);
    }
    sscExercises.setText(shown);
}

// Makes a type the current one, or none when it is empty, and drops the calculation made for the
// former one. The notice comes last, when the screen already shows the new choice.
void frmExercise2::chooseType(std::optional<ExerciseType> type, bool notice) {
    current_ = std::move(type);
    forgetCalculation();
    if (current_) {
        // findItem gives a starting place, and the loop goes on until the number matches too. If
        // items 4 and 5 are both "Rowing" with numbers 12 and 30, type 30 is found at 5. A
        // negative index skips the loop.
        const int index = sscExercises.findItem(current_->name);
        for (int i = index; i >= 0 && i < sscExercises.listCount(); ++i) {
            if (sscExercises.itemData(i) == current_->number) {
                sscExercises.setText(sscExercises.list(i));
                break;
            }
        }
    }
    if (notice) {
        showUnratedExerciseNotice();
    }
}

void frmExercise2::sscExercises_Click() {
    const int index = sscExercises.listIndex();
    if (index < 0) {
        return;
    }
    // Read from the table again, not from the list, so the rule is the stored one. A type that no
    // longer exists comes back empty and leaves no type chosen.
    const auto type = exerciseType(static_cast<std::int32_t>(sscExercises.itemData(index)));
    chooseType(type, type && isUnratedExercise(type->name));
}

void frmExercise2::cmdCalculate_Click() {
    subCalculateCalories();
}

void frmExercise2::subCalculateCalories() {
    if (!current_) {
        say("Choose an exercise from the list before calculating the calories burned.");
        return;
    }
    // The weight is the caption that fillFigures wrote, so it changes when the screen is filled
    // again. A caption that is not a number gives an empty result and the message below.
    const auto burned = caloriesBurned(lblCurrentWeight.caption(), current_->rule, duration_);
    if (!burned) {
        say("Your current weight is not a number.  Enter your weight in your personal profile "
            "before calculating the calories burned.");
        return;
    }
    txtCaloriesBurned.setText(std::to_string(*burned));
    // Set after the text is written; subSaveRecord refuses to record without it.
    calculated_ = true;
}

// True when the close may go on. Unchanged texts decide that without a question, and a save that
// fails a check returns false, so the window stays open with the entry in it.
bool frmExercise2::settleTypedText() {
    return !typed_.changed() || shell::askToSaveChanges("the exercise entry", "Record Exercise?",
                                                        [this] { return subSaveRecord(); });
}

// Checks the entry, writes it to the log and brings the screen in line. Returns false, after
// telling the user why, when a check or the insert fails. It serves both the record button and
// settleTypedText, which needs that result.
bool frmExercise2::subSaveRecord() {
    if (isUnratedExercise(sscExercises.text())) {
        // Such a type has no burn rule, so whatever the box shows is replaced by 0 before the
        // checks read it.
        txtCaloriesBurned.setText("0");
    }
    struct Check {
        bool passes;
        const char* message;
    };
    // The checks run in this order and the first that fails is the one told. The last one guards
    // the use of current_ below, which must not be read while empty.
    const std::vector<Check> checks{
        {calculated_, "Enter Calories Burned or click Calculate before saving"},
        {duration_ > 0, "You must enter a duration greater then zero"},
        {isCountText(txtCaloriesBurned.text()), "Calories burned must be a numeric input"},
        {isCountText(txtReps.text()), "Repetitions field must be a numeric input"},
        {isCountText(txtTrgtCals.text()), "Target Calories field must be a numeric input"},
        {isCountText(txtTrgtDuration.text()), "Target Duration field must be a numeric input"},
        {isCountText(txtHeartRate.text()), "Heart Rate field must be a numeric input"},
        {current_.has_value(), "Choose an exercise from the list before recording it."},
    };
    for (const auto& check : checks) {
        if (!check.passes) {
            say(check.message);
            return false;
        }
    }
    if (txtDistance.text().empty()) {
        // An empty distance is stored as one blank.
        txtDistance.setText(" ");
    }
    ExerciseEntry entry;
    entry.exerciseId = current_->number;
    entry.exerciseName = sscExercises.text();
    entry.date = ssdExerDate.date();
    entry.presentWeight = basic::toNumber(lblCurrentWeight.caption()).value_or(0);
    // Written from duration_ in the form that storedDuration can read back when the row fills the
    // screen again.
    entry.duration = durationText(duration_);
    entry.targetCalories = basic::val(txtTrgtCals.text());
    // isCountText lets fractions pass, while this field is a whole number, so the value goes
    // through cLng.
    entry.targetDuration = basic::cLng(basic::val(txtTrgtDuration.text()));
    entry.heartRate = basic::val(txtHeartRate.text());
    entry.sets = basic::cLng(basic::val(txtSets.text()));
    entry.warmUp = chkWarmUp.isChecked();
    entry.coolDown = chkCoolDown.isChecked();
    entry.distance = txtDistance.text();
    entry.repetitions = basic::val(txtReps.text());
    entry.calories = basic::cLng(basic::val(txtCaloriesBurned.text()));
    // On failure the boxes, calculated_ and typed_ stay as they are, so the user can record again
    // without entering anything anew.
    try {
        addExerciseEntry(entry);
    } catch (const std::exception&) {
        const auto error = shell::currentError();
        say("Error " + std::to_string(error.number()) + "  " + error.description() +
            " in subSaveRecord");
        return false;
    }
    if (entry.date == ssdExerDate.date()) {
        // The new calories are added to the number shown: 300 in the box and 250 recorded give
        // 550. The sum is made in 64 bits so that it cannot overflow the 32-bit parts.
        const auto total =
            static_cast<std::int64_t>(basic::val(txtCaloriesToday.text())) + entry.calories;
        txtCaloriesToday.setText(std::to_string(total));
    }
    datUserExercise.refresh();
    // A second press of the record button is refused until the calories are calculated again,
    // which keeps one exercise from being logged twice by accident.
    calculated_ = false;
    // The recorded texts now count as stored, so closing afterwards asks nothing.
    typed_.keep();
    return true;
}

void frmExercise2::subDeleteRecord() {
    const auto marks = grdExercise.selBookmarks();
    if (marks.empty()) {
        ui::msgBox("No entry was selected for deletion.", ui::Buttons::OK, ui::Icon::Information,
                   "No exercise selected.");
        return;
    }
    // The calories are added up before removeRows, because the rows cannot be read once they are
    // gone.
    auto& log = datUserExercise.recordset();
    std::int64_t dropped = 0;
    for (const auto& mark : marks) {
        log.setBookmark(mark);
        // The box shows one day, so rows of other days must not lower it. With 550 shown, deleting
        // 300 of that day and 200 of another leaves 250.
        if (log["ExerDate"].toDate() == ssdExerDate.date() && log["Calories"].isNumber()) {
            dropped += log["Calories"].toInteger();
        }
    }
    log.removeRows(marks);
    const auto total = static_cast<std::int64_t>(basic::val(txtCaloriesToday.text())) - dropped;
    txtCaloriesToday.setText(std::to_string(total));
    // The marks belong to removed rows, so they are cleared before the grid loads its rows again.
    grdExercise.clearSelection();
    datUserExercise.refresh();
}

void frmExercise2::subAddExercise() {
    const auto name = ui::inputBox("Enter Exercise Name", "Add New Exercise");
    if (!name || basic::trim(*name).empty()) {
        return;
    }
    // Names are compared without regard to letter case, so "rowing" is refused when "Rowing"
    // exists.
    for (const auto& type : exerciseTypes()) {
        if (basic::lcase(type.name) == basic::lcase(*name)) {
            ui::msgBox("\"" + type.name + "\" is already in the list of exercises.",
                       ui::Buttons::OK, ui::Icon::Exclamation, "Add New Exercise");
            return;
        }
    }
    const auto rate = ui::inputBox(
        "Enter Calories Burned per Hour at your present weight\r\n(Optional; If you do not know "
        "the calories per hour \r\nthen enter 0 or leave blank).",
        "Add New Exercise");
    // Cancelling the second box gives up the whole addition, while leaving it blank goes on with a
    // rate of 0.
    if (!rate) {
        return;
    }
    double calories = 0;
    if (!basic::trim(*rate).empty()) {
        const auto number = basic::toNumber(*rate);
        if (!number || *number < 0) {
            ui::msgBox("The calories per hour must be a number of 0 or more.", ui::Buttons::OK,
                       ui::Icon::Exclamation, "Add New Exercise");
            return;
        }
        calories = *number;
    }
    // The type is stored with Delta 0, so its rate does not depend on weight: 400 stays 400 per
    // hour for everyone.
    const auto number = addExerciseType(*name, calories);
    // Added to the open list directly, so it can be chosen at once. It stands in name order after
    // the next reloadTypes.
    sscExercises.addItem(*name);
    sscExercises.setItemData(sscExercises.newIndex(), number);
}

// Deletes the type the list shows: the item chosen when it shows that name
// (one of two types of one name), else the first type of that name, as when
// a log row put its name there.  Nothing happens when no type has it.
void frmExercise2::cmdDelete_Click() {
    const int index = sscExercises.listIndex();
    // The item's number is trusted just while the item's text is the one shown, since code can
    // change the text without choosing an item.
    const auto number = index >= 0 && sscExercises.list(index) == sscExercises.text()
                            ? std::optional(static_cast<std::int32_t>(sscExercises.itemData(index)))
                            : exerciseTypeNamed(sscExercises.text());
    if (!number) {
        return;
    }
    deleteExerciseType(*number);
    // Must come before reloadTypes, which puts back the text it finds; otherwise the deleted name
    // would show again.
    sscExercises.setText("Select Exercise");
    reloadTypes();
    // The deleted type must not stay chosen, or it could still be used to calculate and record.
    current_.reset();
    forgetCalculation();
}

// Fills the boxes from a grid row as a pattern for a new entry. Each field is its own trapped
// step, so an unreadable one is reported and the rest are still filled. A negative row is ignored.
void frmExercise2::fillFromRow(int row) {
    if (row < 0) {
        return;
    }
    auto field = [&](const char* name) { return grdExercise.rowField(row, name); };
    // Whether a type is chosen, and which: a row that changes it drops the calculation.
    const auto chosenType = [this] {
        // The flag tells "no type" apart from a type with number 0.
        return std::pair(current_.has_value(), current_ ? current_->number : 0);
    };
    const auto typeBefore = chosenType();
    const auto durationBefore = duration_;
    trappedStep([&] { txtHeartRate.setText(countOf(field("HeartRate"))); }, "grdExercise");
    trappedStep(
        [&] {
            // If this throws, neither duration_ nor its box changes, so the two still agree.
            duration_ = storedDuration(field("Duration").toTextOrEmpty());
            showDuration();
        },
        "grdExercise");
    trappedStep([&] { chkWarmUp.setValue(field("W").toInteger() != 0 ? 1 : 0); }, "grdExercise");
    trappedStep([&] { chkCoolDown.setValue(field("C").toInteger() != 0 ? 1 : 0); }, "grdExercise");
    // The row's own date is not taken over, as the entry made from it is for today.
    trappedStep([&] { ssdExerDate.setDate(basic::today()); }, "grdExercise");
    trappedStep(
        [&] {
            reloadTypes();
            if (auto type =
                    exerciseType(static_cast<std::int32_t>(field("ExerciseID").toInteger()))) {
                current_ = type;
            }
            // Set after reloadTypes, which would otherwise put the former text back over it.
            sscExercises.setText(field("ExerciseName").toTextOrEmpty());
        },
        "grdExercise");
    trappedStep([&] { txtDistance.setText(field("Distance").toTextOrEmpty()); }, "grdExercise");
    trappedStep([&] { txtReps.setText(countOf(field("Repetitions"))); }, "grdExercise");
    trappedStep([&] { txtTrgtCals.setText(countOf(field("TargetCalories"))); }, "grdExercise");
    trappedStep([&] { txtTrgtDuration.setText(countOf(field("TargetDuration"))); }, "grdExercise");
    // Compared with the state before the steps, so a row of the same type and duration keeps a
    // calculation that still fits.
    if (chosenType() != typeBefore || duration_ != durationBefore) {
        forgetCalculation();
    }
    // Texts filled from a row are not the user's typing, so they must not bring up the question on
    // closing.
    typed_.keep();
}

// Called wherever the type or the duration changes, since the calories depend on both. An empty
// box is left empty; any other text becomes "0", which passes the check tied to the box.
void frmExercise2::forgetCalculation() {
    calculated_ = false;
    if (!txtCaloriesBurned.text().empty()) {
        txtCaloriesBurned.setText("0");
    }
}

void frmExercise2::numberCheck(ui::TextBox& box, const char* what) {
    if (isCountText(box.text())) {
        return;
    }
    say(std::string(what) + " entry must be a positive whole number");
    // "0" passes isCountText, so the change made here does not bring the message up again.
    box.setText("0");
}

void frmExercise2::spinBox(ui::TextBox& box, int step) {
    // Stops at 0 but has no upper limit: 200 with step 5 gives 205, and 3 with step -5 gives 0.
    const double value = std::max(0.0, basic::val(box.text()) + step);
    box.setText(basic::cStr(value));
    ui::host().doEvents();
}

void frmExercise2::stepDuration(int step) {
    // The namespace is needed: inside the class the plain name finds this member, which hides the
    // function of the same name that keeps the result between 0 and 23:59:59.
    duration_ = trackers::stepDuration(duration_, step);
    // The calories shown were for the former duration.
    forgetCalculation();
    showDuration();
    ui::host().doEvents();
}

}  // namespace tavora::trackers
