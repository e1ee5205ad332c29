/*
 * Runs the recipe builder: a recipe list, a food finder that adds ingredients, a grid of them and
 * the bars for a single helping. gRecipeID names the current recipe for the whole screen.
 * showRecipe writes pending preparation text, binds the grid and sets the helpings, after which
 * subNutSumRec must run before subDisplayRecipeBars, as the drawing reads the sums. Adding,
 * removing or re-portioning an ingredient refreshes the grid and repeats those two calls. The flag
 * choosing_ silences the list's click while code fills or moves the list, and leftForAnotherChild_
 * decides whether an activation starts the screen afresh.
 */
#include "recipes/frm_recipe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "fooddb/dialog_look.h"
#include "fooddb/user_food_store.h"
#include "intake/frm_change_portion.h"
#include "mainwindow/layout_rule.h"
#include "mainwindow/screen_menus.h"
#include "nutrients/food_nutrients.h"
#include "nutrients/food_strip.h"
#include "nutrients/nutrient_table_setup.h"
#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "recipes/helping_bars.h"
#include "recipes/recipe_tables.h"
#include "shell/nutrient_table.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"
#include "shell/unsaved_text.h"

namespace tavora::recipes {

namespace {

constexpr double kDesignWidth = 9540;
constexpr double kDesignHeight = 6615;
constexpr double kFoodInfoHeight = 855;
constexpr double kHolderTop = 840;
constexpr double kHelpingStripHeight = 285;
constexpr double kPanelHeight = 1230;
// Far taller than the panel that shows it: the scroll bar's maximum is 11745 - 1230 = 10515, at
// which the last 1230 of the picture are in view.
constexpr double kHelpingPictureHeight = 11745;
constexpr double kScrollWidth = 255;
// The second row of the food strip: two lines of portion read-outs.
constexpr double kPortionRowTop = 420;
// Two lines from 420 end at 420 + 2 * 210 = 840, exactly kHolderTop, so a taller line would run
// into the food register.
constexpr double kPortionLineHeight = 210;
constexpr draw::Color kGrey = draw::rgb(192, 192, 192);
constexpr draw::Color kCream = draw::rgb(242, 237, 218);
constexpr draw::Color kBlue = draw::rgb(0, 0, 255);
constexpr draw::Color kRed = draw::rgb(255, 0, 0);

// The grid's columns with their fields and the divisor of the grid's width
// each gets (0: as designed).
struct IngredientColumn {
    const char* caption;
    const char* field;
    double divisor;
};
// A grid 9000 wide gives Calories 9000 / 9 = 1000 and Grams 9000 / 11.5, about 783. The captions
// double as keys for columnNamed, so a new wording for Portions or MealID has to be repeated in
// setUpGrid and subArrangeControls.
constexpr std::array<IngredientColumn, 13> kColumns{{
    {"Food Name", "FoodName", 1.153},
    {"Food #", "FoodCode", 9},
    {"Serving Size", "Serving_sz", 9},
    {"Portions", "Servings", 9},
    {"Calories", "Calories", 9},
    {"Grams", "Grams", 11.5},
    {"GI", "GI", 9},
    {"Fat grams", "FatGrams", 9},
    {"Carb. grams", "CarbGrams", 9},
    {"Protein grams", "ProteinGrams", 9},
    {"Alcohol grams", "AlcGrams", 9},
    {"RecipeID", "RecipeID", 0},
    {"MealID", "", 0},
}};
constexpr int kFoodColumns = 6;  // Food Name .. Grams in the first group

constexpr const char* kNoRecipeToBuild = "No Recipes to Build\nClick \"New\" to create a recipe";
constexpr const char* kDuplicateIngredient =
    "Item is already an ingredient.  If you want to change the portion amount, go to the table "
    "below and click the right side of the portion field.  The portion field is the only field "
    "you can change in the table.  If you want to change Helpings or scale the recipe, use the "
    "Scale button.  If you want to completely delete an ingredient and start over, select a "
    "row, right-click with your mouse and choose 'Delete Selected Food'";

// Meant for use inside a catch block, since currentError describes the exception being handled
// there.
void showError(const char* place) {
    const basic::Error error = shell::currentError();
    ui::msgBox("Error " + std::to_string(error.number()) + " " + error.description() + " in " +
               place);
}

// Writes the preparation typed before the builder closes.  When the recipe
// file refuses it (the error shown), the user chooses: Yes tries again, and
// a refusal is shown and asked about again; No drops the text; Cancel keeps
// the builder (false).
bool settlePreparation(frmRecipe& builder) {
    if (builder.savePreparationEdit())
        return true;
    for (;;) {
        // Tells apart the two ways the question can return false: a refused write, which asks
        // again, and Cancel, where the callback never ran and the flag is still false. It is
        // declared inside the loop so that each round starts from false.
        bool refused = false;
        if (shell::askToSaveChanges("the preparation instructions", "Save Preparation?", [&] {
                refused = !builder.savePreparationEdit();
                return !refused;
            }))
            return true;
        if (!refused)
            return false;
    }
}

std::optional<std::int32_t> macroOf(const std::optional<double>& perServing, double portion) {
    if (!perServing)
        return std::nullopt;
    return static_cast<std::int32_t>(basic::roundHalfEven(portion * *perServing));
}

draw::FontSpec arial(double size, bool bold = false) {
    return nutrients::arialFont(size, bold);
}

}  // namespace

frmRecipe::frmRecipe() : Form("frmRecipe", ui::FormKind::MdiChild) {
    setCaption("Recipe Tracking");
    setControlBox(false);
    setShowInTaskbar(false);
    setWindowState(ui::WindowState::Maximized);
    move(0, 0, kDesignWidth, kDesignHeight);
    setUpControls();
    setUpGrid();
    placeControls();

    // Attached after the set-up calls above, so the texts, values and sizes set there cannot reach
    // these handlers.
    sscRecipe.onClick = [this] { sscRecipe_Click(); };
    cmdNewRecipe.onClick = [this] { cmdNewRecipe_Click(); };
    cmdScale.onClick = [this] { cmdScale_Click(); };
    cmdPreparation.onClick = [this] { cmdPreparation_Click(); };
    cmdSaveAsNew.onClick = [this] { cmdSaveAsNew_Click(); };
    cmdAddIngredient.onClick = [this] { cmdAddIngredient_Click(); };
    grdRecipe.onButtonClick = [this](int column) { grdRecipe_ButtonClick(column); };
    grdRecipe.onMouseUp = [this](const ui::MouseEventArgs& event) { grdRecipe_MouseUp(event); };
    vsbHelpingBars.onChange = [this] { vsbHelpingBars_Change(); };
    vsbHelpingBars.onScroll = [this] { vsbHelpingBars_Change(); };
    frmPreparation.onDblClick = [this] { frmPreparation.setVisible(false); };
    txtRecipePreparation.onDblClick = [this] { frmPreparation.setVisible(false); };
    onLoad = [this] { Form_Load(); };
    onActivate = [this] {
        // The flag is cleared before Form_Activate runs, so one departure to another child causes
        // one restart. Coming back from a window of another kind leaves the flag false and keeps
        // the chosen recipe; a restart would go back to the first one.
        if (std::exchange(leftForAnotherChild_, false))
            Form_Activate();
    };
    // The preparation box is bound to its recipe: closed with the program or
    // for another screen, it writes what was typed into it.
    onQueryUnload = [this](bool& cancel, ui::UnloadMode mode) {
        // Cancel becomes true when settlePreparation returns false, that is when the user chose to
        // stay. For other unload modes it is left as it came.
        if (shell::closedFromOutside(mode))
            cancel = !settlePreparation(*this);
    };
    onDeactivate = [this] {
        const auto* next = ui::forms().active();
        if (next != nullptr && next != this && next->kind() == ui::FormKind::MdiChild)
            leftForAnotherChild_ = true;
    };
    onResize = [this] { Form_Resize(); };
}

void frmRecipe::setUpControls() {
    pctFoodInfo.setBackColor(kGrey);
    pctFoodInfo.setBordered(false);
    datRecipe.setDatabase(&shell::gRecipesDb);
    datRecipe.setVisible(false);
    datRecipeFood.setDatabase(&shell::gRecipesDb);
    datRecipeFood.setVisible(false);
    sscRecipe.setText("Select Recipe or Create New");
    sscRecipe.setToolTipText(
        "Select a recipe to view from this list or use the + button to the right to create a "
        "new recipe.");
    fooddb::makePictureButton(cmdNewRecipe, "NewRecipe.png", "Click here to add a new recipe.");
    Label2.setCaption("Helpings");
    txtHelpings.setLocked(true);
    txtHelpings.setToolTipText("Displays how many helping this recipe contains.");
    cmdScale.setCaption("Scale");
    cmdScale.setToolTipText("Click here to scale the ingredients to a new helping size.");
    cmdPreparation.setCaption("Preparation Instructions");
    cmdPreparation.setToolTipText(
        "Click here to view the preparation instructions for this recipe.");
    fooddb::makePictureButton(cmdSaveAsNew, "DlgSave.png",
                              "Click here to save this recipe as a new food.");
    auto& finder = panel.finder;
    fooddb::makePictureButton(finder.cmdFind, "FindFood.png", finder.cmdFind.toolTipText());
    fooddb::makePictureButton(finder.cmdAddNewFood, "AddNewFood.png",
                              finder.cmdAddNewFood.toolTipText());
    // The portion read-outs and their captions in the small type of the
    // intake screen's, one line each.
    for (ui::Label* caption : {&Lebel2, &Label7})
        caption->setFont(ui::Font{"Arial", 7, false});
    Lebel2.setCaption("Portion Cal:");
    Label7.setCaption("Portion Gm:");
    finder.lblCaloriesBox.setBackColor(draw::colors::White);
    finder.lblCaloriesBox.setForeColor(kRed);
    finder.lblCaloriesBox.setToolTipText(
        "Displays the number of calories in the food based on how many portions you consumed.");
    finder.lblGramsBox.setBackColor(draw::colors::White);
    finder.lblGramsBox.setForeColor(kBlue);
    finder.lblGramsBox.setToolTipText(
        "Displays the number of grams in the food you selected based on the portions you "
        "consumed.");
    finder.txtServings->setToolTipText(
        "Type in how many portions of this food you ate, based on the serving size shown in "
        "purple below.");
    finder.Label1.setBackColor(kCream);
    cmdAddIngredient.setCaption("Add to Recipe");
    cmdAddIngredient.setToolTipText("Click here to save this ingredient to your recipe.");
    pctGramInfoHelping.setBackColor(draw::colors::White);
    pctGramInfoHelping.setBordered(false);
    Label8.setCaption("Quorlin Bars for Single Helping of Recipe");
    // Fat, carbohydrate, protein, alcohol: kShareColors and the result of shareTexts are matched
    // to these labels by index, so the same order has to be kept here, in placeControls and in
    // subDisplayRecipeBars.
    const std::array<ui::Label*, 4> shares{&lblFatPercent1, &lblCarbPercent1, &lblProteinPercent1,
                                           &lblAlcPercent1};
    for (std::size_t i = 0; i < shares.size(); ++i)
        shares[i]->setForeColor(kShareColors[i]);
    picHelpingBars.setBackColor(draw::colors::White);
    picHelpingBars.setAutoRedraw(true);
    picHelpingBars.setBordered(false);
    vsbHelpingBars.setSmallChange(100);
    vsbHelpingBars.setLargeChange(1000);
    vsbHelpingBars.setMax(static_cast<int>(kHelpingPictureHeight - kPanelHeight));
    frmPreparation.setCaption("Preparation Instructions");
    frmPreparation.setVisible(false);
    txtRecipePreparation.setMultiLine(true);
    txtRecipePreparation.setScrollBars(ui::ScrollBars::Vertical);
    txtRecipePreparation.setText("Enter Your Recipe Preparation Instructions Here\n");
    txtRecipePreparation.setToolTipText("Displays the preparation instructions.");
}

void frmRecipe::setUpGrid() {
    grdRecipe.addGroup();
    grdRecipe.addGroup();
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        const int column = grdRecipe.addColumn(kColumns[i].caption, kColumns[i].field);
        grdRecipe.setColumnGroup(column, i < kFoodColumns ? 0 : 1);
        grdRecipe.setColumnLocked(column, true);
    }
    // Every column is locked, so this button is the grid's way to a new portion; it leads to
    // grdRecipe_ButtonClick.
    grdRecipe.setColumnButton(grdRecipe.columnNamed("Portions"), true);
    grdRecipe.setCaption("Recipe Ingredients");
    grdRecipe.setToolTipText("Displays all the foods you have entered into your recipe.");
    grdRecipe.setDataSource(&datRecipeFood);
}

