#pragma once

#include <array>

#include "platform/ui/buttons.h"
#include "platform/ui/containers.h"
#include "platform/ui/control_array.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/range_controls.h"
#include "platform/ui/text_box.h"
#include "progress/progress_records.h"
#include "shell/unsaved_text.h"

namespace tavora::progress {

// The progress checker: one of its three pages (observations, goals, diet
// tips) for a day of the page's own date control, chosen by the pane flags
// gJournalPaneObservations and gJournalPaneGoals.
class frmJournal : public ui::Form {
  public:
    enum Page { Observations = 0, Goals = 1, DietTips = 2 };

    frmJournal();

    ui::PictureBox& pctProgress = add<ui::PictureBox>("pctProgress");
    ui::PictureBox& pctGoals = add<ui::PictureBox>("pctGoals");
    ui::PictureBox& pctDietTips = add<ui::PictureBox>("pctDietTips");
    ui::PictureBox& Picture1 = add<ui::PictureBox>("Picture1", &pctProgress);
    ui::PictureBox& Picture2 = add<ui::PictureBox>("Picture2", &pctGoals);
    ui::PictureBox& Picture3 = add<ui::PictureBox>("Picture3", &pctDietTips);
    ui::ControlArray<ui::DatePicker>& dtRecordDate = addArray<ui::DatePicker>("dtRecordDate");
    ui::ControlArray<ui::CommandButton>& cmdSaveExit = addArray<ui::CommandButton>("cmdSaveExit");
    ui::Label& Label6 = add<ui::Label>("Label6", &Picture1);
    ui::Label& Label8 = add<ui::Label>("Label8", &Picture2);
    ui::Label& Label10 = add<ui::Label>("Label10", &Picture3);

    // Observations page.
    ui::Label& Label12 = add<ui::Label>("Label12", &pctProgress);
    ui::Label& Label7 = add<ui::Label>("Label7", &pctProgress);
    ui::ControlArray<ui::Label>& Label2 = addArray<ui::Label>("Label2");
    ui::TextBox& txtWell = add<ui::TextBox>("txtWell", &pctProgress);
    ui::TextBox& txtUnWell = add<ui::TextBox>("txtUnWell", &pctProgress);
    ui::TextBox& txtImprovements = add<ui::TextBox>("txtImprovements", &pctProgress);
    ui::TextBox& txtOther = add<ui::TextBox>("txtOther", &pctProgress);

    // Goals page.
    ui::Label& Label9 = add<ui::Label>("Label9", &pctGoals);
    ui::PictureBox& pctGoalsHolder = add<ui::PictureBox>("pctGoalsHolder", &pctGoals);
    ui::ControlArray<ui::TextBox>& txtGoals = addArray<ui::TextBox>("txtGoals", &pctGoalsHolder);
    ui::ControlArray<ui::Label>& lblGoalNumber =
        addArray<ui::Label>("lblGoalNumber", &pctGoalsHolder);
    ui::Label& lblGoalsAchieved = add<ui::Label>("lblGoalsAchieved", &pctGoalsHolder);
    ui::ControlArray<ui::Frame>& ssfGoalsAchieved =
        addArray<ui::Frame>("ssfGoalsAchieved", &pctGoalsHolder);
    ui::ControlArray<ui::OptionButton>& optGoal1 = addArray<ui::OptionButton>("optGoal1");
    ui::ControlArray<ui::OptionButton>& optGoal2 = addArray<ui::OptionButton>("optGoal2");
    ui::ControlArray<ui::OptionButton>& optGoal3 = addArray<ui::OptionButton>("optGoal3");
    ui::ControlArray<ui::CommandButton>& cmdLastRec = addArray<ui::CommandButton>("cmdLastRec");
    ui::TextBox& txtRewards = add<ui::TextBox>("txtRewards", &pctGoalsHolder);

    // Tips page.
    ui::Label& Label11 = add<ui::Label>("Label11", &pctDietTips);
    ui::PictureBox& pctDietTipsHolder = add<ui::PictureBox>("pctDietTipsHolder", &pctDietTips);
    ui::ControlArray<ui::Label>& Label1 = addArray<ui::Label>("Label1", &pctDietTipsHolder);
    ui::ControlArray<ui::Label>& lblProgress =
        addArray<ui::Label>("lblProgress", &pctDietTipsHolder);
    ui::ControlArray<ui::Slider>& sldProgress =
        addArray<ui::Slider>("sldProgress", &pctDietTipsHolder);

    // Loads the page named by the pane flags for the day of its date control
    // and brings it to the front.  A day without a row leaves the boxes.
    void subGetData();
    // The page the pane flags name.
    static Page flaggedPage();

    void Form_Load();
    void Form_Resize();
    void dtRecordDate_Change(int index);
    void cmdSaveExit_Click(int index);
    void cmdLastRec_MouseDown();
    void sldProgress_Change(int index);

    // Asks whether text typed into a page shown for its day is to be saved
    // before the checker closes or follows another profile; false when the
    // user keeps it (Cancel) or the save failed.
    bool settleTypedText();

  private:
    ui::PictureBox& panelOf(Page page);
    ui::ControlArray<ui::OptionButton>& goalChoices(int goal);
    void clearPages();
    bool savePage(Page page);
    void keepTyped(Page page);
    void showGoals(const GoalsPage& goals);

    // Which pages show their day's entry (or know the day has none); a page
    // is loaded before it is saved.
    std::array<bool, 3> loaded_{};
    // The text boxes of the observations and goals pages as last loaded or
    // saved.
    std::array<shell::TypedText, 2> typed_;
    bool settingDates_ = false;
};

}  // namespace tavora::progress
