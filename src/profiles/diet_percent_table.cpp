#include "profiles/diet_percent_table.h"

#include <algorithm>
#include <string>

#include "platform/ui/form.h"
#include "profiles/diet_programs.h"

namespace tavora::profiles {

namespace {

// One line of the table and the heading's two lines.
constexpr double kLineHeight = 195;
constexpr double kHeadingHeight = 2 * kLineHeight + 90;

}  // namespace

void layOutPercentTable(ui::Label& heading, ui::ControlArray<ui::Label>& rows,
                        ui::ControlArray<ui::OptionButton>& options, double left, double width) {
    double firstTop = 0;
    bool first = true;
    for (const auto* option : options.elements()) {
        const int k = option->index();
        const auto& program = kDietProgramTable[static_cast<std::size_t>(k)];
        auto& row = rows.exists(k) ? rows[k] : rows.add(k);
        row.setCaption(std::string(program.labelPercents[0]) + "\t" +
                       std::string(program.labelPercents[1]) + "\t" +
                       std::string(program.labelPercents[2]));
        row.setTransparent(true);
        // A label's text stands at its top and an option's caption in its
        // middle: the row's one line is centred on the option.
        row.move(left, option->top() + (option->height() - kLineHeight) / 2, width, kLineHeight);
        firstTop = first ? option->top() : std::min(firstTop, option->top());
        first = false;
    }
    heading.setCaption("Dietary Program Types\nFat\tCarb\tPro");
    heading.setWordWrap(true);
    heading.setTransparent(true);
    heading.move(left, firstTop - kHeadingHeight, width, kHeadingHeight);
}

}  // namespace tavora::profiles
