/*
 * Builds a dialog with two explanatory texts next to a side panel of buttons, and leads from there
 * to the group forms of acceptable foods. The constructor makes the whole layout and connects the
 * handlers, and loading just centres the form. A letter button shows its group form modally and
 * then unloads this one. The list mode is left to the group form, which sets it when it loads.
 */
#include "glycemic/frm_glycemic_worksheet.h"

#include <array>
#include <string>

#include "glycemic/gi_group_forms.h"
#include "glycemic/gi_look.h"
#include "shell/small_services.h"

namespace tavora::glycemic {

namespace {

constexpr double kMargin = 120;
constexpr double kButtonHeight = 375;
// Measured from top to top: with a height of 375 this leaves 105 between two buttons.
constexpr double kButtonStep = 480;

void setLabelFont(ui::Label& label) {
    label.setTransparent(true);
    label.setFontName("MS Sans Serif");
    label.setFontSize(9.75);
}

}  // namespace

frmGlycemicWorksheet::frmGlycemicWorksheet() : Form("frmGlycemicWorksheet", ui::FormKind::Dialog) {
    frameGIForm(*this, "Glycemic Ratings", 8280, 4065);
    setControlBox(false);
    setShowInTaskbar(false);
    paintGIForm(*this, picSidePanel);

    // The width left beside the panel, less one margin on each side of the text.
    const double textWidth = scaleWidth() - kSidePanelWidth - 2 * kMargin;
    setLabelFont(Label1);
    Label1.setCaption(
        "Some versions of the Larkwell have a food's correct glycemic rating already "
        "pre-selected for you.  If the food you have selected does not already have a glycemic "
        "rating showing (Acceptable, Unacceptable, High, Medium, Low, N/A or other), you may "
        "select a rating for it by using the Veldane's Glycemically Acceptable or Unacceptable "
        "lists.  See buttons to the side.  These lists contain the largest currently available "
        "list of glycemic ratings for foods.  They also contain preparation instructions for "
        "some foods that can affect the glycemic rating of the food.");
    Label1.move(kMargin, kMargin, textWidth, 1860);
    setLabelFont(Label2);
    Label2.setCaption(
        "If you choose to use the White Bread or Glucose glycemic rating methods, you may type "
        "in a numeric glycemic rating or select a High, Medium, Low or N/A (not applicable) "
        "rating.  (Please note the White Bread or Glucose glycemic index ratings for foods are "
        "copyrighted, but you can go to the Internet and search Glycemic Index or Glycemic "
        "Ratings and find lists of foods using these systems.");
    // Label1 ends at 120 + 1860 = 1980, so starting at 2100 leaves one margin between the texts.
    // The height takes what remains of the form above a bottom margin.
    Label2.move(kMargin, 2100, textWidth, scaleHeight() - 2100 - kMargin);

    const double buttonWidth = kSidePanelWidth - 2 * kMargin;
    // The order must follow the values of LetterGroup, because the group's value is the index into
    // this array. Reordering either one would put captions and handlers on the wrong buttons.
    const std::array<ui::CommandButton*, 4> buttons{&cmdA_F, &cmdG_M, &cmdN_T, &cmdU_Z};
    for (const auto& letters : letterGroupButtons()) {
        const auto place = static_cast<std::size_t>(letters.group);
        // at() throws for a group beyond the four buttons instead of reading past the array.
        auto& button = *buttons.at(place);
        button.setCaption(std::string(letters.caption));
        button.setToolTipText("Click here to see " + std::string(letters.letters) +
                              " glycemically acceptable foods.");
        paintGIButton(button);
        // The row comes from the group's value, not from the order of letterGroupButtons: value 1
        // sits at 120 + 480 = 600.
        button.move(kMargin, kMargin + static_cast<double>(place) * kButtonStep, buttonWidth,
                    kButtonHeight);
        // The group is copied into the handler, which runs long after this loop has ended.
        button.onClick = [this, group = letters.group] { letterGroupClick(group); };
    }
    cmdMoreInfo.setCaption("More Info...");
    paintGIButton(cmdMoreInfo);
    // Four steps down plus an extra margin, 120 + 1920 + 120 = 2160, which sets it apart from the
    // letter buttons.
    cmdMoreInfo.move(kMargin, kMargin + 4 * kButtonStep + kMargin, buttonWidth, kButtonHeight);
    cmdAbort.setCaption("Close");
    cmdAbort.setCancel(true);
    cmdAbort.setToolTipText("Click here to close this screen.");
    paintGIButton(cmdAbort);
    // Placed upwards from the panel's lower edge, so the panel must have its final height by now.
    cmdAbort.move(kMargin, picSidePanel.height() - kButtonHeight - kMargin, buttonWidth,
                  kButtonHeight);
    refuseCloseWithoutCloseBox(*this);

    onLoad = [this] { Form_Load(); };
    cmdMoreInfo.onClick = [this] { cmdMoreInfo_Click(); };
    cmdAbort.onClick = [this] { cmdAbort_Click(); };
}

void frmGlycemicWorksheet::Form_Load() {
    shell::Module1::subCenterForm(*this);
}

void frmGlycemicWorksheet::letterGroupClick(LetterGroup group) {
    // The group forms can lead on to one another, and this form is unloaded after that whole chain
    // has returned.
    groupForm(GIList::Acceptable, group).show(ui::ShowMode::Modal);
    unload();
}

void frmGlycemicWorksheet::cmdMoreInfo_Click() {
    shell::ContextIDs::subShowHelpContext(kGlycemicHelpTopic);
}

void frmGlycemicWorksheet::cmdAbort_Click() {
    unload();
}

}  // namespace tavora::glycemic