void frmRecipe::placeControls() {
    pctFoodInfo.move(0, 0, 9375, kFoodInfoHeight);
    sscRecipe.move(0, 90, 2895, 315);
    cmdNewRecipe.move(2970, 30, 375, 435);
    Label2.move(3840, 120, 675, 240);
    txtHelpings.move(4530, 60, 375, 315);
    cmdScale.move(4920, 60, 705, 345);
    cmdPreparation.move(5670, 60, 2295, 345);
    cmdSaveAsNew.move(8010, 60, 1365, 345);
    auto& finder = panel.finder;
    finder.cboFoodName.move(30, 480, 4515, 315);
    finder.cmdFind.move(4560, 420, 315, 435);
    finder.cmdAddNewFood.move(4920, 420, 375, 435);
    Lebel2.move(5640, kPortionRowTop, 780, kPortionLineHeight);
    finder.lblCaloriesBox.move(6435, kPortionRowTop, 540, kPortionLineHeight);
    Label7.move(5640, kPortionRowTop + kPortionLineHeight, 780, kPortionLineHeight);
    finder.lblGramsBox.move(6435, kPortionRowTop + kPortionLineHeight, 540, kPortionLineHeight);
    finder.txtServings->move(7020, 510, 375, 315);
    finder.Label1.move(7410, 570, 705, 225);
    cmdAddIngredient.move(8130, 480, 1245, 345);
    panel.foodRegister.place(0, kHolderTop, 9300);
    pctGramInfoHelping.move(0, 1800, 9375, kHelpingStripHeight);
    Label8.move(120, 0, 3255, 255);
    const std::array<ui::Label*, 4> shares{&lblFatPercent1, &lblCarbPercent1, &lblProteinPercent1,
                                           &lblAlcPercent1};
    for (std::size_t i = 0; i < shares.size(); ++i)
        shares[i]->move(4200 + 1200 * static_cast<double>(i), 0, 1150, 255);
    SSPanel1.move(30, 2040, 9435, kPanelHeight);
    picHelpingBars.move(0, 0, 9216, kHelpingPictureHeight);
    vsbHelpingBars.move(9480, 3240, kScrollWidth, 1575);
    grdRecipe.move(30, 3270, 9360, 2895);
    frmPreparation.move(6330, 870, 3255, 2325);
    txtRecipePreparation.move(60, 270, 2970, 1980);
}

