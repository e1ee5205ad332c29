// Setting a value from code fires the control's event once, synchronously,
// and only when the value changes.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/ui/ui.h"

namespace tavora::ui {
namespace {

// One row of the rules test. The setters that `make` returns refer to the form and the counter
// passed in, so they may not be used after the test body has ended.
struct EventRuleCase {
    std::string name;
    // Adds the control to the form, counts its event in `events` and returns
    // the two setters: one value, and another.
    std::function<std::pair<std::function<void()>, std::function<void()>>(Form&, int& events)> make;
};

// GoogleTest finds this through the namespace of its argument, so it has to stay beside the
// struct; without it a failure would print the raw bytes of the row.
void PrintTo(const EventRuleCase& rule, std::ostream* os) {
    *os << rule.name;
}

// The first setter of a row has to give a value that differs from the one the control starts with,
// and the second one that differs from the first. Otherwise a control that works would miss the
// counts in the test below.
std::vector<EventRuleCase> eventRuleCases() {
    using Setters = std::pair<std::function<void()>, std::function<void()>>;
    return {
        {"TextBoxTextFiresChange",
         [](Form& f, int& n) -> Setters {
             // `c` refers to a control added to the form, so the setters can still reach it after
             // this function has returned.
             auto& c = f.add<TextBox>("txt");
             c.onChange = [&n] { ++n; };
             return {[&c] { c.setText("apple"); }, [&c] { c.setText("pear"); }};
         }},
        {"TextBoxSelTextFiresChange",
         [](Form& f, int& n) -> Setters {
             auto& c = f.add<TextBox>("txt");
             c.onChange = [&n] { ++n; };
             return {[&c] {
                         // Selecting everything first makes the step repeatable: "x" replaces "x"
                         // and nothing changes. Without it a second call could add another letter
                         // and fire again.
                         c.selectAll();
                         c.setSelText("x");
                     },
                     [&c] {
                         c.selectAll();
                         c.setSelText("y");
                     }};
         }},
        {"ComboListIndexFiresClick",
         [](Form& f, int& n) -> Setters {
             auto& c = f.add<ComboBox>("cbo");
             c.addItem("Breakfast");
             c.addItem("Lunch");
             c.onClick = [&n] { ++n; };
             return {[&c] { c.setListIndex(0); }, [&c] { c.setListIndex(1); }};
         }},
        {"ComboTextFiresChange",
         [](Form& f, int& n) -> Setters {
             auto& c = f.add<ComboBox>("cbo");
             c.onChange = [&n] { ++n; };
             return {[&c] { c.setText("Type in food name"); }, [&c] { c.setText("Oats"); }};
         }},
        {"ListBoxListIndexFiresClick",
         [](Form& f, int& n) -> Setters {
             auto& c = f.add<ListBox>("lst");
             c.addItem("a");
             c.addItem("b");
             c.onClick = [&n] { ++n; };
             return {[&c] { c.setListIndex(1); }, [&c] { c.setListIndex(0); }};
         }},
        {"CheckBoxValueFiresClick",
         [](Form& f, int& n) -> Setters {
             auto& c = f.add<CheckBox>("chk");
             c.onClick = [&n] { ++n; };
             return {[&c] { c.setValue(check::Checked); }, [&c] { c.setValue(check::Grayed); }};
         }},
        {"OptionValueFiresClick",
         [](Form& f, int& n) -> Setters {
             auto& a = f.add<OptionButton>("optA");
             auto& b = f.add<OptionButton>("optB");
             a.onClick = [&n] { ++n; };
             b.onClick = [&n] { ++n; };
             // Turning b on turns a off. Both handlers count into the same number, so the total of
             // 2 also proves that the option turned off fires nothing.
             return {[&a] { a.setValue(true); }, [&b] { b.setValue(true); }};
         }},
        {"ScrollBarValueFiresChange",
         [](Form& f, int& n) -> Setters {
             auto& c = f.add<VScrollBar>("vsb");
             c.setMax(100);
             // Hooked up after the range is set, so that the setup cannot count as an event.
             c.onChange = [&n] { ++n; };
             return {[&c] { c.setValue(40); }, [&c] { c.setValue(41); }};
         }},
        {"SliderValueFiresChange",
         [](Form& f, int& n) -> Setters {
             auto& c = f.add<Slider>("sld");
             c.onChange = [&n] { ++n; };
             return {[&c] { c.setValue(3); }, [&c] { c.setValue(7); }};
         }},
        {"DatePickerValueFiresChange",
         [](Form& f, int& n) -> Setters {
             auto& c = f.add<DatePicker>("dt");
             c.onChange = [&n] { ++n; };
             return {[&c] { c.setDate(basic::Date::fromYmd(2026, 12, 14)); },
                     [&c] { c.setDate(basic::Date::fromYmd(2026, 12, 15)); }};
         }},
        {"TabStripSelectionFiresClick",
         [](Form& f, int& n) -> Setters {
             auto& c = f.add<TabStrip>("tab");
             c.addTab("One");
             c.addTab("Two");
             c.addTab("Three");
             c.onClick = [&n] { ++n; };
             // Starts with the second tab, because a strip that shows its first tab from the
             // outset would fire nothing for index 0.
             return {[&c] { c.setSelectedIndex(1); }, [&c] { c.setSelectedIndex(2); }};
         }},
    };
}

class EventRules : public ::testing::TestWithParam<EventRuleCase> {};

TEST_P(EventRules, FireOncePerActualChangeBeforeTheSetterReturns) {
    Form form("frmRules");
    int events = 0;
    auto [setOne, setOther] = GetParam().make(form, events);

    setOne();
    // Nothing dispatches events between the setter and this check, so an event that was merely
    // queued would leave the count at 0.
    EXPECT_EQ(events, 1) << "the event runs inside the setter";
    setOne();
    EXPECT_EQ(events, 1) << "the same value again fires nothing";
    setOther();
    EXPECT_EQ(events, 2);
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Controls, EventRules, ::testing::ValuesIn(eventRuleCases()),
                         [](const auto& info) { return info.param.name; });

TEST(OptionGroup, OnlyTheOptionTurnedOnClicksAndItsContainerIsTheGroup) {
    Form form("frmOptions");
    auto& fra = form.add<Frame>("fra");
    auto& a = form.add<OptionButton>("optA");
    auto& b = form.add<OptionButton>("optB");
    // The frame is given as the parent here, while the other two options sit on the form itself.
    auto& inFrame = form.add<OptionButton>("optC", &fra);
    std::string clicks;
    a.onClick = [&] { clicks += "a"; };
    b.onClick = [&] { clicks += "b"; };
    inFrame.onClick = [&] { clicks += "c"; };

    a.setValue(true);
    inFrame.setValue(true);
    b.setValue(true);

    // The string also shows what did not fire: b turned a off and no second "a" was added, and
    // choosing c left a alone until then.
    EXPECT_EQ(clicks, "acb");
    EXPECT_FALSE(a.value());
    EXPECT_TRUE(b.value());
    EXPECT_TRUE(inFrame.value()) << "an option in another container is another group";
}

TEST(KeyPress, HandlerCanDiscardOrChangeTheKey) {
    Form form("frmKeys");
    auto& txt = form.add<TextBox>("txt");
    std::string pressed;
    int changes = 0;
    // The key comes by reference: 0 discards it, and another value is typed in its place. The
    // handler records the key before it changes it, so `pressed` keeps the digits and the small x.
    txt.onKeyPress = [&](int& key) {
        pressed += static_cast<char>(key);
        if (key >= '0' && key <= '9') {
            key = 0;
        } else if (key == 'x') {
            key = 'X';
        }
    };
    txt.onChange = [&] { ++changes; };

    txt.userType("a1x2b");

    EXPECT_EQ(pressed, "a1x2b") << "every key reaches KeyPress";
    EXPECT_EQ(txt.text(), "aXb");
    // The text grows in three steps, "a", "aX" and "aXb"; the two digits add none.
    EXPECT_EQ(changes, 3) << "discarded keys change nothing";
}

TEST(TextBoxTyping, RespectsMaxLengthLockedBackspaceAndSelection) {
    Form form("frmTyping");
    auto& txt = form.add<TextBox>("txt");
    txt.setMaxLength(4);
    txt.userType("abcdef");
    EXPECT_EQ(txt.text(), "abcd");

    // Selects the 2 letters behind the first one, "bc" of "abcd".
    txt.setSelStart(1);
    txt.setSelLength(2);
    EXPECT_EQ(txt.selText(), "bc");
    txt.userType("Z");
    EXPECT_EQ(txt.text(), "aZd") << "typing replaces the selection";
    // The caret stands behind the Z typed just before, so the first backspace takes the Z and the
    // second the a.
    txt.userType("\b\b");
    EXPECT_EQ(txt.text(), "d");

    txt.setLocked(true);
    int presses = 0;
    txt.onKeyPress = [&](int&) { ++presses; };
    txt.userType("q");
    EXPECT_EQ(txt.text(), "d");
    EXPECT_EQ(presses, 1) << "a locked box still hears the key";
}

TEST(TextBoxTyping, DisabledBoxTakesNoInput) {
    Form form("frmTyping");
    auto& txt = form.add<TextBox>("txt");
    txt.setEnabled(false);
    EXPECT_FALSE(txt.userType("a"));
    EXPECT_EQ(txt.text(), "");
}

TEST(ScrollBar, RangeMayRunBackwardsAndValuesOutsideRaise380) {
    Form form("frmScroll");
    auto& vsb = form.add<VScrollBar>("vsb");
    // Min above Max turns the direction round: a step of 1 goes towards Max and so lowers the
    // value. The allowed values are still those from 0 to 100.
    vsb.setMin(100);
    vsb.setMax(0);
    vsb.setValue(100);
    vsb.setValue(0);
    EXPECT_EQ(vsb.value(), 0);
    try {
        vsb.setValue(101);
        // FAIL leaves the test by returning, not by throwing, so the catch below does not see it.
        FAIL() << "no error";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), 380);
    }
    vsb.setLargeChange(10);
    // The second argument asks for a large step. At 0 the bar is already at Max and stays there;
    // one step back towards Min adds the 10 set above.
    vsb.userStep(1, true);
    EXPECT_EQ(vsb.value(), 0) << "steps towards Max stop at Max";
    vsb.userStep(-1, true);
    EXPECT_EQ(vsb.value(), 10);
}

