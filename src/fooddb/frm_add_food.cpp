/*
 * Builds the add-food wizard's window and the small warning for unfilled boxes. Constant tables
 * describe the first page's boxes, the nutrient rows and the buttons; the constructor adds the
 * three page panels, has the layout methods place controls on them from those tables, then
 * attaches the event handlers. While the user types, handlers check entries and work out
 * percentages or amounts; the buttons hand the larger steps to basAdd_Food, which is given the
 * form itself. A record of the box texts, taken on loading, later decides whether a close from
 * outside has to ask about saving.
 */
#include "fooddb/frm_add_food.h"

#include <array>
#include <string>

#include "fooddb/add_food_wizard.h"
#include "fooddb/dialog_look.h"
#include "fooddb/entry_checks.h"
#include "fooddb/frm_pantry.h"
#include "fooddb/user_food_tables.h"
#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "platform/ui/whats_this.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"

namespace tavora::fooddb {

namespace {

constexpr ui::Color kLightGrey = ui::rgb(192, 192, 192);
constexpr int kWizardHelpTopic = 61;
// The label picture (2880 wide) and its scroll bar (192) end at 3072, so the pages start 18 units
// to the right of them.
constexpr double kPageLeft = 3090;
constexpr double kPageWidth = 4845;
// A row of the nutrient pages: as high as the closest rows stand apart, so
// that no box covers the one below it; the boxes end short of their units.
constexpr double kNutrientRowHeight = 240;

struct PageOneBox {
    // Must equal the name the control was added under in the class, since the layout finds the box
    // by this text.
    const char* box;
    const char* caption;
    double captionLeft;
    double left, top, width, height;
    bool multiLine;
    int maxLength;
    int topic;
};

// The boxes of the first column stand far enough right of their captions
// for the longest ("Servings/Container:") to show whole; they end where the
// design ends them.
constexpr std::array<PageOneBox, 10> kPageOne{{
    {"txtFoodCode", "Food Code:", 120, 1620, 360, 1392, 288, false, 30, 2522},
    {"txtFoodName", "Food Name: *", 120, 1620, 690, 3072, 288, false, 60, 176},
    {"txtFoodDesc", "Food Description:", 120, 1620, 1020, 3072, 612, true, 32000, 27},
    {"txtMfg", "Manufacturer:", 120, 1620, 1680, 3072, 615, true, 32000, 34},
    {"txtServing_Sz", "Serving Size: *", 120, 1620, 2370, 1392, 288, false, 30, 2520},
    {"txtWeight_gm", "grams/mL:", 3060, 3870, 2370, 825, 288, false, 30, 2518},
    {"txtServing_Container", "Servings/Container:", 120, 1620, 2730, 3072, 288, false, 30, 38},
    {"txtCalories", "Calories: *   (Total)", 120, 1620, 3090, 1245, 288, false, 15, 39},
    {"txtCalories_Fat", "(From Fat)", 2880, 3720, 3090, 972, 288, false, 15, 40},
    {"txtIngredients", "Ingredients:", 120, 1050, 3450, 3645, 852, true, 0, 42},
}};

// Page and index together pick the boxes: page 2 uses txtGmVal and txtDVal, page 3 uses txtGmVal2
// and txtDVal2. The same pair must also stand in kNutrientBoxes, which supplies the nutrient code
// and the daily value.
struct NutrientRow {
    // Counted from 1, while the panels count from 0: page 2 lies on sspFood[1].
    int page;  // 2 or 3
    // From 0 to 12, because the box arrays are created with 13 elements.
    int index;
    const char* caption;
    const char* unit;
    double top;
    int topic;  // 0: none
    // Has an effect on page 2 only, where it gives the heavy type and no indent; page 3 captions
    // are never indented.
    bool mainNutrient;
};

// Page 2 fills all 13 indexes, page 3 only 0 to 3 and 12. Rows of one group stand 240 apart, and a
// step of 360 opens the next group on page 2, as from 1320 to 1680.
constexpr std::array<NutrientRow, 18> kNutrientRows{{
    {2, 0, "Total Fat", "g", 600, 1599, true},
    {2, 1, "Saturated Fat", "g", 840, 2606, false},
    {2, 2, "Polyunsaturated Fat", "g", 1080, 2607, false},
    {2, 3, "Monounsaturated Fat", "g", 1320, 2608, false},
    {2, 4, "Cholesterol", "mg", 1680, 1600, true},
    {2, 5, "Sodium", "mg", 1920, 1601, true},
    {2, 6, "Potassium", "mg", 2160, 1602, true},
    {2, 7, "Total Carbs:", "g", 2520, 1554, true},
    {2, 8, "Dietary Fiber", "g", 2760, 1603, false},
    {2, 9, "Insoluble Fiber", "g", 3000, 1603, false},
    {2, 10, "Sugars", "g", 3240, 1555, false},
    {2, 11, "Other Carbohydrate", "g", 3480, 0, false},
    {2, 12, "Protein", "g", 3840, 1553, true},
    {3, 0, "Vitamin A", "IU", 570, 1604, false},
    {3, 1, "Vitamin C", "mg", 810, 1605, false},
    {3, 2, "Calcium", "mg", 1050, 1606, false},
    {3, 3, "Iron", "mg", 1290, 1607, false},
    {3, 12, "Alcohol *", "g", 3720, 0, false},
}};

// With a picture the caption is not used; without one the button gets the caption and the plain
// button colour.
struct WizardButton {
    const char* button;
    const char* picture;  // nullptr: a caption
    const char* caption;
    double top;
    bool enabled;
    const char* toolTip;
    int topic;
};

constexpr std::array<WizardButton, 9> kButtons{{
    {"cmdNext", "Next.png", "", 150, true, "Click here to move to the next screen.", 10413},
    {"cmdBack", "Back.png", "", 540, true, "Click here to return to the previous screen.", 10412},
    {"cmdSaveAndExit", "SaveExit.png", "", 1080, false,
     "Click here to save this food and return to the previous screen.", 10416},
    {"cmdFinish", nullptr, "Make &Label", 1620, false,
     "Click here to make a nutrition facts label of this food.", 10414},
    {"cmdPrint", "Print.png", "", 2010, false, "Click here to print the nutrition facts label.",
     10415},
    {"cmdGlycemicRating", nullptr, "Glycemic Rating", 2550, true,
     "Click here to learn how to rate this food glycemically.", 10414},
    {"cmdWhatsThis", nullptr, "What's This?", 3090, true, "", 10414},
    {"cmdCancel", "Cancel.png", "", 3480, true,
     "Click here to cancel any changes and return to the previous screen.", 10411},
    {"cmdHelp", "Help.png", "", 3870, true, "Click here for help on adding or editing a new food.",
     10418},
}};

ui::Font arial(double size, bool bold = false) {
    return ui::Font{"Arial", size, bold};
}

// Shows a refused entry and puts the box's new text in.
void refuseEntry(ui::TextBox& box, EntryKind kind, int index) {
    // An empty result means the text is accepted and the box is left alone. The index is the
    // nutrient's row, or -1 for a box that belongs to no row.
    const auto refusal = checkEntry(kind, box.text(), index);
    if (!refusal)
        return;
    // The message comes before the replacement, so the refused text still stands in the box while
    // the user reads why.
    ui::msgBox(refusal->message, ui::Buttons::OK,
               refusal->information ? ui::Icon::Information : ui::Icon::None);
    box.setText(refusal->replacement);
}

// Turns the text into a number and back, so that the box shows the very value the calculations
// use.
std::string asNumber(const std::string& text) {
    return basic::cStr(basic::val(text));
}

}  // namespace

// The order matters: the layout methods need the panels in sspFood, and the entry checks need the
// nutrient boxes that layOutNutrientPages adds.
frmAdd_Food::frmAdd_Food() : Form("frmAdd_Food", ui::FormKind::Dialog) {
    frameDialog(*this, "Add New Foods Wizard", 9420, 4395);

    imgLeft.setPicture((shell::gProgramFolder / "Graphics" / "AddFoodLeft.png").string());
    imgLeft.move(0, 360, 2595, 1995);
    lblMessage.setFont(ui::Font{"MS Sans Serif", 9.75});
    lblMessage.setTransparent(true);
    lblMessage.setCaption(
        "Look at the label or nutritional information and fill in the spaces in the following "
        "forms with the information exactly as it appears on the label.");
    lblMessage.move(120, 2400, 2052, 1932);
    picShowFood.setFont(ui::Font{"Arial Black", 7.5});
    picShowFood.setAutoRedraw(true);
    picShowFood.setBackColor(ui::colors::White);
    picShowFood.move(0, 0, 2880, 12000);
    // The picture takes the same strip as imgLeft and lblMessage, so it stays hidden while the
    // introduction is to be seen.
    picShowFood.setVisible(false);
    vsbLabel.move(2880, 0, 192, scaleHeight());
    // The picture is taller than the window; at 7000 the window shows it from 7000 down to about
    // 11395.
    vsbLabel.setMax(7000);
    vsbLabel.setSmallChange(100);
    vsbLabel.setLargeChange(1000);

    // A doubled ampersand shows as a single one in a caption; a single one, as in "Make &Label",
    // marks the access key.
    const char* titles[] = {" Nutrition Facts", "FAT, CARBOHYDRATE && PROTEIN",
                            "VITAMINS && MINERALS"};
    // All three panels get the same place, so they cover one another and the wizard can show one
    // at a time.
    for (int i = 0; i < 3; ++i) {
        auto& panel = sspFood.add(i);
        panel.setBackColor(kDialogColor);
        panel.move(kPageLeft, 0, kPageWidth, i == 0 ? 4395 : 4365);
        auto& title = lblTitle.add(i);
        title.setContainer(&panel);
        title.setTransparent(true);
        title.setFont(ui::Font{i == 0 ? "MS Sans Serif" : "Arial", 13.5, true});
        title.setWordWrap(false);
        title.setCaption(titles[i]);
        // A line of the title's type high; the first title leaves the page's
        // top right to "* Required Inputs".
        title.move(60, 0, i == 0 ? 2430 : 4750, 330);
    }
    layOutPageOne();
    layOutNutrientPages();
    layOutButtons();
    // Attached after the layout, so the starting texts "" and "0" are put in without running the
    // checks.
    wireEntryChecks();

    // The texts are recorded after subWizardInit, so that what it puts into the boxes does not
    // count as typed by the user.
    onLoad = [this] {
        basAdd_Food::subWizardInit(*this);
        keepTypedText();
    };
    // Only a close that closedFromOutside recognises can be held up here. For other modes cancel
    // keeps its value, so the form's own unload() after Cancel or a save raises no question.
    onQueryUnload = [this](bool& cancel, ui::UnloadMode mode) {
        if (shell::closedFromOutside(mode))
            cancel = !settleTypedText();
    };
    cmdNext.onClick = [this] { cmdNext_Click(); };
    cmdBack.onClick = [this] { cmdBack_Click(); };
    cmdFinish.onClick = [this] { cmdFinish_Click(); };
    cmdSaveAndExit.onClick = [this] { cmdSaveAndExit_Click(); };
    cmdPrint.onClick = [this] { cmdPrint_Click(); };
    cmdGlycemicRating.onClick = [this] { cmdGlycemicRating_Click(); };
    cmdWhatsThis.onClick = [] { ui::enterWhatsThisMode(shell::gHelpFile.string()); };
    cmdCancel.setCancel(true);
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
    cmdHelp.onClick = [] { shell::ContextIDs::subShowHelpContext(kWizardHelpTopic); };
    // Change and scroll share one handler, so the picture also follows the thumb while it is being
    // dragged.
    vsbLabel.onChange = [this] { vsbLabel_Change(); };
    vsbLabel.onScroll = [this] { vsbLabel_Change(); };
    // Built last, when the boxes of the nutrient arrays exist as well; onLoad then uses it through
    // keepTypedText().
    typed_ = shell::TypedText::ofForm(*this);
}

void frmAdd_Food::layOutPageOne() {
    auto& page = sspFood[0];
    lblRequired.setContainer(&page);
    lblRequired.setTransparent(true);
    lblRequired.setFont(arial(10.5, true));
    lblRequired.setEnabled(false);
    lblRequired.setCaption("* Required Inputs");
    lblRequired.move(2550, 60, 2200, 300);
    int tab = 0;
    for (std::size_t i = 0; i < kPageOne.size(); ++i) {
        const auto& field = kPageOne[i];
        // The cast to a reference throws std::bad_cast when the named control is not a text box,
        // so a wrong table entry shows as soon as the form is built.
        auto& box = dynamic_cast<ui::TextBox&>(*control(field.box));
        box.setContainer(&page);
        box.move(field.left, field.top, field.width, field.height);
        box.setMultiLine(field.multiLine);
        if (field.multiLine)
            box.setScrollBars(ui::ScrollBars::Vertical);
        box.setMaxLength(field.maxLength);
        box.setWhatsThisHelpID(field.topic);
        // The food code has a label of its own because it is hidden together with its box. The
        // other captions use the row number as index, so lblField runs from 1 to 9 and has no
        // element 0.
        auto& caption = i == 0 ? lblFoodCode : lblField.add(static_cast<int>(i));
        caption.setContainer(&page);
        caption.setTransparent(true);
        caption.setWordWrap(false);
        caption.setCaption(field.caption);
        // The caption ends 30 units before its box: for the food name 1620 - 120 - 30 = 1470 wide.
        caption.move(field.captionLeft, field.top, field.left - field.captionLeft - 30, 288);
        // The hidden food code is left out of the tab order, so the food name gets 0 and the
        // ingredients 8.
        if (i > 0)
            box.setTabIndex(tab++);
    }
    txtIngredients.setBackColor(ui::colors::White);
    txtFoodCode.setLocked(true);
    txtFoodCode.setVisible(false);
    lblFoodCode.setVisible(false);
}

void frmAdd_Food::layOutNutrientPages() {
    for (int page = 2; page <= 3; ++page) {
        // The headings take the keys 200 and 300. Row signs in the same array start one higher
        // (page * 100 + index + 1), so the two cannot clash: Alcohol, page 3 index 12, gets 313.
        auto& heading = lblPercent.add(page * 100);
        heading.setContainer(&sspFood[page - 1]);
        heading.setTransparent(true);
        heading.setCaption("% Daily Value");
        heading.setAlignment(ui::Alignment::Center);
        heading.move(page == 2 ? 3210 : 3090, page == 2 ? 360 : 330, 1332, 240);
    }
    for (int i = 0; i < 13; ++i) {
        // All four arrays get 13 hidden boxes, and the rows below show the ones they use. Elements
        // 4 to 11 of the page 3 arrays stay hidden but exist, so going through all 13 indexes is
        // valid.
        for (auto* array : {&txtGmVal, &txtDVal, &txtGmVal2, &txtDVal2}) {
            auto& box = array->add(i);
            box.setAlignment(ui::Alignment::Right);
            box.setVisible(false);
            box.setText("");
        }
        txtGmVal2[i].setText("0");
        txtDVal2[i].setText("0");
    }
    for (const auto& row : kNutrientRows) {
        const bool two = row.page == 2;
        auto& panel = sspFood[row.page - 1];
        // Finds the entry with the same page and index; the tags and the colour below are taken
        // from it.
        const NutrientBox* table = nullptr;
        for (const auto& box : kNutrientBoxes) {
            if (box.page == row.page && box.index == row.index)
                table = &box;
        }
        auto& amount = two ? txtGmVal[row.index] : txtGmVal2[row.index];
        auto& percent = two ? txtDVal[row.index] : txtDVal2[row.index];
        const int key = row.page * 100 + row.index + 1;
        auto& caption = lblNutrient.add(key);
        auto& unit = lblUnit.add(key);
        auto& sign = lblPercent.add(key);
        // The list type is written out because the pointers are of two kinds, text boxes and
        // labels, from which no common type can be deduced.
        for (ui::Control* control :
             std::initializer_list<ui::Control*>{&amount, &percent, &caption, &unit, &sign}) {
            control->setContainer(&panel);
            control->setVisible(true);
        }
        for (auto* label : {&caption, &unit, &sign})
            label->setTransparent(true);
        // Part nutrients stand in by 120, and Insoluble Fiber (index 9) by 240 as a part of
        // Dietary Fiber. The caption's width shrinks by the same amount, so its right edge stays
        // at 1770, where the amount box begins.
        const double indent = row.mainNutrient || !two ? 0 : (row.index == 9 ? 240 : 120);
        caption.setCaption(row.caption);
        caption.setFont(two && row.mainNutrient ? ui::Font{"Arial Black", 7.5, true} : arial(7.5));
        caption.move((two ? 120 : 360) + indent, row.top, (two ? 1650 : 1050) - indent,
                     kNutrientRowHeight);
        // The tags carry data: the amount box holds the nutrient code, the percent box the daily
        // value. The handlers in wireEntryChecks calculate with the latter, so it must stay a
        // plain number.
        amount.setTag(std::to_string(table->nutrCode));
        percent.setTag(basic::cStr(table->dailyValue));
        amount.move(two ? 1770 : 1410, row.top, 1185, kNutrientRowHeight);
        unit.setCaption(row.unit);
        unit.move(two ? 2970 : 2610, row.top, 240, kNutrientRowHeight);
        percent.move(two ? 3210 : 3090, row.top, 1305, kNutrientRowHeight);
        sign.setCaption("%");
        sign.move(two ? 4530 : 4410, row.top, 240, kNutrientRowHeight);
        if (row.topic != 0) {
            amount.setWhatsThisHelpID(row.topic);
            percent.setWhatsThisHelpID(row.topic);
        }
        if (two) {
            // On page 2 the user types amounts and the percentage is worked out, so the percent
            // box takes no input.
            percent.setEnabled(false);
            percent.setLocked(true);
            // Grey marks rows with a daily value of 0, whose percentage stays blank, and Protein
            // (index 12) whatever its daily value.
            percent.setBackColor(table->dailyValue == 0 || row.index == 12 ? kLightGrey
                                                                           : ui::colors::White);
        } else {
            for (auto* box : {&amount, &percent})
                box->setFont(arial(7.5));
            // Page 3 works the other way round: the percentage is typed and the amount calculated.
            // Alcohol is the exception, with its amount typed and its percent box switched off.
            const bool alcohol = row.index == 12;
            amount.setEnabled(alcohol);
            amount.setBackColor(alcohol ? ui::colors::White : kLightGrey);
            percent.setEnabled(!alcohol);
            percent.setBackColor(alcohol ? kLightGrey : ui::colors::White);
        }
    }
}

void frmAdd_Food::layOutButtons() {
    auto& bar = Picture1.add(10);
    bar.setBackColor(kButtonBarColor);
    // Placed from the window's inner width, so frameDialog must have sized the window before.
    bar.move(scaleWidth() - kButtonBarWidth, 0, kButtonBarWidth, scaleHeight());
    for (const auto& entry : kButtons) {
        auto& button = dynamic_cast<ui::CommandButton&>(*control(entry.button));
        button.setContainer(&bar);
        if (entry.picture) {
            makePictureButton(button, entry.picture, entry.toolTip);
        } else {
            button.setBackColor(kButtonColor);
            button.setCaption(entry.caption);
            button.setToolTipText(entry.toolTip);
        }
        button.move(90, entry.top, 1320, 360);
        button.setEnabled(entry.enabled);
        button.setWhatsThisHelpID(entry.topic);
    }
    cmdHelp.setFont(arial(9, true));
}

void frmAdd_Food::wireEntryChecks() {
    // The lambda copies the pointer, not the loop variable, so it stays valid after the loop; the
    // box belongs to the form.
    for (auto* box : {&txtCalories, &txtCalories_Fat})
        box->onChange = [box] { refuseEntry(*box, EntryKind::Calories, -1); };
    txtWeight_gm.onChange = [this] { refuseEntry(txtWeight_gm, EntryKind::Weight, -1); };
    for (int i = 0; i < 13; ++i) {
        auto& amount = txtGmVal[i];
        // Capturing the reference binds the handler to the array's element itself, which outlives
        // this loop.
        amount.onChange = [&amount, i] { refuseEntry(amount, EntryKind::Amount, i); };
        // Runs when the user leaves the box, not at each key. Code that fills an amount without
        // the focus moving gets no new percentage from here.
        amount.onLostFocus = [this, i] {
            auto& box = txtGmVal[i];
            box.setText(asNumber(box.text()));
            const double dailyValue = basic::val(txtDVal[i].tag());
            // There is no percentage of a daily value of 0, so the box is left blank; otherwise
            // the result is shown as a whole number, 12.6 as 13.
            txtDVal[i].setText(
                dailyValue == 0
                    ? std::string()
                    : basic::format(basAdd_Food::f_PercentOfDV(basic::val(box.text()), dailyValue),
                                    "###0"));
        };
    }
    // Only Vitamin A, Vitamin C, Calcium and Iron take a typed percentage; Alcohol, at index 12,
    // does not.
    for (int i = 0; i < 4; ++i) {
        auto& percent = txtDVal2[i];
        percent.onChange = [&percent, i] { refuseEntry(percent, EntryKind::Percent, i); };
        percent.onLostFocus = [this, i] {
            auto& box = txtDVal2[i];
            box.setText(asNumber(box.text()));
            // Fills the disabled amount box from the daily value in the percent box's tag and the
            // percentage just typed, as a whole number.
            txtGmVal2[i].setText(basic::format(
                basAdd_Food::f_AmountFromDV(basic::val(box.tag()), basic::val(box.text())),
                "#####0"));
        };
    }
}

bool frmAdd_Food::requiredFieldsFilled() {
    // Only an empty text counts as missing. The loop ends at the first such box, so the warning
    // appears once however many are empty.
    for (const auto* box : {&txtFoodName, &txtServing_Sz, &txtWeight_gm, &txtCalories}) {
        if (box->text().empty()) {
            // The warning is modal, so the caller gets its false only after the user has closed
            // it.
            ui::forms().get<frmAddFoodWarning>().show(ui::ShowMode::Modal);
            return false;
        }
    }
    return true;
}

void frmAdd_Food::cmdNext_Click() {
    // Checked on every Next, whichever page is showing.
    if (requiredFieldsFilled())
        basAdd_Food::subWizardNext(*this);
}

void frmAdd_Food::cmdBack_Click() {
    basAdd_Food::subWizardBack(*this);
}

void frmAdd_Food::cmdFinish_Click() {
    basAdd_Food::subMakeLabel(*this);
}

void frmAdd_Food::cmdSaveAndExit_Click() {
    // Save_Food gives 0 when nothing was stored; the wizard then stays open with the entries in
    // place.
    if (basAdd_Food::Save_Food(*this) == 0)
        return;
    refreshPantryList();
    unload();
}

// Cancel drops what was typed: a food is stored only by Make Label or Save
// and Exit.  Only a close from outside asks first.
void frmAdd_Food::cmdCancel_Click() {
    unload();
}

bool frmAdd_Food::settleTypedText() {
    // Unchanged boxes settle at once without a question. Otherwise the answer comes from
    // askToSaveChanges, which is handed the saving step to run.
    return !typed_.changed() || shell::askToSaveChanges("this food", "Save Food?", [this] {
        // The starred boxes are tested first, so Save_Food is not called while one of them is
        // empty; either failure returns false and the wizard stays open.
        if (!requiredFieldsFilled() || basAdd_Food::Save_Food(*this) == 0)
            return false;
        // Unlike Save and Exit this does not call unload(), because a close is already under way
        // and waits for the result.
        refreshPantryList();
        return true;
    });
}

void frmAdd_Food::cmdPrint_Click() {
    basAdd_Food::printLabel(*this);
}

void frmAdd_Food::cmdGlycemicRating_Click() {
    ui::msgBox(
        "After you have successfully saved and added your new food to the database, you may at "
        "any time give it a glycemic rating by finding it in the Intake Tracker search feature "
        "and then setting a glycemic rating for it before recording.",
        ui::Buttons::OK, ui::Icon::None, "Set Glycemic Rating");
}

void frmAdd_Food::vsbLabel_Change() {
    // Scrolling down moves the picture up: at a value of 1000 its top lies 1000 above the window's
    // edge.
    picShowFood.setTop(-vsbLabel.value());
}

// The text names no particular box, so the form can be shown without being told which one is
// empty.
frmAddFoodWarning::frmAddFoodWarning() : Form("frmAddFoodWarning", ui::FormKind::Dialog) {
    frameDialog(*this, "Field Required!", 5985, 915);
    lblWarning.setFont(ui::Font{"MS Sans Serif", 9.75});
    lblWarning.setTransparent(true);
    lblWarning.setCaption(
        "WARNING:  All fields marked with an asterisk (*) must be filled out.  Failing to do so "
        "can result in errors in other parts of the program.");
    // Its four lines fill the window's height.
    lblWarning.move(90, 30, 4305, 855);
    Picture1.setBackColor(kButtonBarColor);
    Picture1.move(4410, 0, kButtonBarWidth, 885);
    makePictureButton(cmdOK, "OK.png", "Click here to return to the previous screen.");
    // cmdOK was added inside Picture1, so its position counts from the bar: 120 here is 4530 in
    // the window.
    cmdOK.move(120, 270, 1290, 360);
    onLoad = [this] { shell::Module1::subCenterForm(*this); };
    cmdOK.setCancel(true);  // its one button only closes it
    cmdOK.onClick = [this] { unload(); };
}

}  // namespace tavora::fooddb
