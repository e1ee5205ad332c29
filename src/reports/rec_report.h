#pragma once

#include "platform/ui/buttons.h"
#include "platform/ui/containers.h"
#include "platform/ui/control_array.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/range_controls.h"
#include "reports/averaging.h"
#include "reports/report_pages.h"

namespace tavora::reports {

class frmPrintToScreen;

// "Nutrition Summary Report": the current profile's text report (the daily
// log of a range of dates), today's bars and the bars averaged over up to 90
// days, each chosen by its own box, on the report screen or the printer, in
// that order.  A run closes the dialog; a text range whose start follows its
// stop is refused first when the text report is chosen.  While a run goes
// on its buttons are disabled, so only one run happens at a time.
class RecReport : public ui::Form, public AverageOptions {
  public:
    RecReport();

    void Form_Load();
    void cmdPrintToScreen_Click();
    void Command1_Click(int index);
    void cmdMoreInfo_Click();
    void cmdCancel_Click();

    // AverageOptions: the pickers, the progress frame and its gauge.
    basic::Date startDate() const override { return sscStartDate.date(); }
    basic::Date stopDate() const override { return sscStopDate.date(); }
    basic::Date avgStartDate() const override { return sscAvgStart.date(); }
    basic::Date avgStopDate() const override { return sscAvgStop.date(); }
    void setProgressCaption(std::string_view caption) override;
    void setGaugeMax(int maximum) override;
    void setGaugeValue(int value) override;

    ui::Frame& fraText = add<ui::Frame>("fraText");
    ui::CheckBox& sscTextReport = add<ui::CheckBox>("sscTextReport", &fraText);
    ui::Label& lblStartDate = add<ui::Label>("lblStartDate", &fraText);
    ui::DatePicker& sscStartDate = add<ui::DatePicker>("sscStartDate", &fraText);
    ui::Label& lblStopDate = add<ui::Label>("lblStopDate", &fraText);
    ui::DatePicker& sscStopDate = add<ui::DatePicker>("sscStopDate", &fraText);

    ui::Frame& fraBars = add<ui::Frame>("fraBars");
    ui::CheckBox& sscBarsReport = add<ui::CheckBox>("sscBarsReport", &fraBars);
    ui::ControlArray<ui::OptionButton>& ssoBarFlag =
        addArray<ui::OptionButton>("ssoBarFlag", &fraBars);

    ui::Frame& fraAvg = add<ui::Frame>("fraAvg");
    ui::CheckBox& sscAvgReport = add<ui::CheckBox>("sscAvgReport", &fraAvg);
    ui::ControlArray<ui::OptionButton>& ssoAvgBars =
        addArray<ui::OptionButton>("ssoAvgBars", &fraAvg);
    ui::Label& lblAvgStart = add<ui::Label>("lblAvgStart", &fraAvg);
    ui::DatePicker& sscAvgStart = add<ui::DatePicker>("sscAvgStart", &fraAvg);
    ui::Label& lblAvgStop = add<ui::Label>("lblAvgStop", &fraAvg);
    ui::DatePicker& sscAvgStop = add<ui::DatePicker>("sscAvgStop", &fraAvg);

    ui::Frame& frmProgress = add<ui::Frame>("frmProgress");
    ui::ProgressBar& Gauge1 = add<ui::ProgressBar>("Gauge1", &frmProgress);

    ui::PictureBox& Picture1 = add<ui::PictureBox>("Picture1");
    ui::ControlArray<ui::CommandButton>& Command1 =
        addArray<ui::CommandButton>("Command1", &Picture1);
    ui::CommandButton& cmdPrintToScreen = add<ui::CommandButton>("cmdPrintToScreen", &Picture1);
    ui::CommandButton& cmdMoreInfo = add<ui::CommandButton>("cmdMoreInfo", &Picture1);
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", &Picture1);

  private:
    // False (after the message) when the text report is chosen and its
    // start follows its stop.
    bool datesInOrder();
    PageFrameText todaysFrame() const;
    PageFrameText averageFrame() const;
    // f_AverageBars or f_AverageTextRange: true when the range holds food;
    // a refused range or one without food gets `notice`, an error nothing
    // more than its own report.
    bool averaged(std::optional<float> result, const std::string& notice, const char* noticeTitle);
    std::string avgNotice() const;
    // Computes the record date's figures; true when its energy total is
    // above 0, otherwise the notice.
    bool todayHasFood();
    // The run buttons disabled while a run goes on (a run may unload the
    // dialog: nothing is set then).
    void setRunning(bool running);
    void screenRun();
    void printRun();
    // Ends the printer's document and the run when Cancel of the printing
    // window was pressed.
    bool cancelled();
};

}  // namespace tavora::reports