TEST(ScrollBar, MovingMaxBelowValuePullsValueWithChange) {
    Form form("frmScroll");
    auto& hsb = form.add<HScrollBar>("hsb");
    // The maximum has to be raised before the value, and the handler comes after both, so that
    // just the later move of Max is counted.
    hsb.setMax(50);
    hsb.setValue(40);
    int changes = 0;
    hsb.onChange = [&] { ++changes; };
    hsb.setMax(30);
    EXPECT_EQ(hsb.value(), 30);
    EXPECT_EQ(changes, 1);
}

TEST(ScrollBar, DragFiresScrollEachStepAndChangeOnceAtTheEnd) {
    Form form("frmScroll");
    auto& hsb = form.add<HScrollBar>("hsb");
    hsb.setMax(10);
    std::string events;
    hsb.onScroll = [&] { events += "s" + std::to_string(hsb.value()); };
    hsb.onChange = [&] { events += "c" + std::to_string(hsb.value()); };
    hsb.userTrack(2);
    hsb.userTrack(5);
    hsb.userTrackEnd();
    // The value is 5 already, so this drag adds neither an "s" nor a "c" to the record.
    hsb.userTrack(5);
    hsb.userTrackEnd();
    EXPECT_EQ(events, "s2s5c5") << "a drag back to where it began changes nothing";
}

