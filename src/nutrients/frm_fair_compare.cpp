/*
 * Keeps a profile's list of foods to compare and shows it twice, as a grid and as bars drawn in a
 * scrolling pane. Adding, clearing and deleting change the stored list, then call reloadList() to
 * requery the grid and subDisplayCompare() to redraw the bars. The drawing reads its own snapshot
 * of the grid's record source, so the source must be current before a redraw. Activating the
 * screen repeats the reload for the profile then open, while resizing only rearranges the
 * controls.
 */
#include "nutrients/frm_fair_compare.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "mainwindow/layout_rule.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/screen_menus.h"
#include "nutrients/compare_list.h"
#include "nutrients/food_strip.h"
#include "nutrients/nutrient_table_setup.h"
#include "platform/basic/numeric.h"
#include "platform/ui/host.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::nutrients {

namespace {

constexpr double kDesignWidth = 9540;
constexpr double kDesignHeight = 6615;
constexpr double kFinderTop = 120;
constexpr double kButtonRowTop = 525;
constexpr double kTopStripHeight = 945;
constexpr double kRegisterTop = 960;
constexpr double kPaneTop = 2040;
constexpr double kPaneHeight = 3120;
constexpr double kPaneScrollWidth = 180;
constexpr double kGridGap = 25;
constexpr double kGridBottomMargin = 60;
constexpr double kDrawingBottomMargin = 120;
constexpr draw::Color kGrey = draw::rgb(192, 192, 192);
constexpr draw::Color kMenuColour = draw::rgb(240, 240, 240);

struct Option {
    const char* caption;
    const char* toolTip;
    double left;
    double width;
};
// A position here is also the button's index, which normalization() casts to Normalization, so the
// order must match that enum.
constexpr std::array<Option, 3> kOptions{{
    {"None", "Select this option to compare foods of all different serving sizes.", 5850, 900},
    {"100 gram", "Select this option to compare foods at 100 grams each.", 6750, 1100},
    {"200 gram", "Select this option to compare foods at 200 grams each.", 7890, 1100},
}};

// The grid's columns, left to right, with their fields and the divisor of
// the grid's width each is given.
struct ListColumn {
    const char* caption;
    const char* field;
    double divisor;
};
// A larger divisor makes a narrower column: in a grid 9340 wide, 1.187 gives about 7869 and 8
// gives 1167.5. Together the columns take about 1.9 times the grid's width.
constexpr std::array<ListColumn, 10> kColumns{{
    {"Food Name", "FoodName", 1.187},
    {"Food #", "FoodCode", 8.7},
    {"Serving Size", "Serving_sz", 8},
    {"Calories", "Calories", 8},
    {"Grams", "Weight_gm", 8},
    {"GI", "GI", 8},
    {"Fat grams", "FatGrams", 8.7},
    {"Carb. grams", "CarbGrams", 8.7},
    {"Protein grams", "ProGrams", 8.7},
    {"Alcohol grams", "AlcGrams", 8.7},
}};

void showProfileGuard() {
    ui::msgBox(mainwindow::kLongProfileGuardText, ui::Buttons::OK, ui::Icon::None,
               "Open a Personal Profile!");
}

}  // namespace

