#pragma once

#include <optional>
#include <string>

#include "platform/ui/buttons.h"
#include "platform/ui/data_control.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/label.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/range_controls.h"
#include "platform/ui/text_box.h"
#include "shell/unsaved_text.h"
#include "trackers/exercise_log.h"

namespace tavora::trackers {

// The exercise recorder: one pending exercise entry, calculated and
// recorded into the profile's exercise log, the profile's figures and the
// log in a grid.
class frmExercise2 : public ui::Form {
  public:
    frmExercise2();

    ui::PictureBox& pctExerciseInfo = add<ui::PictureBox>("pctExerciseInfo");
    ui::DatePicker& ssdExerDate = add<ui::DatePicker>("ssdExerDate", &pctExerciseInfo);
    ui::ComboBox& sscExercises = add<ui::ComboBox>("sscExercises", &pctExerciseInfo);
    ui::CommandButton& cmdAddExercise = add<ui::CommandButton>("cmdAddExercise", &pctExerciseInfo);
    ui::CommandButton& cmdDelete = add<ui::CommandButton>("cmdDelete", &pctExerciseInfo);
    ui::CommandButton& cmdCalculate = add<ui::CommandButton>("cmdCalculate", &pctExerciseInfo);
    ui::CommandButton& cmdRecordExercise =
        add<ui::CommandButton>("cmdRecordExercise", &pctExerciseInfo);
    ui::Label& lblDurationSpin = add<ui::Label>("lblDurationSpin", &pctExerciseInfo);
    ui::SpinButton& spnHours = add<ui::SpinButton>("spnDurationHours", &pctExerciseInfo);
    ui::SpinButton& spnMinutes = add<ui::SpinButton>("spnDurationMinutes", &pctExerciseInfo);
    ui::SpinButton& spnSeconds = add<ui::SpinButton>("spnDurationSeconds", &pctExerciseInfo);
    ui::Label& lblDuration = add<ui::Label>("lblDuration", &pctExerciseInfo);
    ui::TextBox& txtDuration = add<ui::TextBox>("txtDuration", &pctExerciseInfo);
    ui::Label& lblDistance = add<ui::Label>("lblDistance", &pctExerciseInfo);
    ui::TextBox& txtDistance = add<ui::TextBox>("txtDistance", &pctExerciseInfo);
    ui::Label& lblReps = add<ui::Label>("lblReps", &pctExerciseInfo);
    ui::SpinButton& spnReps = add<ui::SpinButton>("spnReps", &pctExerciseInfo);
    ui::TextBox& txtReps = add<ui::TextBox>("txtReps", &pctExerciseInfo);
    ui::Label& lblSets = add<ui::Label>("lblSets", &pctExerciseInfo);
    ui::SpinButton& spnSets = add<ui::SpinButton>("spnSets", &pctExerciseInfo);
    ui::TextBox& txtSets = add<ui::TextBox>("txtSets", &pctExerciseInfo);
    ui::Label& lblHeartRate = add<ui::Label>("lblHeartRate", &pctExerciseInfo);
    ui::SpinButton& spnHeartRate = add<ui::SpinButton>("spnHeartRate", &pctExerciseInfo);
    ui::TextBox& txtHeartRate = add<ui::TextBox>("txtHeartRate", &pctExerciseInfo);
    ui::Label& lblCaloriesBurned = add<ui::Label>("lblCaloriesBurned", &pctExerciseInfo);
    ui::TextBox& txtCaloriesBurned = add<ui::TextBox>("txtCaloriesBurned", &pctExerciseInfo);
    ui::Label& lblCaloriesToday = add<ui::Label>("lblCaloriesToday", &pctExerciseInfo);
    ui::TextBox& txtCaloriesToday = add<ui::TextBox>("txtCaloriesToday", &pctExerciseInfo);
    ui::Label& lblTrgtCals = add<ui::Label>("lblTrgtCals", &pctExerciseInfo);
    ui::SpinButton& spnTrgtCals = add<ui::SpinButton>("spnTrgtCals", &pctExerciseInfo);
    ui::TextBox& txtTrgtCals = add<ui::TextBox>("txtTrgtCals", &pctExerciseInfo);
    ui::Label& lblTrgtDuration = add<ui::Label>("lblTrgtDuration", &pctExerciseInfo);
    ui::SpinButton& spnTrgtDuration = add<ui::SpinButton>("spnTrgtDuration", &pctExerciseInfo);
    ui::TextBox& txtTrgtDuration = add<ui::TextBox>("txtTrgtDuration", &pctExerciseInfo);
    ui::CheckBox& chkWarmUp = add<ui::CheckBox>("chkWarmUp", &pctExerciseInfo);
    ui::CheckBox& chkCoolDown = add<ui::CheckBox>("chkCoolDown", &pctExerciseInfo);

