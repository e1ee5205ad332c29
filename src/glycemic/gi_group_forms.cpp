/*
 * Builds the group forms, each of which offers the food categories of one letter range on one
 * list, from rows of a table. The constructor creates the buttons from the form's row and then
 * lays them out, since the layout depends on the title's height and the number of buttons. A
 * category click stores the code in gGICategory and opens the list viewer, which also reads the
 * gGIListMode that this form sets on loading and activation. A letter click hides the form and
 * shows its neighbour on the same list.
 */
#include "glycemic/gi_group_forms.h"

#include <algorithm>
#include <array>
#include <string>

#include "glycemic/frm_gi_foods.h"
#include "glycemic/gi_globals.h"
#include "glycemic/gi_look.h"
#include "platform/ui/forms.h"
#include "platform/ui/text_fit.h"
#include "shell/small_services.h"

namespace tavora::glycemic {

namespace {

constexpr double kFormMargin = 120;
constexpr double kTitleHeight = 480;
constexpr double kButtonWidth = 2805;
constexpr double kFormButtonHeight = 360;
constexpr double kFormButtonStep = 390;
constexpr double kColumnGap = 150;
constexpr double kPanelButtonWidth = kSidePanelWidth - 2 * kFormMargin;
constexpr double kPanelButtonHeight = 375;
constexpr double kCancelHeight = 615;

// Turns a pair of compile-time values into a plain function, so that a form type can be chosen by
// values known at run time.
template <GIList List, LetterGroup Group>
GIGroupForm& getGroupForm() {
    return ui::forms().get<GIGroupFormOf<List, Group>>();
}

using GroupFormGetter = GIGroupForm& (*)();

// The outer order must match the values of GIList and the inner one those of LetterGroup. The
// table holds functions, so no form is fetched until its entry is called.
constexpr std::array<std::array<GroupFormGetter, 4>, 2> kGroupForms{{
    {getGroupForm<GIList::Acceptable, LetterGroup::A_F>,
     getGroupForm<GIList::Acceptable, LetterGroup::G_M>,
     getGroupForm<GIList::Acceptable, LetterGroup::N_T>,
     getGroupForm<GIList::Acceptable, LetterGroup::U_Z>},
    {getGroupForm<GIList::Unacceptable, LetterGroup::A_F>,
     getGroupForm<GIList::Unacceptable, LetterGroup::G_M>,
     getGroupForm<GIList::Unacceptable, LetterGroup::N_T>,
     getGroupForm<GIList::Unacceptable, LetterGroup::U_Z>},
}};

}  // namespace

GIGroupForm& groupForm(GIList list, LetterGroup group) {
    // Both at() calls throw for a value outside the table.
    return kGroupForms.at(static_cast<std::size_t>(list)).at(static_cast<std::size_t>(group))();
}

// The base class is built before row_ exists, so the row is looked up separately for the form's
// name.
GIGroupForm::GIGroupForm(GIList list, LetterGroup group)
    : Form(std::string(groupFormRow(list, group).formName), ui::FormKind::Dialog),
      row_(groupFormRow(list, group)) {
    frameGIForm(*this, std::string(row_.caption), row_.width, row_.height);
    setControlBox(row_.closeBox);
    paintGIForm(*this, picSidePanel);

    Label1.setCaption(std::string(row_.title));
    Label1.setTransparent(true);
    Label1.setFontName("MS Sans Serif");
    Label1.setFontSize(18);
    Label1.setFontBold(true);
    // A title too long for one line takes two, and the buttons move down.
    const double titleWidth = scaleWidth() - kSidePanelWidth - 2 * kFormMargin;
    // The font must be set before this, because the wrapped height is measured with it. A short
    // title still takes kTitleHeight, which keeps the buttons at the usual place.
    Label1.move(
        kFormMargin, kFormMargin, titleWidth,
        std::max(kTitleHeight, ui::wrappedTextHeight(Label1.font(), Label1.caption(), titleWidth)));

    for (const auto& category : row_.buttons) {
        auto& button = add<ui::CommandButton>(std::string(category.name));
        button.setCaption(std::string(category.caption));
        button.setToolTipText(categoryTooltip(row_.list, category));
        paintGIButton(button);
        // The handler keeps a reference to the row's entry, so the entries of row_.buttons must
        // stay in place as long as the form lives.
        button.onClick = [this, &category] { categoryClick(category); };
        categoryButtons_.push_back(&button);
    }
    for (const auto& letters : letterGroupButtons()) {
        // The form's own group gets no button, so the panel leads just to the other groups.
        if (letters.group == row_.group) {
            continue;
        }
        auto& button = add<ui::CommandButton>(std::string(letters.name), &picSidePanel);
        button.setCaption(std::string(letters.caption));
        button.setToolTipText(letterGroupTooltip(row_.list, letters));
        button.setFontName("MS Sans Serif");
        button.setFontSize(8.25);
        button.setFontBold(true);
        paintGIButton(button);
        button.onClick = [this, group = letters.group] { letterGroupClick(group); };
        letterButtons_.push_back(&button);
    }
    cmdMoreInfo.setCaption("More Info...");
    paintGIButton(cmdMoreInfo);
    makeCancelButton(cmdCancel);
    // Both layouts need the finished button lists, and this one also needs the title's final
    // position.
    layOutCategoryButtons();
    layOutSidePanel();
    refuseCloseWithoutCloseBox(*this);

    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    cmdMoreInfo.onClick = [this] { cmdMoreInfo_Click(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
}

void GIGroupForm::layOutCategoryButtons() {
    const auto count = static_cast<int>(categoryButtons_.size());
    // Division rounded up, so that the last column takes the shortfall: 11 buttons in 2 columns
    // give (11 + 1) / 2 = 6, then 5. The row must have at least one column. Without buttons the
    // result is 0, but then the loop that divides by it does not run.
    const int perColumn = (count + row_.columns - 1) / row_.columns;
    const double top = Label1.top() + Label1.height() + kFormMargin;
    for (int i = 0; i < count; ++i) {
        // Columns are filled from top to bottom. With 6 per column, index 7 goes to column 1,
        // place 1, which is 120 + 2955 = 3075 across and 390 below the top.
        const int column = i / perColumn;
        const int place = i % perColumn;
        categoryButtons_[static_cast<std::size_t>(i)]->move(
            kFormMargin + column * (kButtonWidth + kColumnGap), top + place * kFormButtonStep, kButtonWidth,
            kFormButtonHeight);
    }
}

void GIGroupForm::layOutSidePanel() {
    double top = kFormMargin;
    for (auto* button : letterButtons_) {
        button->move(kFormMargin, top, kPanelButtonWidth, kPanelButtonHeight);
        // After the loop, top lies one margin below the last letter button: three buttons give 120
        // + 3 x 495 = 1605.
        top += kPanelButtonHeight + kFormMargin;
    }
    const double panelHeight = picSidePanel.height();
    cmdCancel.move(kFormMargin, panelHeight - kCancelHeight - kFormMargin, kPanelButtonWidth,
                   kCancelHeight);
    // More Info is centred in the gap between the letter buttons and Cancel, so Cancel must be
    // placed first.
    const double middle = (top + cmdCancel.top()) / 2;
    cmdMoreInfo.move(kFormMargin, middle - kPanelButtonHeight / 2, kPanelButtonWidth,
                     kPanelButtonHeight);
}

void GIGroupForm::Form_Load() {
    shell::Module1::subCenterForm(*this);
    gGIListMode = listModeOf(row_.list);
}

void GIGroupForm::Form_Activate() {
    // The viewer may have flipped the mode meanwhile; without this the next category would open on
    // the wrong list.
    gGIListMode = listModeOf(row_.list);
}

void GIGroupForm::categoryClick(const CategoryButton& button) {
    // Stored before the viewer is shown, because the viewer reads it while loading.
    gGICategory = std::string(button.code);
    // Back on this form, its activation puts the list back to its own.
    ui::forms().get<frmGIFoods>().show(ui::ShowMode::Modal);
}

void GIGroupForm::letterGroupClick(LetterGroup group) {
    // Hidden first, so that two group forms are not on screen together. The form is not unloaded
    // here.
    hide();
    groupForm(row_.list, group).show(ui::ShowMode::Modal);
}

void GIGroupForm::cmdMoreInfo_Click() {
    shell::ContextIDs::subShowHelpContext(kGlycemicHelpTopic);
}

void GIGroupForm::cmdCancel_Click() {
    unload();
}

}  // namespace tavora::glycemic