frmFairCompare::frmFairCompare() : Form("frmFairCompare", ui::FormKind::MdiChild) {
    setCaption("Fair Compare");
    setControlBox(false);
    setShowInTaskbar(false);
    setWindowState(ui::WindowState::Maximized);
    setBackColor(kMenuColour);
    move(0, 0, kDesignWidth, kDesignHeight);

    pctFoodInfo.setBackColor(kGrey);
    pctFoodInfo.setBordered(false);
    cmdClear.setCaption("Clear List of Foods");
    cmdClear.setToolTipText("Click here to clear the compare list of all foods.");
    cmdSave.setCaption("Add This Food To Compare List");
    cmdSave.setToolTipText("Click here to add the food above to your compare list.");
    panel.finder.Label1.setToolTipText("Select the comparison options here.");
    for (std::size_t i = 0; i < kOptions.size(); ++i) {
        auto& option = optNormalize.add(static_cast<int>(i));
        option.setCaption(kOptions[i].caption);
        option.setToolTipText(kOptions[i].toolTip);
        option.setBackColor(kGrey);
    }
    optNormalize[0].setValue(true);

    picCompare.setBackColor(draw::colors::White);
    picCompare.setAutoRedraw(true);
    picCompare.setBordered(false);
    picCompare.setToolTipText("Displays the Quorlins for the foods in your compare list.");
    // The bar has no travel until subDisplayCompare() finds a drawing taller than the pane.
    VScroll1.setMax(0);
    VScroll1.setSmallChange(100);
    VScroll1.setLargeChange(1000);
    datFCFood.setDatabase(&shell::gProfilesDb);
    datFCFood.setVisible(false);
    // The columns must exist before subArrangeControls() looks them up by caption to set their
    // widths.
    setUpGrid();
    placeControls();
    subArrangeControls();

    // Handlers are attached after the starting values and layout, so selecting the first option
    // above does not start a redraw through them.
    cmdSave.onClick = [this] { cmdSave_Click(); };
    cmdClear.onClick = [this] { cmdClear_Click(); };
    // The index is ignored because normalization() reads the buttons' state when the drawing is
    // made.
    optNormalize.handle(&ui::OptionButton::onClick, [this](int) { subDisplayCompare(); });
    grdCompareList.onMouseUp = [this](const ui::MouseEventArgs& event) {
        grdCompareList_MouseUp(event);
    };
    VScroll1.onChange = [this] { VScroll1_Change(); };
    VScroll1.onScroll = [this] { VScroll1_Change(); };
    panel.foodRegister.onRightPress = [this] { zOrder(); };
    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    onResize = [this] { Form_Resize(); };
}

void frmFairCompare::setUpGrid() {
    for (const auto& column : kColumns)
        grdCompareList.addColumn(column.caption, column.field);
    grdCompareList.setAllowUpdate(false);
    grdCompareList.setToolTipText(
        "Displays the foods in your compare list. Select foods to delete by clicking on the box "
        "to the left of each food name.");
    grdCompareList.setDataSource(&datFCFood);
}

// Sets the positions that do not depend on the screen's size, so it runs once;
// subArrangeControls() handles the rest. The finder is placed first because its Label1 is then
// moved into the button row.
void frmFairCompare::placeControls() {
    panel.finder.place(kFinderTop);
    cmdClear.move(120, kButtonRowTop, 1860, 360);
    cmdSave.move(2040, kButtonRowTop, 2475, 360);
    panel.finder.Label1.move(4680, kButtonRowTop + 75, 1155, 225);
    for (std::size_t i = 0; i < kOptions.size(); ++i)
        optNormalize[static_cast<int>(i)].move(kOptions[i].left, kButtonRowTop + 60,
                                               kOptions[i].width, 255);
}

void frmFairCompare::Form_Load() {
    cmdSave.setEnabled(false);
    subInitializeFoodPanel(name());
    show();
    if (shell::gMainForm != nullptr)
        mainwindow::subSetScreenMenus(*shell::gMainForm, mainwindow::ScreenMenus::FoodComparison);
}

void frmFairCompare::Form_Activate() {
    subShowProfileList();
}

// Runs at each activation, so a profile opened while another screen was in front is picked up
// here. The scroll bar set to 0 is the register's, not the compare pane's.
void frmFairCompare::subShowProfileList() {
    reloadList();
    panel.foodRegister.scrollBar.setValue(0);
    subDisplayCompare();
}

void frmFairCompare::reloadList() {
    // The source is built from the user id, so it is set again before the refresh; refreshing
    // alone would requery the earlier profile's list.
    datFCFood.setRecordSource(compareListSource(shell::gUserID));
    datFCFood.refresh();
}

void frmFairCompare::Form_Resize() {
    subArrangeControls();
}