TEST(ComboBox, ListIndexSetsTextWithoutChangeAndTypingClearsTheChoice) {
    Form form("frmCombo");
    auto& cbo = form.add<ComboBox>("cbo");
    cbo.addItem("Ann Lee");
    cbo.setItemData(0, 7);
    cbo.addItem("Bob Ray");
    cbo.setItemData(1, 9);
    int changes = 0;
    cbo.onChange = [&] { ++changes; };

    // Choosing an entry fires Click, as the table above checks; Change belongs to text that is set
    // or typed.
    cbo.setListIndex(1);
    EXPECT_EQ(cbo.text(), "Bob Ray");
    EXPECT_EQ(cbo.itemData(cbo.listIndex()), 9);
    EXPECT_EQ(changes, 0);

    // One letter replaces all of "Bob Ray" in a single edit, hence the one Change counted below.
    cbo.userType("x");
    EXPECT_EQ(cbo.text(), "x") << "typing replaces the chosen text";
    EXPECT_EQ(cbo.listIndex(), -1) << "typed text chooses no entry";
    EXPECT_EQ(changes, 1);
}

TEST(ComboBox, DropDownListTextMustNameAnItem) {
    Form form("frmCombo");
    auto& cbo = form.add<ComboBox>("cbo");
    cbo.setStyle(ComboStyle::DropDownList);
    cbo.addItem("Lunch");
    cbo.addItem("Dinner");
    int clicks = 0;
    cbo.onClick = [&] { ++clicks; };
    // In this style setting the text is another way to choose an item: "Dinner" moves the index to
    // 1 and fires Click. A text that no item bears raises 383.
    cbo.setText("Dinner");
    EXPECT_EQ(cbo.listIndex(), 1);
    EXPECT_EQ(clicks, 1);
    try {
        cbo.setText("Brunch");
        FAIL() << "no error";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), 383);
    }
}