void frmRecipe::Form_Load() {
    // Counts the first showing as a return from another child, so that the activation it brings
    // runs Form_Activate and loads the first recipe.
    leftForAnotherChild_ = true;
    try {
        // The first showing sums the first recipe's helping: the nutrient
        // table is read before it.
        nutrients::subInitializeFoodPanel(name());
        show();
        shell::gScreenMode = "RR";
        cmdAddIngredient.setEnabled(false);
        if (shell::gMainForm != nullptr)
            mainwindow::subSetScreenMenus(*shell::gMainForm,
                                          mainwindow::ScreenMenus::RecipeBuilder);
    } catch (const std::exception&) {
        ui::msgBox(" K = 0     Error " + std::to_string(shell::currentError().number()) +
                   " in subFormLoad [Recipe Form]");
    }
}

// Starts the screen afresh: the register scrolls to its top, the first recipe is shown whatever
// was chosen before, and with gRecipeScaling off a click in the list selects by row again.
void frmRecipe::Form_Activate() {
    panel.foodRegister.scrollBar.setValue(0);
    subInitializeRecipe();
    gRecipeScaling = false;
}

void frmRecipe::Form_Resize() {
    subArrangeControls();
}

// Stacks the bands from top to bottom: food strip, register, its gram strip, the helping strip,
// the bars and the grid. If the rule does not apply or no main form exists, it returns early and
// moves none of the controls.
void frmRecipe::subArrangeControls() {
    if (shell::gMainForm == nullptr ||
        !mainwindow::applyLargeScreenRule(*this, *shell::gMainForm, shell::gResolutionClass))
        return;
    const double width = this->width() - 200;
    auto& holder = panel.foodRegister.pctQuorlinHolder;
    // Can be null, so each use is guarded; the fallback of 1500 + 285 then puts the helping strip
    // at 1785.
    auto* gramInfo = panel.foodRegister.pctGramInfoBack;
    pctFoodInfo.setWidth(width);
    holder.setWidth(width);
    if (gramInfo != nullptr)
        gramInfo->setWidth(width);
    pctGramInfoHelping.setWidth(width);
    SSPanel1.setWidth(width);
    grdRecipe.setWidth(width);
    panel.foodRegister.scrollBar.setWidth(kScrollWidth);
    panel.foodRegister.picRegister.move(0, -30, width - kScrollWidth,
                                        panel.foodRegister.picRegister.height());
    panel.foodRegister.scrollBar.setLeft(width - kScrollWidth);
    const double gramTop = gramInfo != nullptr ? gramInfo->top() : 1500;
    const double gramHeight = gramInfo != nullptr ? gramInfo->height() : kHelpingStripHeight;
    pctGramInfoHelping.move(gramInfo != nullptr ? gramInfo->left() : 0, gramTop + gramHeight);
    picHelpingBars.setWidth(SSPanel1.width() - 175);
    vsbHelpingBars.setLeft(picHelpingBars.left() + picHelpingBars.width());
    vsbHelpingBars.setHeight(SSPanel1.height());
    // The helping strip is not part of this sum. SSPanel1 adds its height, and the grid's 300
    // takes in the strip's 285 plus a gap of 15.
    const double bands = pctFoodInfo.height() + holder.height() + gramHeight;
    SSPanel1.setTop(bands + pctGramInfoHelping.height());
    vsbHelpingBars.setTop(SSPanel1.top());
    // With bands of 2000, a panel of 1230 and a form 7000 high, the height is 7000 - 2000 - 1230 -
    // 400 = 3370 and the top 3530, so the grid ends at 6900, 100 short of the form. On a very low
    // form max keeps the height from going negative.
    grdRecipe.setHeight(std::max(0.0, height() - bands - SSPanel1.height() - 400));
    grdRecipe.setTop(bands + SSPanel1.height() + 300);
    grdRecipe.setGroupWidth(0, grdRecipe.width());
    grdRecipe.setGroupWidth(1, grdRecipe.width());
    for (const auto& column : kColumns)
        if (column.divisor > 0)
            grdRecipe.setColumnWidth(grdRecipe.columnNamed(column.caption),
                                     grdRecipe.width() / column.divisor);
    grdRecipe.setColumnVisible(grdRecipe.columnNamed("MealID"), false);
}