// Fits the panes to the current size, from the top down. The register is placed first, because the
// compare pane and the grid take their width from its picture.
void frmFairCompare::subArrangeControls() {
    panel.foodRegister.scrollBar.setValue(0);
    // When the rule answers false, the controls keep their present places. Without a main form the
    // rule is skipped and the layout goes ahead.
    if (shell::gMainForm != nullptr &&
        !mainwindow::applyLargeScreenRule(*this, *shell::gMainForm, shell::gResolutionClass))
        return;
    const double width = scaleWidth();
    const double height = scaleHeight();
    pctFoodInfo.move(0, 0, width, kTopStripHeight);
    panel.foodRegister.place(0, kRegisterTop, width - 200);
    const double paneWidth = panel.foodRegister.picRegister.width();
    pnlCompare.move(0, kPaneTop, paneWidth, kPaneHeight);
    // The top follows the scroll bar, so a resize keeps the reader's place, and the height never
    // falls below the pane's. The width leaves room for the bar and a gap of 10.
    picCompare.move(0, -VScroll1.value(), paneWidth - kPaneScrollWidth - 10,
                    std::max(picCompare.height(), kPaneHeight));
    VScroll1.move(paneWidth - kPaneScrollWidth, 0, kPaneScrollWidth, kPaneHeight);
    // The grid starts at 2040 + 3120 + 25 = 5185. A height of 6615 leaves it 6615 - 5185 - 60 =
    // 1370, and on a low screen it still gets 600.
    const double gridTop = kPaneTop + kPaneHeight + kGridGap;
    grdCompareList.move(0, gridTop, paneWidth,
                        std::max(600.0, height - gridTop - kGridBottomMargin));
    grdCompareList.setGroupWidth(0, paneWidth - 25);
    for (const auto& column : kColumns)
        grdCompareList.setColumnWidth(grdCompareList.columnNamed(column.caption),
                                      paneWidth / column.divisor);
}

// Answers with the first selected button's position, or None if no button is selected.
Normalization frmFairCompare::normalization() const {
    for (int i = 0; i < optNormalize.count(); ++i)
        if (optNormalize[i].value())
            return static_cast<Normalization>(i);
    return Normalization::None;
}

std::vector<ComparedFood> frmFairCompare::listedFoods() {
    // A redraw may be asked for before the list was ever loaded; the record source must be set
    // before it can be opened below.
    if (!datFCFood.hasRecordset())
        reloadList();
    // A separate snapshot is read, so stepping through the foods does not move the grid's current
    // row.
    auto rows =
        shell::gProfilesDb.openRecordset(datFCFood.recordSource(), db::RecordsetType::Snapshot);
    return comparedFoodsOf(rows);
}

void frmFairCompare::subDisplayCompare() {
    auto& canvas = picCompare.canvas();
    picCompare.cls();
    canvas.setFont(arialFont(7));
    canvas.setForeColor(draw::colors::Black);
    // Stays empty if the read fails, in which case no bars are drawn and the surface shrinks back
    // to the pane's height.
    std::vector<ComparedFood> foods;
    shell::runTrappedStep([&] { foods = listedFoods(); }, "subDisplayCompare", name());
    for (const auto& food : foods)
        drawComparedFood(canvas, food, normalization(), kPaneStyle, shell::gBarMode,
                         reportCompareError);
    // The surface takes the whole drawing; the scroll bar reaches its end.
    const double visible = pnlCompare.height();
    // A drawing that ends at 5000 gives a surface of 5120 and, with 3120 visible, a scroll range
    // of 2000. One that ends at 1000 keeps the surface at 3120 and the range at 0.
    picCompare.setHeight(std::max(visible, canvas.currentY() + kDrawingBottomMargin));
    VScroll1.setMax(static_cast<int>(std::max(0.0, picCompare.height() - visible)));
    picCompare.refresh();
}

void frmFairCompare::VScroll1_Change() {
    // Bar and picture use the same units: a value of 2000 puts the picture's top 2000 above the
    // pane's.
    picCompare.setTop(-VScroll1.value());
}

