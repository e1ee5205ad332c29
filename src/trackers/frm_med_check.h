#pragma once

#include <optional>
#include <string>

#include "platform/db/database.h"
#include "platform/ui/buttons.h"
#include "platform/ui/chart.h"
#include "platform/ui/data_control.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/label.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/range_controls.h"
#include "platform/ui/text_box.h"
#include "trackers/medical_store.h"

namespace tavora::trackers {

// The medical statistics tracker: one statistic over a period of dates, as an
// editable grid of readings above a chart with a fixed scale and two
// reference limit lines.  The readings live in the profile's own medical file
// (shell::medCheckPath), opened through the two bindings.
class frmMedCheck : public ui::Form {
  public:
    frmMedCheck();

    ui::PictureBox& pctMedicalInfo = add<ui::PictureBox>("pctMedicalInfo");
    ui::Label& Label2 = add<ui::Label>("Label2", &pctMedicalInfo);
    ui::DatePicker& ssdStartDate = add<ui::DatePicker>("ssdStartDate", &pctMedicalInfo);
    ui::Label& lblStopDate = add<ui::Label>("lblStopDate", &pctMedicalInfo);
    ui::DatePicker& ssdStopDate = add<ui::DatePicker>("ssdStopDate", &pctMedicalInfo);
    ui::Label& Label3 = add<ui::Label>("Label3", &pctMedicalInfo);
    ui::ComboBox& Combo1 = add<ui::ComboBox>("Combo1", &pctMedicalInfo);
    ui::CommandButton& cmdAdd = add<ui::CommandButton>("cmdAdd", &pctMedicalInfo);
    ui::CommandButton& cmdLoadData = add<ui::CommandButton>("cmdLoadData", &pctMedicalInfo);
    ui::Grid& SSDBGrid1 = add<ui::Grid>("SSDBGrid1");
    ui::Chart& Graph1 = add<ui::Chart>("Graph1");
    ui::Label& lblScale = add<ui::Label>("lblScale");
    ui::SpinButton& spnMax = add<ui::SpinButton>("spnMax");
    ui::SpinButton& spnMin = add<ui::SpinButton>("spnMin");
    ui::Label& lblLimits = add<ui::Label>("lblLimits");
    ui::SpinButton& spnHighLimit = add<ui::SpinButton>("spnHighLimit");
    ui::SpinButton& spnLowLimit = add<ui::SpinButton>("spnLowLimit");
    ui::TextBox& txtRefHigh = add<ui::TextBox>("txtRefHigh");
    ui::TextBox& txtRefLow = add<ui::TextBox>("txtRefLow");
    ui::DataControl& datMedCheck = add<ui::DataControl>("datMedCheck");
    ui::DataControl& datUOM = add<ui::DataControl>("datUOM");

    // Points both bindings at the current profile's medical file; error 3024
    // with a plain description when the profile has none.
    void subOpenMedicalFile();
    // The update step: reloads the statistic when the period is valid.
    void cmdLoadData_Click();
    // Loads the chosen statistic: rows, UOM row, grid columns and chart.
    void Combo1_Click();
    // Gives the visible columns of the grid equal widths.
    void subConditionGrid(const std::string& statistic = {});
    // Starts a reading of the chosen statistic dated today: a new row of the
    // grid, current and highlighted, stored when the person leaves it with
    // a value.
    void subStartNewReading();
    // Deletes the readings selected in the grid, in one transaction.
    void subDeleteSelectedReadings();
    // Opens the time dialog for the grid's current row.
    void subSetReadingTime();
    // The empty-cell check of the grid's current cell: the message when a
    // value cell holds nothing.
    void subCheckEmptyCell();
    // A new reading without a value is dropped from the grid, and a line
    // says so.
    void subDropValuelessReading();
    // The reading waiting in the grid is stored, or dropped with its line
    // when it has no value: the screen closes, or turns to another file.
    void subStoreWaitingReading();

    // The spinners: up adds the statistic's step, down takes it away.
    void spnHighLimit_Spin(bool up);
    void spnLowLimit_Spin(bool up);
    void spnMax_Spin(bool up);
    void spnMin_Spin(bool up);

    // The statistic shown ("" before the first load).
    const std::string& shownStatistic() const { return shown_; }
    // The UOM row of the statistic shown; nullopt when the file has none.
    const std::optional<UnitsRow>& unitsRow() const { return units_; }
    // Reads the rows again and redraws the grid and the chart.
    void subRefreshReadings();

  private:
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_Unload(bool& cancel);
    void loadStatistic();
    void prepareColumns();
    void setUpChart(const MedicalStatistic& statistic);
    void showLimitTexts();
    void stepLimit(bool high, bool up);
    void stepScale(bool top, bool up);
    void SSDBGrid1_BeforeColUpdate(int column, basic::Variant& value, bool& cancel);
    void SSDBGrid1_MouseDown(const ui::MouseEventArgs& args);
    void SSDBGrid1_BeforeUpdate(bool& cancel);
    bool isValueColumn(int column) const;
    bool hasValue(int row) const;
    // Whether the save of the row is refused: a new reading without a value.
    bool refusesSave(int row) const;
    // The new reading's row; -1 with none.
    int newReadingRow() const;

    db::Database medical_;
    std::string shown_;
    std::optional<UnitsRow> units_;
    bool loading_ = false;
    bool loadWanted_ = false;
};

}  // namespace tavora::trackers
