/*
 * Builds the menu window of one glycemic list, with four letter-group buttons and a side panel for
 * help and cancel. The constructor looks up the list's texts and size, frames and paints the
 * window, places the controls from the resulting client area and then connects the events. Loading
 * and activating both write gGIListMode, the state shared with the group forms, and a letter-group
 * button hands control to the modal group form of the same list.
 */
#include "glycemic/gi_group_menus.h"

#include <array>
#include <string>

#include "glycemic/gi_globals.h"
#include "glycemic/gi_group_forms.h"
#include "glycemic/gi_look.h"
#include "shell/small_services.h"

namespace tavora::glycemic {

namespace {

struct GroupMenuRow {
    std::string_view formName;
    std::string_view caption;
    std::string_view text;
    double width;
    double height;
};

constexpr std::array<GroupMenuRow, 2> kGroupMenus{{
    {"frmAcceptableGI", "Acceptable Glycemic Foods",
     "The following buttons will help you locate glycemically acceptable food groups.  Once you "
     "have selected a food group, the foods within that group will be displayed.",
     5430, 2085},
    {"frmUnacceptableGI", "Unacceptable Glycemic Foods",
     "The following buttons will help you locate glycemically unacceptable food groups.  Once "
     "you have selected a food group, the foods within that group will be displayed.",
     5535, 2070},
}};

// The enum value is the index, so the rows of kGroupMenus must keep the order of GIList:
// Acceptable is 0, Unacceptable is 1. An index beyond the table makes at() throw.
const GroupMenuRow& menuRowOf(GIList list) {
    return kGroupMenus.at(static_cast<std::size_t>(list));
}

constexpr double kMenuMargin = 60;
constexpr double kMenuButtonHeight = 315;
constexpr double kMenuPanelButtonHeight = 375;
constexpr double kMenuCancelHeight = 540;

}  // namespace

GIGroupMenu::GIGroupMenu(GIList list)
    : Form(std::string(menuRowOf(list).formName), ui::FormKind::Dialog), list_(list) {
    const auto& row = menuRowOf(list);
    // The order matters: framing sets the window size from which the panel is placed, and both
    // must be done before the client size and the panel height are read below.
    frameGIForm(*this, std::string(row.caption), row.width, row.height);
    paintGIForm(*this, picSidePanel);

    const double areaWidth = scaleWidth() - kSidePanelWidth - 2 * kMenuMargin;
    // One margin separates the two columns. With a client width of 5400, the area is 5400 - 1545 -
    // 120 = 3735 and each button (3735 - 60) / 2 = 1837.5 wide; the columns start at 60 and
    // 1957.5.
    const double buttonWidth = (areaWidth - kMenuMargin) / 2;
    const double secondRow = scaleHeight() - kMenuMargin - kMenuButtonHeight;
    const double firstRow = secondRow - kMenuMargin / 2 - kMenuButtonHeight;
    // The text fills what the buttons leave above them.
    Label1.setCaption(std::string(row.text));
    Label1.setTransparent(true);
    Label1.move(kMenuMargin, kMenuMargin / 2, areaWidth, firstRow - kMenuMargin);

    // Indexed by the value of LetterGroup below, so the pointers must stay in the order of that
    // enum.
    const std::array<ui::CommandButton*, 4> buttons{&cmdA_F, &cmdG_M, &cmdN_T, &cmdU_Z};
    for (const auto& letters : letterGroupButtons()) {
        const auto place = static_cast<std::size_t>(letters.group);
        auto& button = *buttons.at(place);
        button.setCaption(std::string(letters.caption));
        button.setToolTipText(letterGroupTooltip(list, letters));
        paintGIButton(button);
        // A--F above G--M on the left, N--T above U--Z on the right.
        button.move(kMenuMargin + static_cast<double>(place / 2) * (buttonWidth + kMenuMargin),
                    place % 2 == 0 ? firstRow : secondRow, buttonWidth, kMenuButtonHeight);
        // The group is copied into the handler because `letters` refers to the loop's current
        // entry only.
        button.onClick = [this, group = letters.group] { letterGroupClick(group); };
    }
    cmdMoreInfo.setCaption("More Info...");
    paintGIButton(cmdMoreInfo);
    cmdMoreInfo.move(kMenuMargin, kMenuMargin, kSidePanelWidth - 2 * kMenuMargin, kMenuPanelButtonHeight);
    makeCancelButton(cmdCancel);
    cmdCancel.move(kMenuMargin, picSidePanel.height() - kMenuCancelHeight - kMenuMargin,
                   kSidePanelWidth - 2 * kMenuMargin, kMenuCancelHeight);

    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    cmdMoreInfo.onClick = [this] { cmdMoreInfo_Click(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
}

void GIGroupMenu::Form_Load() {
    shell::Module1::subCenterForm(*this);
    gGIListMode = listModeOf(list_);
}

// Sets the mode again on each activation, as a screen of the other list may have changed the
// global since this menu was loaded.
void GIGroupMenu::Form_Activate() {
    gGIListMode = listModeOf(list_);
}

void GIGroupMenu::letterGroupClick(LetterGroup group) {
    groupForm(list_, group).show(ui::ShowMode::Modal);
}

void GIGroupMenu::cmdMoreInfo_Click() {
    shell::ContextIDs::subShowHelpContext(kGlycemicHelpTopic);
}

// Esc ends up here too, since makeCancelButton marks the button as the form's cancel button.
void GIGroupMenu::cmdCancel_Click() {
    unload();
}

}  // namespace tavora::glycemic
