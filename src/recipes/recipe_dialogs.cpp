/*
 * Lets the user create, scale and delete recipes in three dialogs, each with a constructor that
 * places the controls and wires their handlers and a Form_Load that fills them. The action
 * handlers follow one path: check the input, write to the recipe tables, then have the builder
 * screen read the recipes again. The write comes first because the builder shows what the tables
 * hold. The dialogs and the builder share gRecipeID and gRecipeHelpings. After a successful write
 * the create and scale dialogs close, while the delete dialog stays open for another round.
 */
#include "recipes/recipe_dialogs.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "fooddb/dialog_look.h"
#include "platform/basic/format.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "recipes/frm_recipe.h"
#include "recipes/recipe_tables.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"
#include "shell/trapped_error.h"

namespace tavora::recipes {

namespace {

constexpr int kNewRecipeTopic = 3512;
constexpr int kDeleteTopic = 3519;
constexpr int kScaleTopic = 3520;

// The builder, loaded when it is not; an open builder is not activated again
// (that would show the first recipe).
frmRecipe& builder() {
    if (auto* screen = ui::forms().find<frmRecipe>())
        return *screen;
    // The cast to a reference throws std::bad_cast if the opener returns a different kind of form,
    // so callers need no null check.
    return dynamic_cast<frmRecipe&>(shell::screens().show("frmRecipe"));
}

// Needs the form's final size, so it is called from the load handlers, after the constructor has
// framed the dialog. A form 4480 wide on a screen 15360 wide is placed at 7680 − 2240 = 5440.
void centre(ui::Form& form) {
    const auto screen = ui::host().screen();
    form.move(screen.widthTwips() / 2 - form.width() / 2,
              screen.heightTwips() / 2 - form.height() / 2);
}

// A caption drawn straight on the dialog's colour.
void placeLabel(ui::Label& label, std::string caption, double left, double top, double width,
                double height) {
    label.setTransparent(true);
    label.setCaption(std::move(caption));
    label.move(left, top, width, height);
}

// The scaling dialog writes its texts larger than the other two.
void useScalingFont(ui::Control& control) {
    control.setFontName("MS Sans Serif");
    control.setFontSize(9.75);
}

// For use inside a catch block, where the current error is the one just caught. The message
// promises that nothing was changed, so it suits only operations that leave the tables as they
// were when they fail.
void reportFailure(const char* place) {
    const basic::Error error = shell::currentError();
    ui::msgBox("Error " + std::to_string(error.number()) + " " + error.description() + " in " +
               place + ". Nothing was changed.");
}

}  // namespace

// --- new recipe --------------------------------------------------------------

frmRecProps::frmRecProps() : Form("frmRecProps", ui::FormKind::Dialog) {
    fooddb::frameDialog(*this, "Tavora - New Recipe Properties", 6780, 2325);
    fooddb::paintDialog(*this, Picture1);
    placeLabel(Label1, "New Recipe Name", 135, 60, 3000, 210);
    txtRecName.setMultiLine(true);
    txtRecName.move(84, 276, 5028, 564);
    txtRecName.setToolTipText("Enter the name of the recipe you would like to create.");
    placeLabel(Label2, "New Recipe Description", 84, 876, 3000, 210);
    txtRecDesc.setMultiLine(true);
    txtRecDesc.move(84, 1092, 5028, 588);
    txtRecDesc.setToolTipText("Enter the description of the recipe you would like to create.");
    placeLabel(Label3, "Helpings", 72, 1740, 1000, 210);
    txtRecHelpings.move(84, 1992, 396, 288);
    txtRecHelpings.setToolTipText(
        "Enter how many helpings this recipe contains using the spinners to the right.");
    SpinButton1.move(492, 1992, 156, 276);
    fooddb::makePictureButton(cmdRecDone, "OK.png", "Click here to start your new recipe.");
    cmdRecDone.move(180, 120, 1185, 360);
    cmdMoreInfo.setCaption("More Info...");
    cmdMoreInfo.setBackColor(fooddb::kButtonColor);
    cmdMoreInfo.move(180, 900, 1185, 360);
    fooddb::makePictureButton(cmdRecCancel, "Cancel.png",
                              "Click here to cancel making a new recipe.");
    cmdRecCancel.move(180, 1740, 1185, 360);

    // The three boxes share one handler because the OK button depends on all of them together.
    txtRecName.onChange = [this] { boxes_Change(); };
    txtRecDesc.onChange = [this] { boxes_Change(); };
    txtRecHelpings.onChange = [this] { boxes_Change(); };
    SpinButton1.onSpinUp = [this] { SpinButton1_SpinUp(); };
    SpinButton1.onSpinDown = [this] { SpinButton1_SpinDown(); };
    cmdRecDone.onClick = [this] { cmdRecDone_Click(); };
    cmdRecCancel.setCancel(true);
    cmdRecCancel.onClick = [this] { cmdRecCancel_Click(); };
    cmdMoreInfo.onClick = [] { shell::ContextIDs::subShowHelpContext(kNewRecipeTopic); };
    onLoad = [this] { Form_Load(); };
}

void frmRecProps::Form_Load() {
    txtRecName.setText("");
    txtRecDesc.setText("");
    // The counter behind the spin buttons and the text in the box start out equal at 1.
    helpingsCounter_ = 1;
    txtRecHelpings.setText("1");
    // Called directly so that the OK button starts disabled, the name and description being empty,
    // whether or not setting the texts raised a change.
    boxes_Change();
}

void frmRecProps::SpinButton1_SpinUp() {
    ++helpingsCounter_;
    txtRecHelpings.setText(std::to_string(helpingsCounter_));
}

void frmRecProps::SpinButton1_SpinDown() {
    // The spinner stops at 1, so stepping down never offers 0 helpings; at 1 the box is simply
    // written again.
    if (helpingsCounter_ > 1)
        --helpingsCounter_;
    txtRecHelpings.setText(std::to_string(helpingsCounter_));
}

void frmRecProps::boxes_Change() {
    // Tests only that something was entered; whether the helpings text is a usable number is
    // decided when OK is clicked.
    cmdRecDone.setEnabled(!txtRecName.text().empty() && !txtRecDesc.text().empty() &&
                          !txtRecHelpings.text().empty());
}

void frmRecProps::cmdRecDone_Click() {
    const auto helpings = typedHelpings(txtRecHelpings.text());
    // The dialog stays open with its entries kept and the focus goes to the box to correct.
    if (!helpings) {
        ui::msgBox(kTypedHelpingsRefusal);
        txtRecHelpings.setFocus();
        return;
    }
    try {
        // gRecipeID changes only when createRecipe returns; if it throws, the recipe chosen before
        // remains the current one and the dialog stays open.
        gRecipeID = createRecipe(txtRecName.text(), txtRecDesc.text(), *helpings);
    } catch (const std::exception&) {
        const basic::Error error = shell::currentError();
        ui::msgBox("Error " + std::to_string(error.number()) + " " + error.description() +
                   " in frmRecProps / cmdRecDone procedure");
        return;
    }
    auto& screen = builder();
    // The list has to be read again before showRecipe, which puts the drop-down on the row of
    // gRecipeID: until then the list lacks the new recipe.
    screen.refreshRecipeList();
    // There is now at least one recipe, so scaling has something to work on.
    screen.cmdScale.setEnabled(true);
    screen.showRecipe();
    unload();
}

void frmRecProps::cmdRecCancel_Click() {
    unload();
}

// --- scaling -----------------------------------------------------------------

frmScaleHelpings::frmScaleHelpings() : Form("frmScaleHelpings", ui::FormKind::Dialog) {
    fooddb::frameDialog(*this, "Scale Recipe Helpings", 4485, 1485);
    fooddb::paintDialog(*this, Picture1);
    // One line of the recipe's name, ending where the helpings begin: a
    // taller box would lie over them.
    placeLabel(Label1, "", 150, 120, 2775, 300);
    Label1.setFontBold(true);
    // The word ends far left of the helpings box; the label's box ends where
    // that box begins rather than under it.
    placeLabel(Label2, "Helpings", 105, 450, 885, 375);
    for (ui::Control* text : std::initializer_list<ui::Control*>{&Label1, &Label2, &Text1, &Check1})
        useScalingFont(*text);
    Text1.move(990, 420, 585, 315);
    Text1.setToolTipText("Enter new helpings amount here.");
    Check1.setCaption("Scale Ingredients?");
    Check1.setAlignment(ui::Alignment::Right);
    Check1.setBackColor(fooddb::kDialogColor);
    Check1.move(120, 990, 2085, 315);
    Check1.setToolTipText(
        "Check this box if you would like to scale the ingredients to reflect the new helping "
        "size.");
    fooddb::makePictureButton(cmdOK, "OK.png", "Click here to save this new helping amount.");
    cmdOK.move(120, 120, 1215, 360);
    fooddb::makePictureButton(
        cmdCancel, "Cancel.png",
        "Click here to return to the previous screen without making any changes.");
    cmdCancel.move(120, 540, 1215, 360);
    cmdCancel.setCancel(true);
    fooddb::makePictureButton(cmdHelp, "DlgHelp.png",
                              "Click here for help on scaling ingredients.");
    cmdHelp.move(120, 960, 1215, 360);

    cmdOK.onClick = [this] { cmdOK_Click(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
    cmdHelp.onClick = [] { shell::ContextIDs::subShowHelpContext(kScaleTopic); };
    onLoad = [this] { Form_Load(); };
}

void frmScaleHelpings::Form_Load() {
    centre(*this);
    const auto recipe = readRecipe(gRecipeID);
    // A recipe that cannot be found leaves the name blank; the dialog still opens.
    Label1.setCaption(recipe ? recipe->RecipeName : std::string());
    // Starts from the current count, so clicking OK without typing passes the same number as old
    // and new helpings.
    Text1.setText(basic::cStr(shell::gRecipeHelpings));
}

void frmScaleHelpings::cmdOK_Click() {
    const auto helpings = wholeHelpings(Text1.text());
    // Refused input leaves the dialog open, with nothing written yet.
    if (!helpings) {
        ui::msgBox(kHelpingsRefusal);
        return;
    }
    // Scaling ingredients needs a starting count of at least 1. With 0 stored and the box ticked,
    // the user gets this message; with the box clear, the same recipe goes on to scaleRecipe and
    // can be given, say, 4 helpings.
    if (shell::gRecipeHelpings < 1 && Check1.isChecked()) {
        ui::msgBox(
            "This recipe is stored without helpings, so its ingredients cannot be scaled.  "
            "Untick \"Scale Ingredients?\" to give it helpings first.");
        return;
    }
    try {
        // gRecipeHelpings must still hold the old count here: going from 4 to 6 passes 4 and 6.
        // The builder is therefore brought up to date only after this call.
        scaleRecipe(gRecipeID, shell::gRecipeHelpings, *helpings, Check1.isChecked());
    } catch (const std::exception&) {
        reportFailure("frmScaleHelpings");
        return;
    }
    // The flag is up only while the builder reloads, so code that reads it can tell this reload
    // from a choice made by the user.
    gRecipeScaling = true;
    auto& screen = builder();
    screen.refreshRecipeList();
    // Runs the drop-down's click handler directly, after the list has been read again, so the
    // builder reloads the recipe as if it had just been picked.
    screen.sscRecipe_Click();
    gRecipeScaling = false;
    unload();
}

void frmScaleHelpings::cmdCancel_Click() {
    unload();
}

// --- deleting ----------------------------------------------------------------

frmDeleteRecipe::frmDeleteRecipe() : Form("frmDeleteRecipe", ui::FormKind::Dialog) {
    fooddb::frameDialog(*this, "Delete Recipes", 7335, 2280);
    Picture1.setBackColor(fooddb::kButtonBarColor);
    Picture1.move(5760, 60, fooddb::kButtonBarWidth, 2205);
    Data1.setDatabase(&shell::gRecipesDb);
    Data1.setVisible(false);
    ssgDeleteRecipe.move(60, 60, 5688, 2184);
    ssgDeleteRecipe.setToolTipText(
        "Select which recipe(s) to delete by clicking on the box to the left of the recipe "
        "name.");
    // The grid serves only for marking rows; the recipes cannot be edited in it.
    ssgDeleteRecipe.setAllowUpdate(false);
    ssgDeleteRecipe.setDataSource(&Data1);
    // Done in a callback because the columns come with the data, which is first read in Form_Load.
    // Two columns at 45% of the width each leave a tenth of the grid free. Hiding columns does not
    // affect deletion, which reads RecipeID by its field name.
    ssgDeleteRecipe.onColumnSetUp = [this] {
        for (int i = 0; i < ssgDeleteRecipe.columnCount(); ++i) {
            const bool shown = i == 1 || i == 3;
            ssgDeleteRecipe.setColumnVisible(i, shown);
            if (shown)
                ssgDeleteRecipe.setColumnWidth(i, ssgDeleteRecipe.width() * 0.45);
        }
    };
    fooddb::makePictureButton(cmdCancel, "Cancel.png",
                              "Click here to return to the previous screen.");
    cmdCancel.move(60, 180, 1395, 360);
    cmdCancel.setCancel(true);
    cmdMoreInfo.setCaption("More Info...");
    cmdMoreInfo.setBackColor(fooddb::kButtonColor);
    cmdMoreInfo.move(60, 930, 1395, 360);
    fooddb::makePictureButton(cmdDelete, "DlgDelete.png",
                              "Click here to delete the selected recipe(s).");
    cmdDelete.move(60, 1650, 1395, 360);

    cmdDelete.onClick = [this] { cmdDelete_Click(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
    cmdMoreInfo.onClick = [] { shell::ContextIDs::subShowHelpContext(kDeleteTopic); };
    onLoad = [this] { Form_Load(); };
}

void frmDeleteRecipe::Form_Load() {
    // The source is set before the first refresh; the refresh after a deletion uses the same one.
    Data1.setRecordSource(kRecipeSource);
    Data1.refresh();
    centre(*this);
}

void frmDeleteRecipe::cmdDelete_Click() {
    // An answer other than Yes closes the dialog and deletes nothing.
    if (ui::msgBox("If more than one person is using this software, any recipes you delete will "
                   "be deleted for every user on this program.  Do you want to continue?",
                   ui::Buttons::YesNo, ui::Icon::None, "Confirm Delete") != ui::Answer::Yes) {
        unload();
        return;
    }
    // The marked rows are turned into RecipeIDs first, since the marks belong to the grid's
    // present rows and the refresh below reads those again.
    std::vector<std::int32_t> ids;
    for (const auto& mark : ssgDeleteRecipe.selBookmarks()) {
        const int row = ssgDeleteRecipe.rowOf(mark);
        // A mark without a row gives a negative index and is left out. With nothing marked, the
        // list stays empty and the steps below still run.
        if (row >= 0)
            ids.push_back(
                static_cast<std::int32_t>(ssgDeleteRecipe.rowField(row, "RecipeID").toInteger()));
    }
    try {
        deleteRecipes(ids);
    } catch (const std::exception&) {
        // There is no return here: after a failure the grid and the builder are still refreshed,
        // so both show what the tables really hold.
        reportFailure("frmDeleteRecipe");
    }
    Data1.refresh();
    // The recipe on show may be among those deleted, so the builder goes back to the first one
    // left, or to an empty screen. If the builder is not open, this loads it.
    builder().subInitializeRecipe();
}

void frmDeleteRecipe::cmdCancel_Click() {
    unload();
}

}  // namespace tavora::recipes