// A closed list of items (a locked combo box, or a drop-down list) that
// counts its Click.
class ClosedList {
  public:
    ClosedList(ComboStyle style, bool locked, std::initializer_list<const char*> items) {
        cbo_.setStyle(style);
        cbo_.setLocked(locked);
        for (const char* item : items) {
            cbo_.addItem(item);
        }
        // Set after the items are in, so that filling the list cannot count. The handler holds
        // `this`, so the object has to stay where it was built.
        cbo_.onClick = [this] { ++clicks_; };
    }

    // The keys typed choose the item `text`, with Click `clicks` times; in
    // a locked combo box the letters after `selStart` are selected.
    void expectTyping(const char* keys, const std::string& text, int selStart, int clicks) {
        cbo_.userType(keys);
        EXPECT_EQ(cbo_.text(), text);
        // Where no item is chosen the index is -1, and the list has to answer that with empty text
        // for a row that expects "".
        EXPECT_EQ(cbo_.list(cbo_.listIndex()), text);
        EXPECT_EQ(clicks_, clicks);
        // The selection is compared in a locked box alone, so the 0 given as `selStart` for a
        // drop-down list has no effect.
        if (cbo_.locked()) {
            EXPECT_EQ(cbo_.selStart(), selStart);
            EXPECT_EQ(cbo_.selLength(), static_cast<int>(text.size()) - selStart);
        }
    }

  private:
    // Declared before the combo box, because members are built in this order and the box is added
    // to the form.
    Form form_{"frmCombo"};
    ComboBox& cbo_ = form_.add<ComboBox>("cbo");
    int clicks_ = 0;
};