// Notes which recipe the text belongs to, so a later save goes to that recipe even after gRecipeID
// has moved on to another.
void frmRecipe::loadPreparation(const std::string& text) {
    preparationRecipe_ = gRecipeID;
    preparationLoaded_ = text;
    txtRecipePreparation.setText(text);
}

bool frmRecipe::savePreparationEdit() {
    // Nothing to write: no recipe is loaded, or the box still holds the loaded text. Both count as
    // success.
    if (preparationRecipe_ <= 0 || txtRecipePreparation.text() == preparationLoaded_)
        return true;
    try {
        savePreparation(preparationRecipe_, txtRecipePreparation.text());
        // Moved forward only after the write succeeded. After a failure the old text stays here,
        // the box still differs from it and the next call tries again.
        preparationLoaded_ = txtRecipePreparation.text();
        return true;
    } catch (const std::exception&) {
        showError("txtRecipePreparation");
        return false;
    }
}

void frmRecipe::refreshRecipeList() {
    datRecipe.setRecordSource(kRecipeSource);
    datRecipe.refresh();
    // Filling the list could raise its click, and sscRecipe_Click would then load a recipe halfway
    // through; it returns at once while this is set.
    choosing_ = true;
    sscRecipe.clear();
    shell::gRecipesDb.forEachRow("SELECT RecipeID, RecipeName FROM Recipe ORDER BY rowid", {},
                                 [this](const db::RowView& row) {
                                     sscRecipe.addItem(row.text(1));
                                     // Each item carries its RecipeID, which is what
                                     // sscRecipe_Click and selectRecipeRow use, so list positions
                                     // need not match ids.
                                     sscRecipe.setItemData(sscRecipe.newIndex(), row.integer(0));
                                 });
    choosing_ = false;
}

