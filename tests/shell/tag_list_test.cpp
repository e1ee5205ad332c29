/*
 * Checks the functions that keep "key=value;" lists in a control's tag. A table of cases drives
 * find, get, delete and set through one text box, comparing both the returned result and the tag
 * left behind. A second test fills a tag to its limit to see that a failed change leaves the old
 * list in place.
 */
#include <gtest/gtest.h>

#include "platform/ui/form.h"
#include "platform/ui/testing/scripted_host.h"
#include "platform/ui/text_box.h"
#include "shell/bas_tags.h"

namespace tavora::shell {
namespace {

// Positions in the cases count from 1, and 0 means not found. The first entry here takes 18
// characters and the second 11, so qbfOper starts at 18 + 11 + 1 = 30.
const std::string kFinderTag = "qbfField=FoodName;qbfType=10;qbfOper=4;";

enum class Op { Find, Get, Delete, Set };

struct TagCase {
    const char* what;
    Op op;
    std::optional<std::string> list;  // nullopt: Null (f_FindTag only)
    std::string key;
    std::string value;     // for Set
    std::string expected;  // the result as text: a position, a value or "Null", a list, true/false
    std::string tagAfter;  // the control's tag afterwards
};

TEST(TagLists, FindGetDeleteAndSetOnTheControlsTag) {
    // A key counts only at the start of the list or right after a semicolon: "Oper" is not found
    // in "qbfOper", and "key" in "a=key=1;key=2;" is found at 9, not at 3. Set takes the old entry
    // out and appends the new one, hence the changed order. Delete leaves a last entry that lacks
    // its semicolon, while Set with an empty value does remove it.
    const TagCase cases[] = {
        {"key at the start", Op::Find, kFinderTag, "qbfField", "", "1", kFinderTag},
        {"key after a semicolon", Op::Find, kFinderTag, "qbfOper", "", "30", kFinderTag},
        {"tail of another key", Op::Find, kFinderTag, "Oper", "", "0", kFinderTag},
        {"Null list", Op::Find, std::nullopt, "qbfOper", "", "0", ""},
        {"key inside a value is skipped", Op::Find, "a=key=1;key=2;", "key", "", "9",
         "a=key=1;key=2;"},
        {"letter case counts", Op::Find, kFinderTag, "qbfoper", "", "0", kFinderTag},
        {"value of an entry", Op::Get, kFinderTag, "qbfOper", "", "4", kFinderTag},
        {"no entry gives Null", Op::Get, kFinderTag, "Oper", "", "Null", kFinderTag},
        {"last entry without semicolon", Op::Get, "a=1;b=22", "b", "", "22", "a=1;b=22"},
        {"empty value", Op::Get, "a=;b=2;", "a", "", "", "a=;b=2;"},
        {"value after a key found in a value", Op::Get, "a=key=1;key=2;", "key", "", "2",
         "a=key=1;key=2;"},
        {"entry cut out", Op::Delete, kFinderTag, "qbfType", "", "qbfField=FoodName;qbfOper=4;",
         "qbfField=FoodName;qbfOper=4;"},
        {"missing entry", Op::Delete, kFinderTag, "Oper", "", kFinderTag, kFinderTag},
        {"last entry without semicolon stays", Op::Delete, "a=1;b=2", "b", "", "a=1;b=2",
         "a=1;b=2"},
        {"entry moves to the end", Op::Set, kFinderTag, "qbfOper", "2", "true",
         "qbfField=FoodName;qbfType=10;qbfOper=2;"},
        {"changed entry moves to the end", Op::Set, kFinderTag, "qbfField", "FoodDesc", "true",
         "qbfType=10;qbfOper=4;qbfField=FoodDesc;"},
        {"empty value removes", Op::Set, kFinderTag, "qbfOper", "", "true",
         "qbfField=FoodName;qbfType=10;"},
        {"first entry of an empty tag", Op::Set, "", "qbfOper", "4", "true", "qbfOper=4;"},
        {"unended last entry replaced", Op::Set, "a=1;b=2", "b", "3", "true", "a=1;b=3;"},
        {"unended last entry of another key", Op::Set, "a=1", "x", "5", "true", "a=1;x=5;"},
        {"unended last entry removed", Op::Set, "a=1;b=2", "b", "", "true", "a=1;"},
        {"value with a semicolon refused", Op::Set, kFinderTag, "qbfOper", "2;x=1", "false",
         kFinderTag},
    };
    ui::testing::ScriptedHost host;
    // Belongs to the single refused case, the value "2;x=1"; it has to be announced before the
    // loop reaches that case.
    host.expectMessage("Error: A tag value cannot hold a semicolon. (5)");
    ui::Form form("frmTagged");
    auto& box = form.add<ui::TextBox>("txtFoodName");
    for (const auto& c : cases) {
        // Every case starts from its own tag, so the order of the cases does not matter. A Null
        // list becomes an empty tag here, while f_FindTag below is handed the list itself and so
        // does see the Null.
        box.setTag(c.list.value_or(""));
        std::string result;
        switch (c.op) {
            case Op::Find:
                result = std::to_string(basTags::f_FindTag(c.list, c.key));
                break;
            case Op::Get:
                // Keeps a missing entry apart from an empty value: "Oper" gives "Null", but "a" in
                // "a=;b=2;" gives an empty text.
                result = basTags::f_GetTag(box, c.key).value_or("Null");
                break;
            case Op::Delete:
                result = basTags::f_DeleteTag(box, c.key);
                break;
            case Op::Set:
                result = basTags::f_SetTag(box, c.key, c.value) ? "true" : "false";
                break;
        }
        EXPECT_EQ(result, c.expected) << c.what;
        EXPECT_EQ(box.tag(), c.tagAfter) << c.what;
    }
}

TEST(TagLists, TagTooLongKeepsTheOldListWithoutAMessage) {
    ui::testing::ScriptedHost host;  // no message box is expected
    ui::Form form("frmTagged");
    auto& box = form.add<ui::TextBox>("txtFoodName");
    // Exactly at the limit: 4 characters of "pad=", maxTagLength - 10 of filling and 6 of
    // ";op=1;".
    const std::string full = "pad=" + std::string(ui::Control::maxTagLength - 10, 'x') + ";op=1;";
    box.setTag(full);
    ASSERT_EQ(box.tag().size(), ui::Control::maxTagLength);

    // Five digits in place of one make the list four characters too long. The next change swaps
    // one digit for another, so the length stays at the limit and it succeeds.
    EXPECT_FALSE(basTags::f_SetTag(box, "op", "12345"));
    EXPECT_EQ(box.tag(), full) << "the list is back as it was, the old entry included";
    EXPECT_TRUE(basTags::f_SetTag(box, "op", "2"));
    EXPECT_EQ(basTags::f_GetTag(box, "op"), "2");
    try {
        // Setting the tag directly raises an error for a text one character too long, where
        // f_SetTag above only answered false.
        box.setTag(std::string(ui::Control::maxTagLength + 1, 'x'));
        FAIL() << "a tag over the limit was stored";
    } catch (const basic::Error& error) {
        EXPECT_EQ(error.number(), 2176);
    }
}

}  // namespace
}  // namespace tavora::shell