// A locked combo box takes no typed text, but the letters typed since the
// last choice choose the first item they begin (from the chosen one on),
// shown with the rest of its name selected; a letter that continues no item
// begins again with the next item starting with it.
TEST(ComboBox, LettersTypedIntoALockedComboChooseTheItemTheyBegin) {
    struct Case {
        const char* keys;
        const char* text;  // "": no item chosen
        int selStart;
        int clicks;
    };
    // In "WAT" the W chooses "Walking, 2 mph" and the T moves on to "Water aerobics", which makes
    // 2 clicks. In "ww" no item goes on with the second w, so it begins again and takes the next
    // one, "Walking, 3 mph". The backspace in "wal\b" shortens the letters to "wa" and leaves the
    // choice, so there is no second click.
    const Case cases[] = {
        {"walking", "Walking, 2 mph", 7, 1},
        {"WAT", "Water aerobics", 3, 2},
        {"ww", "Walking, 3 mph", 1, 2},
        {"wal\b", "Walking, 2 mph", 2, 1},
        {"q", "", 0, 0},
        {"golf", "Golf, walking", 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Built anew for a row, so letters and clicks from the row before do not carry over.
        ClosedList list(ComboStyle::DropDownCombo, true,
                        {"*Other activity", "Golf, walking", "Walking, 2 mph", "Walking, 3 mph",
                         "Water aerobics"});
        list.expectTyping(c.keys, c.text, c.selStart, c.clicks);
    }
}

// Letters typed into a closed list (a locked combo box, or a drop-down
// list, one letter at a time) pass over the "*" that begins the name of an
// exercise without a calorie rate; where a name with it and one without both
// begin with the letters, the one without comes first.  A "*" typed picks the
// names that begin with it.
TEST(ComboBox, LettersTypedIntoAClosedListPassOverALeadingStar) {
    struct Case {
        ComboStyle style;
        bool locked;
        const char* keys;
        const char* text;
        int selStart;  // in a locked combo box: after the letters typed
        int clicks;
    };
    // The star counts in the position though it was not typed: "yoga" has 4 letters but the
    // selection starts at 5. In "y\bg" the backspace takes the y away, so the g begins alone and
    // picks "Gardening". "*s" stops at "*Other activity" before it reaches "*Swimming", hence 2
    // clicks. "ss" stays on "Swimming, laps", since the name without a star comes before
    // "*Swimming".
    const Case cases[] = {
        {ComboStyle::DropDownCombo, true, "yoga", "*Yoga", 5, 1},
        {ComboStyle::DropDownCombo, true, "YO", "*Yoga", 3, 1},
        {ComboStyle::DropDownCombo, true, "swim", "Swimming, laps", 4, 1},
        {ComboStyle::DropDownCombo, true, "*s", "*Swimming", 2, 2},
        {ComboStyle::DropDownCombo, true, "y\b", "*Yoga", 0, 1},
        {ComboStyle::DropDownCombo, true, "y\bg", "Gardening", 1, 2},
        {ComboStyle::DropDownCombo, true, "gy", "*Yoga", 2, 2},
        {ComboStyle::DropDownList, false, "y", "*Yoga", 0, 1},
        {ComboStyle::DropDownList, false, "s", "Swimming, laps", 0, 1},
        {ComboStyle::DropDownList, false, "ss", "Swimming, laps", 0, 1},
        {ComboStyle::DropDownList, false, "**", "*Swimming", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.style == ComboStyle::DropDownList ? "drop-down list: "
                                                                     : "locked combo: ") +
                     c.keys);
        ClosedList list(
            c.style, c.locked,
            {"*Other activity", "*Swimming", "*Yoga", "Gardening", "Swimming, laps", "Walking"});
        list.expectTyping(c.keys, c.text, c.selStart, c.clicks);
    }
}