// Stores the finder's current food under the open profile. Name, serving, weight and calories come
// from the food's row, the GI from the combo's text, and the grams from the register's labels, so
// the register must already show this food.
void frmFairCompare::cmdSave_Click() {
    if (shell::gUserID == 0) {
        showProfileGuard();
        return;
    }
    const auto& finder = panel.finder;
    // The tests run from left to right: the recordset must exist before it is asked whether it is
    // open, and be open before it is asked for its end. Without a current food, nothing is saved
    // and no message appears.
    if (!finder.state.mFoodRs || !finder.state.mFoodRs->isOpen() || finder.state.mFoodRs->eof())
        return;
    const auto& food = *finder.state.mFoodRs;
    const auto& reg = panel.foodRegister;
    CompareListEntry entry;
    entry.ProfileID = shell::gUserID;
    entry.FoodCode = static_cast<std::int32_t>(food.field("FoodCode").toInteger());
    entry.FoodName = food.field("FoodName");
    entry.Serving_sz = food.field("Serving_sz");
    entry.Weight_gm = food.field("Weight_gm");
    entry.Calories = food.field("Calories");
    entry.GI = finder.comboChooseRate.text();
    // The grams are read back from the captions, so they are stored with the precision shown on
    // screen.
    entry.FatGrams = basic::val(reg.lblFatGrams->caption());
    entry.CarbGrams = basic::val(reg.lblCarbGrams->caption());
    entry.ProGrams = basic::val(reg.lblProteinGrams->caption());
    entry.AlcGrams = basic::val(reg.lblAlcoholGrams->caption());
    try {
        addToCompareList(entry);
    } catch (const std::exception&) {
        const basic::Error error = shell::currentError();
        ui::msgBox("Error # " + std::to_string(error.number()) + "  " + error.description() +
                   " encountered in cmdAddCompare_click event");
    }
    // Reached after a failed save too, so grid and bars show what the table really holds.
    reloadList();
    subDisplayCompare();
}

void frmFairCompare::cmdClear_Click() {
    try {
        clearCompareList(shell::gUserID);
    } catch (const std::exception&) {
        ui::msgBox("Error " + std::to_string(shell::currentError().number()));
    }
    reloadList();
    subDisplayCompare();
    // Comes after the redraw, which sets the bar's range for the emptied list.
    VScroll1.setValue(0);
}

void frmFairCompare::subDeleteSelectedFC() {
    const auto& selection = grdCompareList.selBookmarks();
    // Covers both an empty selection and a first bookmark that holds nothing.
    if (selection.empty() || selection.front().isEmpty()) {
        ui::msgBox("Select a food item to remove from compare.");
        return;
    }
    try {
        auto& rows = datFCFood.recordset();
        // The bookmark belongs to the grid's own recordset, so the row is found and removed
        // through that one, before reloadList() replaces it.
        rows.setBookmark(selection.front());
        rows.remove();
    } catch (const std::exception&) {
        const basic::Error error = shell::currentError();
        ui::msgBox("Error " + std::to_string(error.number()) + "  " + error.description() +
                   " in ssgFCFoods_MouseUp procedure");
        // After a failure the list is left as it stands, with no reload or redraw.
        return;
    }
    reloadList();
    subDisplayCompare();
}

void frmFairCompare::grdCompareList_MouseUp(const ui::MouseEventArgs& event) {
    if (event.button != ui::mouse::Right || shell::gMainForm == nullptr)
        return;
    auto& main = *shell::gMainForm;
    // The popup also holds entries for other kinds of items, so their visibility is set before it
    // opens, leaving the food entry shown. An entry the main form does not have is passed over.
    for (const auto& [item, visible] :
         std::array<std::pair<const char*, bool>, 3>{{{"mnuDeleteMedicalStatistic", false},
                                                      {"mnuDeleteThisFood", true},
                                                      {"mnuDeleteExercise", false}}})
        if (auto* entry = main.menu(item))
            entry->setVisible(visible);
    if (auto* popup = main.menu("mnuDeleteSelectedFood", 0))
        main.popupMenu(*popup);
}

// Redraws the compare pane and the register without requerying the grid; the pane takes gBarMode
// as it stands at this moment.
void frmFairCompare::redrawBars() {
    subDisplayCompare();
    panel.foodRegister.subGetData();
}

}  // namespace tavora::nutrients
