/*
 * Draws one progress entry from top to bottom on a canvas: title, observations, goals, the goals
 * of the entry before it, and the power tip ratings. drawEntryPage sends its text through an
 * EntryWriter, which moves the canvas's own pen. That pen is the shared state, so the blocks must
 * be drawn in this order, each starting where the last one ended. Only the title and the first
 * heading stand at a fixed height taken from the style. Line ends go through EntryWriter::lineEnd,
 * the one place where a full page is noticed.
 */
#include "progress/entry_page.h"

#include <string>
#include <string_view>

#include "platform/draw/canvas.h"
#include "progress/diet_tips.h"
#include "shell/module1_dates.h"
#include "shell/shared_state.h"

namespace tavora::progress {

namespace {

constexpr double kHeadingPoints = 12;
constexpr double kFieldIndent = 1600;
constexpr double kHeadingIndent = 1200;
constexpr double kSectionIndent = 800;
constexpr double kTipValueX = 6000;
constexpr std::size_t kTipWidth = 60;
constexpr const char* kNoEarlierRecord = "NO EARLIER RECORD";

// Holds references to the canvas and the style, so both must outlive the writer.
class EntryWriter {
  public:
    EntryWriter(draw::Canvas& page, const EntryPageStyle& style) : page_(page), style_(style) {}

    void font(double points, bool bold, bool underline = false) {
        page_.setFontSize(points);
        page_.setFontBold(bold);
        page_.setFontUnderline(underline);
    }
    void small(bool bold) { font(style_.smallPoints, bold); }
    void heading() { font(kHeadingPoints, true); }

    void text(std::string_view text) { page_.printText(text); }
    void at(double x) { page_.setCurrentX(x); }

    // x back to the left edge, one line of the font lower; a line past the
    // bottom goes on on a further page.
    void lineEnd() {
        page_.endLine();
        // The check comes after the line is drawn, so `bottom` needs room for one more line below
        // it. Without a newPage function the text simply runs on downwards.
        if (page_.currentY() > style_.bottom && style_.newPage) {
            const double top = style_.newPage();
            page_.moveTo(0, top);
        }
    }

    void line(double x, std::string_view words) {
        at(x);
        text(words);
        lineEnd();
    }

    // A field's text from x 1600: kept lines, breaks after a blank past the
    // limit, trailing blanks left out; always ends with a line end.
    void field(const std::string& value) {
        // With trailing blanks kept, the last one could pass the limit and add an empty line. An
        // empty or all-blank value draws nothing but still takes up its line.
        const auto last = value.find_last_not_of(' ');
        const std::string_view body = last == std::string::npos
                                          ? std::string_view{}
                                          : std::string_view(value).substr(0, last + 1);
        // The characters of a line are drawn together: the line breaks only
        // after a blank, so measuring the line so far is enough.
        std::string pending;
        const auto flush = [&] {
            if (!pending.empty()) {
                text(pending);
                pending.clear();
            }
        };
        for (const char c : body) {
            // Only the carriage return breaks a line, so a CR LF pair gives one break and not two.
            if (c == '\n') {
                continue;
            }
            if (c == '\r') {
                flush();
                lineEnd();
                at(kFieldIndent);
                continue;
            }
            pending.push_back(c);
            // Nothing is drawn while pending grows, so currentX() is still the start of the line
            // and the sum is where the line would end. The word that crosses the limit stays on
            // its line. With lineLimit left at 0 each blank would break, so callers have to set
            // it.
            if (c == ' ' && page_.currentX() + page_.textWidth(pending) > style_.lineLimit) {
                flush();
                lineEnd();
                at(kFieldIndent);
            }
        }
        flush();
        lineEnd();
    }

  private:
    draw::Canvas& page_;
    const EntryPageStyle& style_;
};

// Pairs two entries: the goals come from the entry before, the Yes or No from the shown one. The
// first entry has nothing before it and gets the notice instead.
void drawLastPeriod(EntryWriter& out, const std::vector<ProgressEntry>& entries, std::size_t shown,
                    bool stepped) {
    if (entries.size() < 2) {
        out.heading();
        out.line(stepped ? kFieldIndent : 0, kNoEarlierRecord);
        return;
    }
    if (shown == 0) {
        out.small(false);
        out.line(kFieldIndent, kNoEarlierRecord);
        return;
    }
    const auto& entry = entries[shown];
    const auto& before = entries[shown - 1];
    for (std::size_t goal = 0; goal < 3; ++goal) {
        out.small(true);
        out.at(kHeadingIndent);
        out.text("Goal #" + std::to_string(goal + 1) + ":");
        if (!entry.achieved[goal].empty()) {
            // Only "1" reads as Yes; any other mark that is not empty reads as No.
            out.text(entry.achieved[goal] == "1" ? "  Yes" : "  No");
            out.lineEnd();
        }
        out.small(false);
        out.at(kFieldIndent);
        out.field(before.goals[goal]);
    }
}

}  // namespace

void drawEntryPage(draw::Canvas& page, const std::vector<ProgressEntry>& entries, std::size_t shown,
                   const EntryPageStyle& style) {
    // at() throws for an index outside the list before anything is drawn; drawLastPeriod relies on
    // that when it indexes without a check.
    const auto& entry = entries.at(shown);
    EntryWriter out(page, style);
    const std::string day = shell::Module1::f_ShortDate(entry.day);

    out.font(kHeadingPoints, true, true);
    page.moveTo(400, style.titleY);
    out.line(400, std::string(style.stepped ? "Journal Entries for " : "Progress Entries for ") +
                      shell::gUserName + "     " + day);
    out.heading();
    page.moveTo(kSectionIndent, style.feedbackY);
    out.line(kSectionIndent, "Feedback & Observations");

    const std::array<const char*, 4> headings{
        "Observations of things that went well:",
        "Observations of things that didn't go well:",
        style.stepped
            ? "List several health improvements from the past period that you feel happy about:"
            : "Symptom Status:",
        "Other helpful Health notes: ",
    };
    for (std::size_t i = 0; i < headings.size(); ++i) {
        out.small(true);
        out.line(kHeadingIndent, headings[i]);
        out.small(false);
        out.at(kFieldIndent);
        out.field(entry.observations[i]);
    }

    out.heading();
    page.setCurrentY(page.currentY() + 300);
    out.line(kSectionIndent, "Goal Setting");
    for (std::size_t goal = 0; goal < 3; ++goal) {
        out.small(true);
        out.line(kHeadingIndent, "Goal #" + std::to_string(goal + 1) + ":");
        out.small(false);
        out.at(kFieldIndent);
        out.field(entry.goals[goal]);
    }
    out.heading();
    // An empty line in the heading font, so the gap is as high as a 12 point line.
    out.lineEnd();
    out.line(kSectionIndent, "Goals Achieved From Last Period");
    drawLastPeriod(out, entries, shown, style.stepped);

    out.heading();
    page.setCurrentY(page.currentY() + 300);
    out.line(kSectionIndent, "Power tips");
    out.small(false);
    for (std::size_t tip = 0; tip < kDietTips.size(); ++tip) {
        std::string text(kDietTips[tip]);
        // Pads short tips with blanks to 60 characters; the max keeps a longer tip from being cut.
        text.resize(std::max(kTipWidth, text.size()), ' ');
        out.at(kFieldIndent);
        out.text(text);
        out.at(kTipValueX);
        // A tip without a rating leaves the column empty, while a rating of 0 prints "0%".
        if (entry.tips[tip]) {
            out.text(std::to_string(*entry.tips[tip]) + "%");
        }
        out.lineEnd();
    }
}

}  // namespace tavora::progress
