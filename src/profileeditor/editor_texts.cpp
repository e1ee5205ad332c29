/*
 * Turns a navigator item number into the item's text or its page caption. Both lookups go through
 * entryOf, which filters the numbers and finds the row in one table, so a text and its caption
 * cannot drift apart.
 */
#include "profileeditor/editor_texts.h"

namespace tavora::profileeditor {

namespace {

struct NavigatorEntry {
    std::string_view text;
    std::string_view caption;
};

// Items 1, 3, ... 27; the even items between them are empty.
constexpr std::array<NavigatorEntry, 14> kNavigator{{
    {"1. Identification", "Edit Profile - Identification"},
    {"2. Activity Level", "Edit Profile - Activity Level"},
    {"3. Target Heart Rate", "Edit Profile - Target Heart Rate"},
    {"4. Weight", "Edit Profile - Weight"},
    {"5. Calorie Targets", "Edit Profile - Calorie Targets"},
    {"6. Nutrition Choice", "Edit Profile - Nutrition Choice"},
    {"7. Nutrition Defaults", "Edit Profile - Nutrition Defaults"},
    {"8. Custom Nutrition", "Edit Profile - Custom Nutritents"},
    {"9. Add't'n'l Nutrients", "Edit Profile - Additional Nutrients"},
    {"10. Measurements", "Edit Profile - Measurements"},
    {"11. Body Fat", "Edit Profile - Body Fat"},
    {"12. Body Mass Index", "Edit Profile - Body Mass Index"},
    {"Save & Exit", ""},
    {"Cancel", ""},
}};

// Halving the odd item number gives the table index, since integer division drops the remainder: 1
// gives 0, 3 gives 1 and 27 gives 13, the last of the fourteen entries. An added entry needs the
// upper bound raised and the form's Item values kept in step.
const NavigatorEntry* entryOf(int item) {
    if (item < 1 || item > 27 || item % 2 == 0) {
        return nullptr;
    }
    return &kNavigator[static_cast<std::size_t>(item / 2)];
}

}  // namespace

std::string_view navigatorText(int item) {
    const auto* entry = entryOf(item);
    return entry != nullptr ? entry->text : std::string_view();
}

// The result is also empty for a number outside the range, so an empty caption does not by itself
// mean an action item.
std::string_view navigatorCaption(int item) {
    const auto* entry = entryOf(item);
    return entry != nullptr ? entry->caption : std::string_view();
}

}  // namespace tavora::profileeditor