void frmRecipe::selectRecipeRow() {
    choosing_ = true;
    for (int row = 0; row < sscRecipe.listCount(); ++row)
        if (sscRecipe.itemData(row) == gRecipeID) {
            sscRecipe.setListIndex(row);
            break;
        }
    choosing_ = false;
}

void frmRecipe::showRecipe() {
    // Has to come before loadPreparation overwrites the box. gRecipeID may already name the new
    // recipe, but the write goes to preparationRecipe_, the one the text was loaded for.
    savePreparationEdit();
    const auto recipe = readRecipe(gRecipeID);
    datRecipeFood.setRecordSource(ingredientSource(gRecipeID));
    datRecipeFood.refresh();
    // The id has no row, so the screen starts over with the first recipe or, without one, in its
    // empty state.
    if (!recipe) {
        subInitializeRecipe();
        return;
    }
    selectRecipeRow();
    sscRecipe.setText(recipe->RecipeName);
    // Set before the sums, because subNutSumRec passes this count to sumHelping and the drawing
    // divides by it.
    shell::gRecipeHelpings = recipe->Servings;
    txtHelpings.setText(basic::cStr(recipe->Servings));
    loadPreparation(recipe->Preparation);
    grdRecipe.setCaption(recipe->RecipeName);
    subNutSumRec();
    subDisplayRecipeBars();
}

