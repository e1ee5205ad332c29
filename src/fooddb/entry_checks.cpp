/*
 * Tests the text of one entry box and gives either nothing, when the text may stay, or the message
 * and the replacement text. Each kind of box has its own tests first; a comma is looked for last,
 * in texts that passed them.
 */
#include "fooddb/entry_checks.h"

#include "platform/basic/numeric.h"

namespace tavora::fooddb {

namespace {

constexpr const char* kDecimals =
    "  If you are trying to enter a decimal value, such as 1/2 or 3/4, enter it as 0.5, 0.75 and "
    "so on.";
const std::string kNotANumber = std::string(" Please enter a positive number or a 0.") + kDecimals;
const std::string kNegative =
    std::string(" Please enter a positive whole number or a 0.") + kDecimals;
const std::string kComma = std::string("Please do not use commas in these fields \n") +
                           "Re-enter a positive whole number or a 0." + kDecimals;
const std::string kFraction = std::string("Please do not use fractions in these fields \n") +
                              "Re-enter positive whole number or a 0." + kDecimals;
const std::string kTooLarge = " Value cannot exceed 99000%";

bool holds(std::string_view text, char c) {
    return text.find(c) != std::string_view::npos;
}

}  // namespace

std::optional<EntryRefusal> checkEntry(EntryKind kind, std::string_view text, int index) {
    if (text.empty())
        return std::nullopt;
    // Index 3 gives "3 Please enter a positive number..."; a negative index adds nothing.
    const std::string prefix = index >= 0 ? std::to_string(index) : std::string();
    const auto refuse = [&prefix](const std::string& message, std::string replacement = {}) {
        // The icon follows from the message itself, compared before the index is put in front.
        const bool information = message == kComma || message == kFraction;
        return std::optional<EntryRefusal>(
            EntryRefusal{prefix + message, std::move(replacement), information});
    };
    const auto number = basic::toNumber(text);
    const double value = basic::val(text);
    switch (kind) {
        case EntryKind::Calories:
        case EntryKind::Percent:
            if (!number)
                return refuse(kNotANumber);
            if (value < 0)
                return refuse(kNegative);
            // 99000 itself passes. This is the one refusal that puts a value in the box; the
            // others replace the text with an empty one.
            if (kind == EntryKind::Percent && value > 99000)
                return refuse(kTooLarge, "100");
            break;
        case EntryKind::Amount:
            if (!number || value < 0)
                return refuse(kNotANumber);
            break;
        case EntryKind::Weight:
            // A text with a point gets through even when it is no number, so that "." can be typed
            // on the way to ".5".
            if (!number && !holds(text, '.'))
                return refuse(kNotANumber);
            // "1.5/2" is refused here; with a comma as well, the text falls through to the comma
            // message below.
            if (!holds(text, ',') && holds(text, '/'))
                return refuse(kFraction);
            break;
    }
    if (holds(text, ','))
        return refuse(kComma);
    return std::nullopt;
}

}  // namespace tavora::fooddb