    ui::PictureBox& pctGramInfoBack = add<ui::PictureBox>("pctGramInfoBack");
    ui::Label& lblWeightCaption = add<ui::Label>("lblWeightCaption", &pctGramInfoBack);
    ui::Label& lblCurrentWeight = add<ui::Label>("lblCurrentWeight", &pctGramInfoBack);
    ui::Label& lblBodyFatCaption = add<ui::Label>("lblBodyFatCaption", &pctGramInfoBack);
    ui::Label& lblBodyFatPercentage = add<ui::Label>("lblBodyFatPercentage", &pctGramInfoBack);
    ui::Label& lblBMICaption = add<ui::Label>("lblBMICaption", &pctGramInfoBack);
    ui::Label& lblBMI = add<ui::Label>("lblBMI", &pctGramInfoBack);
    ui::Label& lblPRtarget = add<ui::Label>("lblPRtarget", &pctGramInfoBack);
    ui::Label& lblPointsTotal = add<ui::Label>("lblPointsTotal", &pctGramInfoBack);
    ui::Label& lblPointsCaption = add<ui::Label>("lblPointsCaption", &pctGramInfoBack);
    ui::Label& lblPoints = add<ui::Label>("lblPoints", &pctGramInfoBack);
    ui::Label& Label18 = add<ui::Label>("Label18", &pctGramInfoBack);
    ui::Label& lblCalorieBank = add<ui::Label>("lblCalorieBank", &pctGramInfoBack);

    ui::Grid& grdExercise = add<ui::Grid>("grdExercise");
    ui::DataControl& datUserExercise = add<ui::DataControl>("datUserExercise");

    // Loads the recorder for the current profile.
    void subInitialize();
    void subCalculateCalories();
    // Records the entry as a new log row; false when a check refused it or
    // the write failed (both told).
    bool subSaveRecord();
    // Asks whether a changed entry is to be recorded before the recorder
    // closes or follows another profile; false when the user keeps it
    // (Cancel) or the record was refused.
    bool settleTypedText();
    // Deletes the log rows selected in the grid, in one transaction.
    void subDeleteRecord();
    // Adds an exercise type through two input boxes.
    void subAddExercise();
    // Deletes the exercise type chosen in the list.
    void cmdDelete_Click();
    void cmdCalculate_Click();

    int durationSeconds() const { return duration_; }
    bool calculated() const { return calculated_; }
    const std::optional<ExerciseType>& currentType() const { return current_; }
    // Chooses the list entry at `index` as the user would.
    void sscExercises_Click();

  private:
    void Form_Load();
    void Form_Resize();
    // The places of the controls at the design size; the widths of the
    // caption columns follow their texts.
    void arrangeDesign();
    // The bands and the grid for the screen's present size.
    void arrangeScreen();
    // The entry panel across `width`: the exercise box narrows, and the
    // values take a further line, as far as needed for everything to fit.
    void arrangeEntry(double width);
    // The figures strip across `width`: one row, or two when one is too wide.
    void arrangeFigures(double width);
    // The calorie balancer, weight and body measures; false when the profile
    // has no profile row (reported).
    bool fillFigures();
    void showDayFigures();
    void showDuration();
    void reloadTypes();
    void chooseType(std::optional<ExerciseType> type, bool notice);
    void fillFromRow(int row);
    // A change of the exercise or the duration: the calories calculated
    // before no longer hold.
    void forgetCalculation();
    void numberCheck(ui::TextBox& box, const char* what);
    void spinBox(ui::TextBox& box, int step);
    void stepDuration(int step);
    void setUpColumns();
    void sizeColumns();
    void loadDefaults();

    int duration_ = 45 * 60;
    bool calculated_ = false;
    std::optional<ExerciseType> current_;
    // The entry's typed boxes as last loaded or recorded.
    shell::TypedText typed_{
        {&txtDistance, &txtReps, &txtSets, &txtTrgtCals, &txtTrgtDuration, &txtHeartRate}};
};

}  // namespace tavora::trackers