void frmRecipe::sscRecipe_Click() {
    if (choosing_)
        return;
    // While scaling, gRecipeID is taken as already set and the list's row is ignored, so the click
    // just shows that recipe again.
    if (!gRecipeScaling) {
        if (sscRecipe.listIndex() < 0)
            return;
        gRecipeID = static_cast<std::int32_t>(sscRecipe.itemData(sscRecipe.listIndex()));
    }
    showRecipe();
}

void frmRecipe::subInitializeRecipe() {
    savePreparationEdit();
    std::optional<RecipeRow> first;
    try {
        refreshRecipeList();
        first = firstRecipe();
    } catch (const std::exception&) {
        const basic::Error error = shell::currentError();
        // These two errors are passed over without a message. Whatever the error, first stays
        // empty and the code below puts the screen into its state without a recipe.
        if (error.number() != basic::err::MethodNotApplicable &&
            error.number() != basic::err::NoCurrentRecord)
            ui::msgBox("Error # " + std::to_string(error.number()) + error.description() +
                           " in subInitializeRecipe",
                       ui::Buttons::OK, ui::Icon::None, "Error in frmRecipe");
    }
    cmdScale.setEnabled(first.has_value());
    if (!first) {
        // An id of 0 or less stands for no recipe; cmdAddIngredient_Click and cmdSaveAsNew_Click
        // refuse to work on it.
        gRecipeID = -1;
        datRecipeFood.setRecordSource(ingredientSource(-1));
        datRecipeFood.refresh();
        sscRecipe.setText("");
        shell::gRecipeHelpings = 0;
        txtHelpings.setText("");
        // Detaches the preparation box, so savePreparationEdit writes nothing until
        // loadPreparation names a recipe again.
        preparationRecipe_ = 0;
        grdRecipe.setCaption("Recipe Ingredients");
        picHelpingBars.cls();
        return;
    }
    gRecipeID = first->RecipeID;
    showRecipe();
}

// The sum covers the whole recipe; its readers divide it by gRecipeHelpings to get one helping.
void frmRecipe::subNutSumRec() {
    recipeGramsTotal_ = sumHelping(gRecipeID, shell::gRecipeHelpings);
}

