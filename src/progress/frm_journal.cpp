/*
 * Runs a journal screen of three pages, for observations, goals and diet tips, each with its own
 * date picker and save button. Two shared flags tell which page is current; subGetData reads that
 * page for its picker's day, marks it in loaded_ and brings its panel forward, and savePage writes
 * it back under the picker's day. A loaded page is not read again on activation, and an unread one
 * is not saved. typed_ holds the text of the first two pages as last read or saved, so that
 * closing from outside can ask about changes. Code that sets a picker itself raises settingDates_
 * first, or the change handler clears all three pages.
 */
#include "progress/frm_journal.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/basic/clock.h"
#include "platform/ui/menu.h"
#include "progress/diet_tips.h"
#include "progress/save_report.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"

namespace tavora::progress {

namespace {

// The height set here comes back in Form_Resize through Picture1 and Picture2, where it is the
// offset that keeps the page contents below the strip.
constexpr double kJournalStripHeight = 465;
// Help topic numbers handed to setHelp. The gap from 5011 to 5014 is taken by the four entries of
// kObservationBoxes.
constexpr int kDateTopic = 5009;
constexpr int kSaveExitTopic = 5010;
constexpr int kGoalsTopic = 5015;
constexpr int kAchievedTopic = 5016;
constexpr int kRewardsTopic = 5017;
constexpr int kPercentTopic = 5018;
constexpr int kSliderTopic = 5019;

// Texts of one page's strip. The position in kHeaders is the page number, so its order has to
// match the panels, strips and titles arrays in the constructor.
struct PageHeader {
    const char* title;
    const char* dateTip;
    const char* saveTip;
};
constexpr std::array<PageHeader, 3> kHeaders{{
    {"Progress Observations, Training Symptom Tracking",
     "Select the date on which you would like to record your progress observations.",
     "Click here to save this progress information and return to the previous screen."},
    {"Goal Planning, Setting and Checking",
     "Select the date on which you would like to record your goals.",
     "Click here to save these goals and return to the previous screen."},
    {"Ziza Zorad Analysis", "Select the date on which you would like to record your progress.",
     "Click here to save this information and return to the previous screen."},
}};

// One observation entry; the tip and the topic go to both the caption label and the text box under
// it.
struct ObservationBox {
    const char* caption;
    const char* tip;
    int topic;
};
// Paired by position with txtWell, txtUnWell, txtImprovements and txtOther. The box names mislead:
// improvements are typed into txtWell, while txtImprovements takes the symptom tracking.
constexpr std::array<ObservationBox, 4> kObservationBoxes{{
    {"Improvements: Enter the important areas of your diet, health and/or fitness program that "
     "are improving.  Wherever possible, enter what you believe to be the main causes for these "
     "improvements.",
     "Enter the areas of your diet, health and fitness program that are improving.", 5011},
    {"Not Improving: Enter the important areas of your diet, health and/or fitness program that "
     "are not improving.  Whenever possible, enter what you believe to be the main cause for "
     "these areas not improving.",
     "Enter areas that are not improving.", 5012},
    {"Symptom Tracking: Track your diet, health, sports training or fitness related symptoms "
     "here. For easier progress evaluation, enter the symptom name and describe its appearance "
     "or feeling. Enter the time it occurred, its duration and/or frequency and rate its "
     "intensity on a 1-10 scale. Wherever appropriate, enter what you believe to be the main "
     "cause of the symptom improving or not.",
     "Track your diet, health and fitness symptoms here.", 5013},
    {"Notes on Above: Enter personal notes on anything else related to your diet, health and/or "
     "fitness program here. Enter everything and anything from weather conditions and sports "
     "training strategies to your observations for the suspected causes of your undesirable "
     "diet, health and/or fitness behaviors, mood changes, attitudes, thoughts or rising and "
     "falling energy levels.",
     "Enter personal notes here.", 5014},
}};

constexpr const char* kObservationsInstructions =
    "The success of your diet, health and/or fitness program will depend on making regular "
    "program adjustments based on your personal progress feedback. The information in this "
    "section will be a great aid to you and your chosen health professionals in making necessary "
    "program adjustments. The time you take to regularly update these areas will pay off "
    "handsomely in faster results. These entries are automatically saved to the date shown in "
    "the box at the top left. You can change this date if you would like to make an entry on a "
    "different date. The Tab key can be used to move to the next entry field.";
constexpr const char* kGoalsInstructions =
    "The success of your diet, health and/or fitness program can be significantly enhanced by "
    "setting realistic goals and regular checking of your progress on your attainment of them.  "
    "The time you take to regularly set and review your goals will help keep you motivated and "
    "focused.  The entries are automatically saved to the date shown in the box at the top left "
    "of this screen.  Change this date if you would like to make an entry for a different day "
    "than the one shown.";
constexpr const char* kTipsInstructions =
    "The success of you diet, health and/or fitness program will depend on how well you use the "
    "proved principles of dietary sucess.  On the following list, support is the most important "
    "factor followed by tracking your results and managing your diet by trends not individual "
    "events.  These entries are automatically saved to the date shown in the box on the top "
    "left of this screen.  Change this date if you would like to record your analysis on a "
    "different date than the one shown.";

// Tops inside pctGoalsHolder, 720 apart. A goal box is 645 tall, which leaves 75 before the next
// one.
constexpr std::array<double, 3> kGoalTops{660, 1380, 2100};
// Each frame starts 90 above its goal box. With the 705 height the first ends at 1275, 15 short of
// the next at 1290; a taller frame or a smaller step has to keep that gap.
constexpr std::array<double, 3> kFrameTops{570, 1290, 2010};
// The goal frames stand one under the other, none over the next one's title.
constexpr double kFrameHeight = 705;
// Room between an instruction text and the block under it.
constexpr double kBlockGap = 120;
// Room between a caption and the box under it.
constexpr double kCaptionGap = 30;

// x rounded to the nearest whole number, halves to the even one.
double whole(double x) {
    // Follows the current rounding mode, which by default sends 2.5 to 2 and 3.5 to 4; std::round
    // would give 3 for the first.
    return std::nearbyint(x);
}

void setHelp(ui::Control& control, const char* tip, int topic) {
    // A null tip leaves the control's tooltip untouched; the goal frames and the percent labels
    // are given only a topic.
    if (tip != nullptr) {
        control.setToolTipText(tip);
    }
    control.setWhatsThisHelpID(topic);
}

}  // namespace

// Builds all three pages at once, stacked at the same place, and attaches the handlers last, so
// that values set while building do not reach them. The positions suit a form of 9465 by 7080;
// Form_Resize works out the ones that depend on the real size.
frmJournal::frmJournal() : Form("frmJournal", ui::FormKind::MdiChild) {
    setCaption("Progress Checker");
    setControlBox(false);
    setWindowState(ui::WindowState::Maximized);
    move(0, 0, 9465, 7080);
    const auto graphics = shell::gProgramFolder / "Graphics";
    const std::array<ui::PictureBox*, 3> panels{&pctProgress, &pctGoals, &pctDietTips};
    const std::array<ui::PictureBox*, 3> strips{&Picture1, &Picture2, &Picture3};
    const std::array<ui::Label*, 3> titles{&Label6, &Label8, &Label10};
    for (int page = 0; page < 3; ++page) {
        const auto& header = kHeaders[static_cast<std::size_t>(page)];
        auto* panel = panels[static_cast<std::size_t>(page)];
        auto* strip = strips[static_cast<std::size_t>(page)];
        panel->setBackColor(ui::rgb(0x84, 0xA5, 0xE6));
        panel->setBordered(false);
        panel->move(0, 0, 9465, 7080);
        strip->setBackColor(ui::rgb(0xF2, 0xED, 0xDA));
        strip->setBordered(false);
        strip->move(0, 0, 9465, kJournalStripHeight);
        // The index in dtRecordDate and cmdSaveExit is the page number; subGetData and savePage
        // look up the day by it.
        auto& date = dtRecordDate.add(page);
        date.setContainer(strip);
        date.move(30, 60, 1245, 315);
        setHelp(date, header.dateTip, kDateTopic);
        auto* title = titles[static_cast<std::size_t>(page)];
        title->setCaption(header.title);
        title->setFontBold(true);
        title->setTransparent(true);
        title->move(1500, 120, 5000, 255);
        auto& save = cmdSaveExit.add(page);
        save.setContainer(strip);
        save.setPicture((graphics / "JournalSaveExit.png").string());
        save.setCaption("Save && Exit");
        save.move(7830, 60, 1455, 360);
        setHelp(save, header.saveTip, kSaveExitTopic);
    }

    Label12.setCaption("Instructions:");
    Label12.setFontBold(true);
    Label12.setTransparent(true);
    Label12.move(90, 600, 9285, 210);
    Label7.setCaption(kObservationsInstructions);
    Label7.setWordWrap(true);
    Label7.setTransparent(true);
    Label7.move(90, 810, 9285, 1095);
    const std::array<ui::TextBox*, 4> boxes{&txtWell, &txtUnWell, &txtImprovements, &txtOther};
    for (int i = 0; i < 4; ++i) {
        const auto& design = kObservationBoxes[static_cast<std::size_t>(i)];
        auto& caption = Label2.add(i);
        caption.setContainer(&pctProgress);
        caption.setCaption(design.caption);
        caption.setWordWrap(true);
        caption.setTransparent(true);
        // A starting place only: Form_Resize spreads captions and boxes over the height and cuts
        // each caption to end above its box.
        caption.move(90, 1700 + 1300.0 * i, 9285, 615);
        setHelp(caption, design.tip, design.topic);
        auto* box = boxes[static_cast<std::size_t>(i)];
        box->setMultiLine(true);
        box->setScrollBars(ui::ScrollBars::Vertical);
        // The last box is 30 narrower than the others, and Form_Resize centres the whole column by
        // this width.
        box->move(90, 2130 + 1300.0 * i, i == 3 ? 9255 : 9285, 585);
        setHelp(*box, design.tip, design.topic);
    }

    Label9.setCaption(kGoalsInstructions);
    Label9.setWordWrap(true);
    Label9.setTransparent(true);
    Label9.move(360, 600, 8745, 855);
    pctGoalsHolder.setBordered(false);
    pctGoalsHolder.setBackColor(ui::rgb(0x84, 0xA5, 0xE6));
    pctGoalsHolder.move(0, 1500, 9345, 4725);
    // Label2 goes on after the four observation captions: index 4 is the goals caption and 5 the
    // rewards caption. Form_Resize moves only 0 to 3.
    auto& goalsCaption = Label2.add(4);
    goalsCaption.setContainer(&pctGoalsHolder);
    goalsCaption.setCaption(
        "List 1-3 simple diet, health and/or fitness goals for the upcoming self-designated time "
        "period.");
    goalsCaption.setTransparent(true);
    goalsCaption.setWordWrap(true);
    goalsCaption.move(360, 180, 5835, 450);
    lblGoalsAchieved.setCaption("Check Goals from last period Achieved/Not Achieved.");
    lblGoalsAchieved.setWordWrap(true);
    lblGoalsAchieved.setTransparent(true);
    lblGoalsAchieved.move(6420, 60, 2715, 420);
    const char* goalTip =
        "List 1-3 simple diet, health and/or fitness goals for the upcoming self-designated time "
        "period.";
    for (int goal = 0; goal < 3; ++goal) {
        const auto at = static_cast<std::size_t>(goal);
        auto& number = lblGoalNumber.add(goal);
        number.setCaption(std::to_string(goal + 1));
        number.setTransparent(true);
        number.move(120, kGoalTops[at] + 180, 200, 255);
        auto& box = txtGoals.add(goal);
        box.setMultiLine(true);
        box.move(360, kGoalTops[at], 5835, 645);
        setHelp(box, goalTip, kGoalsTopic);
        auto& frame = ssfGoalsAchieved.add(goal);
        frame.setCaption("Goal #" + std::to_string(goal + 1));
        frame.move(6420, kFrameTops[at], 2715, kFrameHeight);
        setHelp(frame, nullptr, kAchievedTopic);
        auto& choices = goalChoices(goal);
        // Index 0 is Yes and 1 is No. showGoals and savePage depend on this order when they turn
        // the stored flag into a choice and back.
        for (int choice = 0; choice < 2; ++choice) {
            auto& option = choices.add(choice);
            option.setContainer(&frame);
            option.setCaption(choice == 0 ? "Yes" : "No");
            option.move(120 + 800.0 * choice, 300, 735, 255);
            setHelp(option,
                    choice == 0
                        ? "Check this option if you achieved your goal from last period."
                        : "Check this option if you did not achieve your goal from last period.",
                    kAchievedTopic);
        }
        // Each frame has its own button, but all three run the same handler, which fills in all
        // the goals and the rewards together.
        auto& show = cmdLastRec.add(goal);
        show.setContainer(&frame);
        show.setCaption("Show");
        show.move(1800, 270, 795, 315);
        setHelp(show, "Click here to show your goals from last period.", kAchievedTopic);
    }
    // Tab runs down the goals to the rewards, then through last period's.
    setTabOrder({&txtGoals[0], &txtGoals[1], &txtGoals[2], &txtRewards});
    auto& rewardsCaption = Label2.add(5);
    rewardsCaption.setContainer(&pctGoalsHolder);
    rewardsCaption.setCaption(
        "Name several rewards you will give yourself for reaching the above goals.");
    rewardsCaption.setTransparent(true);
    rewardsCaption.move(360, 3000, 8745, 255);
    txtRewards.setMultiLine(true);
    txtRewards.move(360, 3300, 8745, 1155);
    setHelp(txtRewards, "Name several rewards you will give yourself for reaching the above goals.",
            kRewardsTopic);

    Label11.setCaption(kTipsInstructions);
    Label11.setWordWrap(true);
    Label11.setTransparent(true);
    Label11.move(390, 600, 8685, 855);
    pctDietTipsHolder.setBordered(false);
    pctDietTipsHolder.setBackColor(ui::rgb(0x84, 0xA5, 0xE6));
    pctDietTipsHolder.move(390, 1500, 8685, 4815);
    // The title shares Label1 with the tip texts, which are numbered from 0 in the loop below, so
    // its index has to stay clear of theirs.
    auto& tipsTitle = Label1.add(18);
    tipsTitle.setCaption("18 Power Tips to Supercharge Your Results");
    tipsTitle.setFontBold(true);
    tipsTitle.setTransparent(true);
    tipsTitle.move(2400, 60, 4000, 255);
    // Tips run down two columns of nine. Tip 11, for example, is in the right column at left 4380,
    // in row 11 % 9 = 2, with top 420 + 480 * 2 = 1380.
    for (int tip = 0; tip < kDietTipCount; ++tip) {
        const bool right = tip >= 9;
        const double top = 420 + 480.0 * (tip % 9);
        const double left = right ? 4380 : 0;
        auto& percent = lblProgress.add(tip);
        percent.setCaption("0%");
        percent.setTransparent(true);
        percent.move(left + 60, top + 60, 375, 195);
        setHelp(percent, nullptr, kPercentTopic);
        auto& slider = sldProgress.add(tip);
        // The steps of 10 match the rounding in sldProgress_Change, which catches values that fall
        // between them.
        slider.setMax(100);
        slider.setSmallChange(10);
        slider.setLargeChange(10);
        slider.setTickFrequency(10);
        slider.move(left + 435, top, 1335, 375);
        setHelp(slider, "Use this slider to select the percentage you did the tip to the right.",
                kSliderTopic);
        auto& text = Label1.add(tip);
        text.setCaption(std::string(kDietTips[static_cast<std::size_t>(tip)]));
        text.setWordWrap(true);
        text.setTransparent(true);
        text.move(left + 1830, top, 2460, 435);
    }

    onLoad = [this] { Form_Load(); };
    onResize = [this] { Form_Resize(); };
    // Reads the current page only if it has not been read yet; a second read would overwrite text
    // typed since then.
    onActivate = [this] {
        if (!loaded_[static_cast<std::size_t>(flaggedPage())]) {
            subGetData();
        }
    };
    dtRecordDate.handle(&ui::DatePicker::onChange,
                        [this](int index) { dtRecordDate_Change(index); });
    cmdSaveExit.handle(&ui::CommandButton::onClick,
                       [this](int index) { cmdSaveExit_Click(index); });
    cmdLastRec.handle(&ui::CommandButton::onMouseDown,
                      [this](int, const ui::MouseEventArgs&) { cmdLastRec_MouseDown(); });
    sldProgress.handle(&ui::Slider::onChange, [this](int index) { sldProgress_Change(index); });
    // Only a close from outside asks about typed text. The unload in cmdSaveExit_Click comes after
    // its own save. A false result from settleTypedText keeps the form open.
    onQueryUnload = [this](bool& cancel, ui::UnloadMode mode) {
        if (shell::closedFromOutside(mode)) {
            cancel = !settleTypedText();
        }
    };
    // The trackers take pointers to the boxes, so they are set up after the loop that adds the
    // txtGoals elements. The tips page has no tracker, as it holds sliders and no typed text.
    typed_[Observations] = shell::TypedText({&txtWell, &txtUnWell, &txtImprovements, &txtOther});
    typed_[Goals] = shell::TypedText({&txtGoals[0], &txtGoals[1], &txtGoals[2], &txtRewards});
}

// The observations flag wins if both are set, and with neither set the tips page is current.
frmJournal::Page frmJournal::flaggedPage() {
    if (shell::gJournalPaneObservations) {
        return Observations;
    }
    return shell::gJournalPaneGoals ? Goals : DietTips;
}

ui::PictureBox& frmJournal::panelOf(Page page) {
    return page == Observations ? pctProgress : page == Goals ? pctGoals : pctDietTips;
}

// Expects a goal from 0 to 2; any other number would fall through to the third goal's buttons.
ui::ControlArray<ui::OptionButton>& frmJournal::goalChoices(int goal) {
    return goal == 0 ? optGoal1 : goal == 1 ? optGoal2 : optGoal3;
}

void frmJournal::Form_Load() {
    show();
    // Setting the pickers to today would otherwise run dtRecordDate_Change for them, clearing the
    // pages and reading once per picker. The single read at the end of this method takes its
    // place.
    settingDates_ = true;
    for (auto* date : dtRecordDate.elements()) {
        date->setDate(basic::today());
    }
    settingDates_ = false;
    // Both the main form and the menu item can be absent, and the screen loads without them.
    if (shell::gMainForm != nullptr) {
        if (auto* item = shell::gMainForm->menu("mnuPrintFairCompareBars")) {
            item->setEnabled(false);
        }
    }
    subGetData();
}

// Puts a stored entry into the goal controls. It fills in but does not empty, so a caller that
// replaces an earlier entry has to clear the boxes first, as cmdLastRec_MouseDown and clearPages
// do.
void frmJournal::showGoals(const GoalsPage& goals) {
    for (int goal = 0; goal < 3; ++goal) {
        const auto at = static_cast<std::size_t>(goal);
        if (!goals.goals[at].empty()) {
            txtGoals[goal].setText(goals.goals[at]);
        }
        // One button is chosen for each goal, even for a goal without text: a stored false selects
        // No.
        goalChoices(goal)[goals.achieved[at] ? 0 : 1].setValue(true);
    }
    if (!goals.rewards.empty()) {
        txtRewards.setText(goals.rewards);
    }
}

// Reads the current page for the day in its own picker. A day without an entry leaves the controls
// as they are, which is why dtRecordDate_Change clears them beforehand.
void frmJournal::subGetData() {
    const Page page = flaggedPage();
    const auto day = dtRecordDate[page].date();
    switch (page) {
        case Observations:
            if (const auto entry = loadObservations(day)) {
                const std::array<ui::TextBox*, 4> boxes{&txtWell, &txtUnWell, &txtImprovements,
                                                        &txtOther};
                for (std::size_t i = 0; i < boxes.size(); ++i) {
                    boxes[i]->setText(entry->texts[i]);
                }
            }
            break;
        case Goals:
            if (const auto entry = loadGoals(day)) {
                showGoals(*entry);
            }
            break;
        case DietTips:
            if (const auto entry = loadTips(day)) {
                for (int tip = 0; tip < kDietTipCount; ++tip) {
                    // The slider's change handler rounds down to a ten and writes the percent
                    // label, so a stored 37 would show as 30.
                    sldProgress[tip].setValue(entry->at(static_cast<std::size_t>(tip)));
                }
            }
            break;
    }
    // Set even when the day has no entry: the page then counts as read and may be saved as a new
    // entry.
    loaded_[static_cast<std::size_t>(page)] = true;
    // Has to follow the filling of the boxes, or the text just read would count as typed by the
    // user.
    keepTyped(page);
    panelOf(page).zOrder();
}

void frmJournal::keepTyped(Page page) {
    // The tips page is skipped because it has no text boxes to track.
    if (page != DietTips) {
        typed_[static_cast<std::size_t>(page)].keep();
    }
}

// Returns true when the form may close. Only pages that were read and whose text differs from the
// last kept state are offered for saving; with none, no question is asked.
bool frmJournal::settleTypedText() {
    std::vector<Page> changed;
    for (const Page page : {Observations, Goals}) {
        const auto at = static_cast<std::size_t>(page);
        if (loaded_[at] && typed_[at].changed()) {
            changed.push_back(page);
        }
    }
    if (changed.empty()) {
        return true;
    }
    return shell::askToSaveChanges("the progress checker", "Save Progress Checker?", [&] {
        // Saves in the order observations, goals, and stops at the first page that fails, so a
        // later page is not written after a failure.
        return std::all_of(changed.begin(), changed.end(),
                           [this](Page page) { return savePage(page); });
    });
}

// Empties all three pages, not only the current one. The others are read again when they next
// become current, each for the day in its own picker.
void frmJournal::clearPages() {
    for (auto* box : {&txtWell, &txtUnWell, &txtImprovements, &txtOther, &txtRewards}) {
        box->setText("");
    }
    for (auto* box : txtGoals.elements()) {
        box->setText("");
    }
    for (int goal = 0; goal < 3; ++goal) {
        for (auto* option : goalChoices(goal).elements()) {
            option->setValue(false);
        }
    }
    for (auto* slider : sldProgress.elements()) {
        slider->setValue(0);
    }
    // No page counts as read any more, so onActivate and cmdSaveExit_Click will read before
    // anything is saved.
    loaded_ = {};
    // The emptied boxes become the new starting state; otherwise clearing them would look like a
    // change made by the user.
    keepTyped(Observations);
    keepTyped(Goals);
}

void frmJournal::dtRecordDate_Change(int) {
    // The code is setting the date itself and does its own reading afterwards.
    if (settingDates_) {
        return;
    }
    clearPages();
    subGetData();
}

// Collects the page's controls into an entry, stores it under the day in the page's picker and
// returns whether that worked. On a failure the kept text stays as it was, so the page still
// counts as changed.
bool frmJournal::savePage(Page page) {
    const auto day = dtRecordDate[page].date();
    switch (page) {
        case Observations: {
            const std::array<ui::TextBox*, 4> boxes{&txtWell, &txtUnWell, &txtImprovements,
                                                    &txtOther};
            ObservationsPage entry;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                entry.texts[i] = boxes[i]->text();
            }
            const bool saved = savedOrReported([&] { saveObservations(day, entry); });
            // The entry is put back because the save works on this same object and the boxes
            // should show what it holds afterwards. This comes before keepTyped, so that the kept
            // state is taken from the final text.
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                boxes[i]->setText(entry.texts[i]);
            }
            if (saved) {
                keepTyped(page);
            }
            return saved;
        }
        case Goals: {
            GoalsPage entry;
            for (int goal = 0; goal < 3; ++goal) {
                entry.goals[static_cast<std::size_t>(goal)] = txtGoals[goal].text();
                // Only the Yes button is read, so a goal with neither button chosen is stored like
                // a No.
                entry.achieved[static_cast<std::size_t>(goal)] = goalChoices(goal)[0].value();
            }
            entry.rewards = txtRewards.text();
            const bool saved = savedOrReported([&] { saveGoals(day, entry); });
            for (int goal = 0; goal < 3; ++goal) {
                txtGoals[goal].setText(entry.goals[static_cast<std::size_t>(goal)]);
            }
            txtRewards.setText(entry.rewards);
            if (saved) {
                keepTyped(page);
            }
            return saved;
        }
        case DietTips: {
            TipsPage entry{};
            for (int tip = 0; tip < kDietTipCount; ++tip) {
                entry[static_cast<std::size_t>(tip)] = sldProgress[tip].value();
            }
            // Nothing is written back or kept here, since the sliders are not tracked by typed_.
            return savedOrReported([&] { saveTips(day, entry); });
        }
    }
    // Reached only for a value that is none of the three pages; it reports the save as not done.
    return false;
}

