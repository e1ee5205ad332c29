#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/basic/date.h"
#include "platform/draw/canvas.h"
#include "platform/draw/color.h"
#include "platform/draw/display_list.h"
#include "reports/report_pages.h"
#include "reports/report_progress.h"
#include "shell/module1_fonts.h"
#include "shell/page_frame.h"

namespace tavora::reports::testing {

// A food of its own: 100 kcal and exactly one bar of record 2's nutrient a
// serving, so servings give whole bars and fractions directly.
constexpr std::int32_t kOneBar = 4242;

// The colours the report fixtures give the bars and rows.
constexpr draw::Color kRowColor = draw::rgb(0, 0, 200);
constexpr draw::Color kGreen = draw::rgb(0, 128, 0);

// The options window as the report routines see it, recording what they
// tell it.
class RecordingOptions : public ReportOptions {
  public:
    basic::Date start;
    basic::Date stop;
    std::vector<std::string> captions;
    std::vector<int> maxima;
    std::vector<int> values;

    basic::Date startDate() const override { return start; }
    basic::Date stopDate() const override { return stop; }
    void setProgressCaption(std::string_view caption) override { captions.emplace_back(caption); }
    void setGaugeMax(int maximum) override { maxima.push_back(maximum); }
    void setGaugeValue(int value) override { values.push_back(value); }
};

// Letter pages in a list; each framed page is a new canvas.
class CanvasPages : public ReportPages {
  public:
    CanvasPages() { pages.emplace_back(12240, 15840, 2.4); }

    std::vector<draw::Canvas> pages;
    std::vector<PageFrameText> frames;

    draw::Canvas& page() override { return pages.back(); }
    void beginFramedPage(const PageFrameText& frame) override {
        if (!pages.back().displayList().empty()) {
            const draw::Canvas& before = pages.back();
            draw::Canvas next(12240, 15840, 2.4);
            next.setFont(before.font());
            next.setForeColor(before.foreColor());
            pages.push_back(std::move(next));
        }
        frames.push_back(frame);
        shell::Module6::subPrinterBoilerplate(pages.back(), frame.title, frame.userName,
                                              frame.dateText);
    }
    void setElementFont(std::string_view element) override {
        shell::Module1::subSetPrinterFont(pages.back(), element);
    }
};

// The text runs of a page.
inline std::vector<draw::TextRun> texts(const draw::Canvas& page) {
    std::vector<draw::TextRun> runs;
    for (const auto& item : page.displayList()) {
        if (const auto* run = std::get_if<draw::TextRun>(&item)) {
            runs.push_back(*run);
        }
    }
    return runs;
}

}  // namespace tavora::reports::testing
