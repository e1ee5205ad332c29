#pragma once

#include <string_view>

#include "platform/basic/date.h"

namespace tavora::reports {

// What the report routines use of the report options window (RecReport):
// the caption of its progress frame, its gauge, and the date range of the
// text report.  The window implements it; tests record what they are told.
class ReportProgress {
  public:
    virtual ~ReportProgress() = default;
    virtual void setProgressCaption(std::string_view caption) = 0;
    virtual void setGaugeMax(int maximum) = 0;
    virtual void setGaugeValue(int value) = 0;
};

class ReportOptions : public ReportProgress {
  public:
    virtual basic::Date startDate() const = 0;
    virtual basic::Date stopDate() const = 0;
};

}  // namespace tavora::reports