void frmRecipe::subDisplayRecipeBars() {
    auto& canvas = picHelpingBars.canvas();
    picHelpingBars.cls();
    canvas.setFont(arial(7));
    canvas.moveTo(100, 25);
    canvas.setForeColor(kBlue);
    const double helpings = shell::gRecipeHelpings;
    // A recipe of 900 grams with 4 helpings shows 225 here. Fewer than 1 helping prints 0, which
    // avoids a division by zero.
    canvas.printText(basic::format(helpings >= 1 ? recipeGramsTotal_ / helpings : 0, "####.#"));
    canvas.setCurrentX(700);
    canvas.setForeColor(draw::colors::Black);
    canvas.printText(sscRecipe.text());
    canvas.setFont(arial(12, true));
    canvas.setForeColor(kRed);
    canvas.moveTo(0, 300);
    canvas.printNumber(std::floor(shell::gNutrBars[1].Total));
    canvas.moveTo(kScreenHelping.leftStart, 220);
    const MacroCalories calories = drawHelpingGlyphs(canvas, kScreenHelping, shell::gBarMode);
    const auto texts = shareTexts(calories);
    const std::array<ui::Label*, 4> shares{&lblFatPercent1, &lblCarbPercent1, &lblProteinPercent1,
                                           &lblAlcPercent1};
    for (std::size_t i = 0; i < shares.size(); ++i)
        shares[i]->setCaption(texts[i]);
    canvas.endLine();
    canvas.setFont(arial(7));
    picHelpingBars.refresh();
}

void frmRecipe::vsbHelpingBars_Change() {
    picHelpingBars.setTop(-vsbHelpingBars.value());
}

void frmRecipe::cmdNewRecipe_Click() {
    shell::screens().show("frmRecProps");
}

void frmRecipe::cmdScale_Click() {
    subScaleRecipe();
}

void frmRecipe::subScaleRecipe() {
    shell::screens().show("frmScaleHelpings", ui::ShowMode::Modal);
}

void frmRecipe::cmdPreparation_Click() {
    if (frmPreparation.visible()) {
        frmPreparation.setVisible(false);
        return;
    }
    // Worked out at each showing, since the form's width can change in between; the frame lies
    // over other controls and therefore needs zOrder.
    frmPreparation.setLeft(scaleWidth() - frmPreparation.width());
    frmPreparation.setVisible(true);
    frmPreparation.zOrder();
}

void frmRecipe::cmdSaveAsNew_Click() {
    if (gRecipeID <= 0) {
        ui::msgBox(
            "No Recipe to Save.  Click \"New\" to create a recipe or select an existing recipe "
            "from the dropdown list.",
            ui::Buttons::OK, ui::Icon::Information, "No Recipe To Save");
        return;
    }
    // Fewer than 1 helping is refused before the division below, so 900 grams over 4 helpings
    // passes 225 and a count of 0 never gets there.
    if (shell::gRecipeHelpings < 1) {
        ui::msgBox(kHelpingsRefusal, ui::Buttons::OK, ui::Icon::Information, "No Recipe To Save");
        return;
    }
    // Typed preparation text is written and the total is summed afresh before the food is built,
    // so the new food does not rest on an old total.
    savePreparationEdit();
    subNutSumRec();
    fooddb::basAdd_Food::Add_Recipe_to_NewFoods(
        gRecipeID, basic::cLng(recipeGramsTotal_ / shell::gRecipeHelpings));
}

