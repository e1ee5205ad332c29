#pragma once

#include "platform/basic/date.h"
#include "platform/ui/buttons.h"
#include "platform/ui/chart.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/picture_box.h"
#include "progress/graph_data.h"

namespace tavora::progress {

// The progress graphs: one personal statistic of up to 180 days as a line
// chart beside its target.
class frmGraphPic : public ui::Form {
  public:
    frmGraphPic();

    ui::PictureBox& pctFoodInfo = add<ui::PictureBox>("pctFoodInfo");
    ui::Label& Label1 = add<ui::Label>("Label1", &pctFoodInfo);
    ui::DatePicker& ssStartDate = add<ui::DatePicker>("ssStartDate", &pctFoodInfo);
    ui::Label& Label2 = add<ui::Label>("Label2", &pctFoodInfo);
    ui::DatePicker& ssStopDate = add<ui::DatePicker>("ssStopDate", &pctFoodInfo);
    ui::Label& lblStats = add<ui::Label>("lblStats", &pctFoodInfo);
    ui::ComboBox& cboConsumed = add<ui::ComboBox>("cboConsumed", &pctFoodInfo);
    ui::CommandButton& cmdGetData = add<ui::CommandButton>("cmdGetData", &pctFoodInfo);
    ui::CheckBox& chkDataLabels = add<ui::CheckBox>("chkDataLabels", &pctFoodInfo);
    ui::CheckBox& chkTrendLine = add<ui::CheckBox>("chkTrendLine", &pctFoodInfo);
    ui::CheckBox& chkMean = add<ui::CheckBox>("chkMean", &pctFoodInfo);
    ui::CheckBox& chkThickLines = add<ui::CheckBox>("chkThickLines", &pctFoodInfo);
    ui::CheckBox& chkZeroData = add<ui::CheckBox>("chkZeroData", &pctFoodInfo);
    ui::CheckBox& chkMarkers = add<ui::CheckBox>("chkMarkers", &pctFoodInfo);
    ui::Chart& Graph1 = add<ui::Chart>("Graph1");
    ui::Label& lblTarget = add<ui::Label>("lblTarget");
    ui::Label& lblRDI = add<ui::Label>("lblRDI");

    // Gathers the range of the pickers and plots the chosen statistic; a
    // refused range leaves everything as it was.
    void cmdGetData_Click();
    // Fills the chart for a series code from the gathered table.
    void subPlotData(int code);
    // The statistic list, rebuilt (the screen does so on every activation).
    void fillStatistics();

    const GraphData& graphData() const { return data_; }
    const GraphTargets& targets() const { return targets_; }
    int graphDays() const { return graphDays_; }

  private:
    void Form_Load();
    void Form_Resize();
    void applyOptions();
    void gather(basic::Date start, int days);
    // The step target of code 39 or 58 for each day of the range.
    std::vector<double> stepTargets(const char* sql);

    GraphData data_;
    GraphTargets targets_;
    basic::Date acceptedStart_;
    int graphDays_ = 1;
    bool plotting_ = false;
};

// The chart of the graph screen on the printer's page in progress, under the
// page frame: 0.5 inch from the left, 1 inch from the top, 7.5 inches wide.
void printGraphChart(const frmGraphPic& screen);

}  // namespace tavora::progress