void frmJournal::cmdSaveExit_Click(int) {
    const Page page = flaggedPage();
    if (!loaded_[static_cast<std::size_t>(page)]) {
        // The page in front was never read for its day: show the day's entry
        // first rather than write unread boxes over it.
        subGetData();
        return;
    }
    // After a failed save the screen stays open with its entries, and the user can try again.
    if (!savePage(page)) {
        return;
    }
    shell::screens().show("frmProgressTrackerNavigator");
    unload();
}

// Brings the latest stored goals onto the goals page and moves that page's picker to their day, so
// a later save goes to that day too. Without a stored day nothing changes.
void frmJournal::cmdLastRec_MouseDown() {
    const auto day = latestDay();
    if (!day) {
        return;
    }
    // Letting the change handler run here would clear the observations and tips as well, and then
    // read whichever page is current.
    settingDates_ = true;
    dtRecordDate[Goals].setDate(*day);
    settingDates_ = false;
    // showGoals skips empty texts, so without this an old goal would remain beside the ones
    // brought in.
    for (auto* box : txtGoals.elements()) {
        box->setText("");
    }
    txtRewards.setText("");
    if (const auto goals = loadGoals(*day)) {
        showGoals(*goals);
    }
    // The goals page now matches its picker's day, so it counts as read and unchanged.
    loaded_[Goals] = true;
    keepTyped(Goals);
}