void frmRecipe::cmdAddIngredient_Click() {
    auto& finder = panel.finder;
    auto& portionBox = *finder.txtServings;
    const std::string portionText = portionBox.text();
    const double portion = basic::val(portionText);
    if (portionText.empty() || portion == 0) {
        ui::msgBox("Please enter a portion amount");
        portionBox.setText("");
        portionBox.setFocus();
        return;
    }
    if (gRecipeID <= 0) {
        ui::msgBox(kNoRecipeToBuild);
        return;
    }
    // val can read a number from the start of mixed text, so a portion that passed the zero test
    // may still not be a number as a whole.
    if (!basic::isNumeric(portionText)) {
        ui::msgBox("You must enter a decimal portion of this ingredient");
        return;
    }
    if (!finder.state.mFoodRs || !finder.state.mFoodRs->isOpen() || finder.state.mFoodRs->eof())
        return;
    const auto& food = *finder.state.mFoodRs;
    Ingredient ingredient;
    ingredient.RecipeID = gRecipeID;
    ingredient.FoodCode = static_cast<std::int32_t>(basic::val(finder.txtFoodCode.text()));
    ingredient.FoodName = food.field("FoodName").toTextOrEmpty();
    ingredient.Serving_sz = food.field("Serving_sz").toTextOrEmpty();
    ingredient.Servings = portion;
    // Calories and grams are taken as the read-outs show them. The macro grams further down are
    // per serving and are multiplied by the portion here.
    ingredient.Calories = basic::val(finder.lblCaloriesBox.caption());
    ingredient.Grams = basic::val(finder.lblGramsBox.caption());
    ingredient.GI = finder.comboChooseRate.text();
    // A failure here is shown but does not stop the add: the ingredient goes in without its macro
    // grams.
    try {
        const auto macros = nutrients::macroGramsOf(shell::gFoodCode, shell::gIsNewFood);
        ingredient.ProteinGrams = macroOf(macros.protein, portion);
        ingredient.FatGrams = macroOf(macros.fat, portion);
        ingredient.CarbGrams = macroOf(macros.carb, portion);
        ingredient.AlcGrams = macroOf(macros.alcohol, portion);
    } catch (const std::exception&) {
        showError("cmdAddIngredient_Click");
    }
    try {
        addIngredient(ingredient);
    } catch (const std::exception&) {
        // A duplicate gets advice on changing the portion, NoDataFound passes without a message
        // and other errors are shown. In each case the method returns before the refresh and the
        // sums.
        const int number = shell::currentError().number();
        if (number == basic::err::DuplicateKey)
            ui::msgBox(kDuplicateIngredient);
        else if (number != basic::err::NoDataFound)
            showError("cmdAddIngredient_Click");
        return;
    }
    datRecipeFood.refresh();
    subNutSumRec();
    subDisplayRecipeBars();
}

void frmRecipe::subRemoveIngredient() {
    const int row = grdRecipe.row();
    if (row < 0 || row >= grdRecipe.rowCount()) {
        ui::msgBox("Select an ingredient to remove from recipe");
        return;
    }
    const auto recipe = readRecipe(gRecipeID);
    const std::string foodName = grdRecipe.rowField(row, "FoodName").toTextOrEmpty();
    if (ui::msgBox("Remove " + foodName + " from Recipe\n" +
                       (recipe ? recipe->RecipeName : std::string()) + "?",
                   ui::Buttons::YesNo, ui::Icon::Question, "Remove Food") != ui::Answer::Yes)
        return;
    try {
        auto& rows = datRecipeFood.recordset();
        // remove acts on the recordset's current row, so the bookmark first moves it to the row
        // selected in the grid.
        rows.setBookmark(grdRecipe.rowBookmark(row));
        rows.remove();
    } catch (const std::exception&) {
        const basic::Error error = shell::currentError();
        // NoDataFound ends the method without a message. Other errors are shown and then go on to
        // the refresh, so the grid displays what is really stored.
        if (error.number() == basic::err::NoDataFound)
            return;
        ui::msgBox("Error " + std::to_string(error.number()) + "  " + error.description() +
                   " in grdrecipe_MouseUp procedure");
    }
    datRecipeFood.refresh();
    subNutSumRec();
    subDisplayRecipeBars();
}

void frmRecipe::grdRecipe_ButtonClick(int /*column*/) {
    // The update is handed over as a callback that captures this form, so it must not run after
    // the form is gone. It refreshes the grid before summing and drawing.
    intake::showChangePortion(grdRecipe, datRecipeFood, [this] {
        datRecipeFood.refresh();
        panel.foodRegister.subGetData();
        subNutSumRec();
        subDisplayRecipeBars();
    });
}

void frmRecipe::grdRecipe_MouseUp(const ui::MouseEventArgs& event) {
    if (event.button != ui::mouse::Right || shell::gMainForm == nullptr)
        return;
    auto* popup = shell::gMainForm->menu("mnuDeleteSelectedFood", 0);
    if (popup == nullptr)
        return;
    // The menu belongs to the main form and holds entries of other screens, so their visibility is
    // set at each right click; an entry that find does not return is skipped.
    for (const char* item : {"mnuDeleteMedicalStatistic", "mnuDeleteExercise"})
        if (auto* entry = popup->find(item))
            entry->setVisible(false);
    if (auto* entry = popup->find("mnuDeleteThisFood"))
        entry->setVisible(true);
    shell::gMainForm->popupMenu(*popup);
}

}  // namespace tavora::recipes
