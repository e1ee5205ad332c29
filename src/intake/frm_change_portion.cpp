/*
 * Multiplies one food row's calories and grams by the ratio of a newly typed portion to the old
 * one and writes the results to the table. showChangePortion makes the dialog, binds it to a grid
 * and its data, puts the row's portion in a label and shows it modally; the Set button reads the
 * old portion back from that label. After a successful update the opener's callback runs, and then
 * the dialog closes. Binding has to come before showing, since without a grid a valid entry just
 * closes the dialog.
 */
#include "intake/frm_change_portion.h"

#include <string>
#include <utility>
#include <vector>

#include "intake/dialog_look.h"
#include "intake/number_entry.h"
#include "intake/recording_error.h"
#include "platform/basic/numeric.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "shell/small_services.h"
#include "shell/trapped_error.h"

namespace tavora::intake {

namespace {

constexpr int kHelpTopic = 2550;

// Whole rounds the scaled figure to an integer, halves going to the even neighbour; Exact stores
// the product unrounded.
enum class Scaling { Whole, Exact };

// The columns rescaled, by the names every food grid gives them.
struct ScaledColumn {
    const char* caption;
    Scaling scaling;
};
constexpr ScaledColumn kScaled[] = {
    {"Calories", Scaling::Whole},      {"Grams", Scaling::Whole},
    {"Fat grams", Scaling::Exact},     {"Carb. grams", Scaling::Exact},
    {"Protein grams", Scaling::Exact}, {"Alcohol grams", Scaling::Whole},
};

}  // namespace

frmChangePortion::frmChangePortion() : Form("frmChangePortion", ui::FormKind::Dialog) {
    paintIntakeDialog(*this, "Change Portion", 4125, 1455, Picture1);
    Label1.setCaption("Old Portion Amount:");
    Label1.move(120, 120, 1935, 255);
    // This text stays when showChangePortion finds no portion to show. It does not start with a
    // number, so Set has no old portion to divide by.
    lblOldPortionAmount.setCaption("Label2");
    lblOldPortionAmount.move(2100, 120, 615, 255);
    Label2.setCaption("Enter New Portion Amount:");
    Label2.move(120, 540, 1935, 450);
    for (auto* label : {&Label1, &lblOldPortionAmount, &Label2})
        label->setBackColor(kDialogBlue);
    txtNewPortionAmount.setMaxLength(5);
    txtNewPortionAmount.setToolTipText(
        "Enter the new portion you would like to record for this food item.");
    txtNewPortionAmount.move(2100, 555, 615, 315);
    Picture1.move(2880, 0, 1245, 1455);
    makePictureButton(cmdSet, "OK.png",
                      "Click here to save this new portion size and return to the previous "
                      "screen.");
    cmdSet.setDefault(true);
    cmdSet.move(60, 60, 1125, 420);
    cmdMoreInfo.setCaption("More Info...");
    cmdMoreInfo.move(60, 540, 1125, 315);
    makePictureButton(
        cmdExit, "Cancel.png",
        "Click here to return to the previous screen without making any portion changes.");
    cmdExit.move(60, 915, 1125, 420);

    cmdSet.onClick = [this] { cmdSet_Click(); };
    cmdExit.setCancel(true);
    cmdExit.onClick = [this] { cmdExit_Click(); };
    cmdMoreInfo.onClick = [this] { cmdMoreInfo_Click(); };
}

void frmChangePortion::bind(ui::Grid& grid, ui::DataControl& binding,
                            std::function<void()> afterChange) {
    // Only addresses are kept, so the grid and the data control must outlive the dialog.
    grid_ = &grid;
    binding_ = &binding;
    afterChange_ = std::move(afterChange);
}

void frmChangePortion::cmdSet_Click() {
    const auto newPortion = basic::toNumber(txtNewPortionAmount.text());
    const double oldPortion = basic::val(lblOldPortionAmount.caption());
    // Has to come before the ratio is taken, because the old portion is the divisor.
    if (!newPortion || *newPortion == 0 || oldPortion == 0) {
        refusePortion(txtNewPortionAmount);
        return;
    }
    if (grid_ == nullptr || grid_->row() < 0) {
        unload();
        return;
    }
    // Scaled once by new ÷ old, so the same portion leaves the row as it was.
    const double ratio = *newPortion / oldPortion;
    const int row = grid_->row();
    try {
        // Captions are the same in the grids that use this dialog, while the table field behind a
        // caption may differ, so the field name is read from the column.
        const auto fieldOf = [this](const char* caption) {
            return grid_->column(grid_->columnNamed(caption)).dataField;
        };
        // The new values are gathered before the record is touched, so a failed column lookup or
        // conversion happens with no edit begun. The portion itself is stored as typed, not
        // scaled.
        std::vector<std::pair<std::string, basic::Variant>> changes{
            {fieldOf("Portions"), *newPortion}};
        for (const auto& column : kScaled) {
            const basic::Variant cell = grid_->cellValue(row, grid_->columnNamed(column.caption));
            // An unknown figure stays unknown instead of becoming 0.
            if (cell.isNull())
                continue;
            // From 2 portions to 3 the ratio is 1.5: 5.5 fat grams become 8.25, while 45 grams
            // give 67.5, stored as 68, and 43 grams give 64.5, stored as 64.
            const double scaled = cell.toDouble() * ratio;
            changes.emplace_back(fieldOf(column.caption), column.scaling == Scaling::Whole
                                                              ? basic::roundHalfEven(scaled)
                                                              : scaled);
        }
        auto& rows = binding_->recordset();
        // Edit and update act on the recordset's current record, so it is first moved to the
        // grid's row.
        rows.setBookmark(grid_->rowBookmark(row));
        rows.edit();
        for (auto& [field, value] : changes)
            rows.setField(field, std::move(value));
        rows.update();
    } catch (const std::exception&) {
        // Taken before the cancel, which can raise an error of its own.
        const basic::Error error = shell::currentError();
        try {
            binding_->recordset().cancelUpdate();
        } catch (...) {  // NOLINT(bugprone-empty-catch): nothing was being edited
        }
        showRecordingError(error);
        // The dialog stays open with the typed portion, and the opener's refresh does not run.
        return;
    }
    if (afterChange_)
        afterChange_();
    unload();
}

void frmChangePortion::cmdExit_Click() {
    unload();
}

void frmChangePortion::cmdMoreInfo_Click() {
    shell::ContextIDs::subShowHelpContext(kHelpTopic);
}

void showChangePortion(ui::Grid& grid, ui::DataControl& binding,
                       std::function<void()> afterChange) {
    auto& dialog = ui::forms().create<frmChangePortion>();
    dialog.bind(grid, binding, std::move(afterChange));
    dialog.move(grid.columnLeft(0), grid.top() + 100);
    // The label must be filled before the modal show, as Set takes the old portion from it.
    // Without a current row or a portion in it, the label keeps its initial text.
    if (grid.row() >= 0) {
        const auto portion = grid.cellValue(grid.row(), grid.columnNamed("Portions"));
        if (!portion.isNull() && !portion.toTextOrEmpty().empty())
            dialog.lblOldPortionAmount.setCaption(portion.toTextOrEmpty());
    }
    dialog.show(ui::ShowMode::Modal);
}

}  // namespace tavora::intake