// Letters typed one soon after another into a drop-down list make a word,
// which picks the first item it begins from the one picked on; a letter
// typed later begins a word of its own.  One letter, and the same letter
// typed again, step on to the next item it begins; a word that goes on with
// no item begins again with its last letter.
TEST(ComboBox, LettersTypedSoonAfterEachOtherPickTheItemTheirWordBegins) {
    // One burst of typing. A row puts several together to tell a word that goes on from a new one.
    struct Typed {
        const char* keys;
        bool soon;  // soon after the keys before: the word goes on
    };
    struct Case {
        std::vector<Typed> typed;
        const char* text;
        int clicks;
    };
    // Clicks count the changes of choice on the way. "calc" stops at "Calories" before the last c
    // brings "Calcium", so 2. In "bx" no item begins with x, so "Body Fat" stays chosen with 1. In
    // the last row "breb" fits nothing, so the b begins again behind "Bread" and finds "Bananas":
    // 3 clicks, after "Body Fat" and "Bread".
    const Case cases[] = {
        {{{"cal", false}}, "Calories", 1},
        {{{"calc", false}}, "Calcium", 2},
        {{{"CAL", false}}, "Calories", 1},
        {{{"ca", false}, {"l", true}}, "Calories", 1},
        {{{"ca", false}, {"l", false}}, "Lean Body Weight", 2},
        {{{"ba", false}}, "Bananas", 2},
        {{{"yo", false}}, "Yogurt", 1},
        {{{"*y", false}}, "*Yoga", 1},
        {{{"bbb", false}}, "Bananas", 3},
        {{{"b", false}, {"b", false}}, "Bread", 2},
        {{{"bx", false}}, "Body Fat", 1},
        {{{"bre", false}, {"b", true}}, "Bananas", 3},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const auto& typed : c.typed) {
            // Marks a burst that continues the word with "+", so a failure tells apart rows that
            // have the same letters, such as the two with "ca" and "l".
            trace += std::string(typed.soon ? "+" : " ") + typed.keys;
        }
        SCOPED_TRACE(trace);
        Form form("frmCombo");
        auto& list = form.add<ComboBox>("cbo");
        list.setStyle(ComboStyle::DropDownList);
        for (const char* item : {"Weight", "Body Fat", "Bread", "Bananas", "Calories", "Calcium",
                                 "Lean Body Weight", "*Yoga", "Yogurt"}) {
            list.addItem(item);
        }
        // Starts all rows at "Weight", from where the search goes on. It comes before the handler,
        // so this choice is not counted.
        list.setListIndex(0);
        int clicks = 0;
        list.onClick = [&clicks] { ++clicks; };
        for (const auto& typed : c.typed) {
            // The two calls stand for the time between keys: userTypeOn goes on with the word and
            // userType begins a new one, so the test itself has no need to wait.
            EXPECT_TRUE(typed.soon ? list.userTypeOn(typed.keys) : list.userType(typed.keys));
        }
        EXPECT_EQ(list.text(), c.text);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST(ListControl, SortedInsertRemovalAndRangeErrors) {
    Form form("frmList");
    auto& lst = form.add<ListBox>("lst");
    // Turned on before the items are added, which then go to their place in the order: Apple, fig,
    // pear.
    lst.setSorted(true);
    for (const char* name : {"pear", "Apple", "fig"}) {
        lst.addItem(name);
    }
    EXPECT_EQ(lst.list(0), "Apple");
    EXPECT_EQ(lst.list(2), "pear");
    lst.addItem("banana");
    // newIndex tells where the item went: "banana" falls between "Apple" and "fig".
    EXPECT_EQ(lst.newIndex(), 1);

    lst.setListIndex(3);  // pear
    // Removing an item above the chosen one moves the index from 3 to 2, while "pear" stays
    // chosen. Removing the chosen item itself, next, leaves no choice.
    lst.removeItem(0);
    EXPECT_EQ(lst.listIndex(), 2) << "the choice follows its item";
    EXPECT_EQ(lst.text(), "pear");
    lst.removeItem(2);
    EXPECT_EQ(lst.listIndex(), -1);

    EXPECT_EQ(lst.list(99), "") << "reading past the end gives empty text";
    // Two items are left, so these are the nearest values outside the range; -1 stands for no
    // choice. Unlike reading a text past the end, choosing an index that is not there raises.
    for (int bad : {-2, 2}) {
        try {
            lst.setListIndex(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const basic::Error& e) {
            EXPECT_EQ(e.number(), 380);
        }
    }
}

}  // namespace
}  // namespace tavora::ui