void frmJournal::sldProgress_Change(int index) {
    auto& slider = sldProgress[index];
    // Integer division cuts down to a full ten: 37 / 10 * 10 is 30, and 39 gives 30 as well.
    const int snapped = slider.value() / 10 * 10;
    if (snapped != slider.value()) {
        // Setting the value raises the change event again, and that second pass, with 30 already a
        // full ten, writes the label. Returning here avoids writing it twice.
        slider.setValue(snapped);
        return;
    }
    lblProgress[index].setCaption(std::to_string(snapped) + "%");
}

// Lays out the pages for the current size. Widths stay mostly fixed and blocks are centred, while
// the observation column is spread over the height.
void frmJournal::Form_Resize() {
    const double w = scaleWidth();
    const double h = scaleHeight();
    // Without any area the formulas below would give negative places, such as w - 1635 for the
    // save buttons.
    if (w <= 0 || h <= 0) {
        return;
    }
    for (auto* panel : {&pctProgress, &pctGoals, &pctDietTips}) {
        panel->move(0, 0, w, h);
    }
    for (auto* strip : {&Picture1, &Picture2, &Picture3}) {
        strip->setWidth(w);
    }
    // 1635 is the button width of 1455 plus a right margin of 180; at a width of 9465 this gives
    // the 7830 set in the constructor.
    cmdSaveExit[0].move(w - 1635, 60);
    cmdSaveExit[1].move(w - 1635, 60);
    cmdSaveExit[2].move(w - 1635, 60);

    Label9.setWidth(txtRewards.width());
    Label9.move(w / 2 - Label9.width() / 2, Label9.top());

    const double left = w / 2 - txtOther.width() / 2;
    const double p = Picture1.height();
    const double l = Label7.height();
    // A tenth of the height left under the strip and the instructions. With h 7080, p 465 and l
    // 1095 that is 5520 / 10 = 552, the step between the rows of the column.
    const double u = whole(whole(h - p - l) / 10);
    const double k = whole(whole(h - p) / 15);
    const double m = whole(whole(h - p) / 25);
    Label12.move(left, m + p);
    Label7.move(left, k + p);
    // Caption and box tops alternate, one step apart. With u 552 the first caption is at 2112, its
    // box at 2664 and the last box at 5976. The third and fourth captions are raised by 40 and 50
    // to give their longer texts more room.
    const std::array<double, 8> tops{p + l + u,          p + l + 2 * u,      p + l + 3 * u,
                                     p + l + 4 * u,      p + l + 5 * u - 40, p + l + 6 * u,
                                     p + l + 7 * u - 50, p + l + 8 * u};
    const std::array<ui::Control*, 8> column{&Label2[0], &txtWell,         &Label2[1], &txtUnWell,
                                             &Label2[2], &txtImprovements, &Label2[3], &txtOther};
    for (std::size_t i = 0; i < column.size(); ++i) {
        column[i]->move(left, tops[i]);
    }
    // Each caption reaches down to its box, so that all of its lines show.
    for (std::size_t i = 0; i < column.size(); i += 2) {
        // In the same example the first caption gets 2664 - 2112 - 30 = 522 and the third 4872 -
        // 4280 - 30 = 562. On a very low form the difference turns negative, and the height stops
        // at 0.
        column[i]->setHeight(std::max(0.0, tops[i + 1] - tops[i] - kCaptionGap));
    }
    // Both instruction labels get their final top here, before the holders below are placed from
    // it. With m 265 and a strip of 465 the top is 780, and a label 855 tall puts its holder at
    // 780 + 855 + 120 = 1755.
    Label9.move(Label9.left(), m + Picture2.height() + 50);
    Label11.move(Label11.left(), m + Picture2.height() + 50);
    // The goals and the tips follow their instructions, centred across.
    pctGoalsHolder.move(w / 2 - pctGoalsHolder.width() / 2,
                        Label9.top() + Label9.height() + kBlockGap);
    pctDietTipsHolder.move(w / 2 - pctDietTipsHolder.width() / 2,
                           Label11.top() + Label11.height() + kBlockGap);
    // Done last because it takes its left edge and width from the holder just centred, so the
    // instructions line up with the tips.
    Label11.move(pctDietTipsHolder.left(), Label11.top(), pctDietTipsHolder.width(),
                 Label11.height());
}

}  // namespace tavora::progress
