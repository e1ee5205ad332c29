/*
 * Plays the user and the windows in tests. A test first queues what it expects; when the program
 * then shows a message box, a modal form or a pop-up menu, the host records it, looks for a
 * matching expectation, uses that up and answers from it. Other methods act as the user and send
 * controls the events of clicks, choices and typed keys. Mismatches go to fail, which records them
 * and lets the test run on, and verify reports the expectations still waiting.
 */
#include "platform/ui/testing/scripted_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/ui/data_combo.h"
#include "platform/ui/form.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/text_box.h"

namespace tavora::ui::testing {

namespace {

std::string controlName(const Control& control) {
    std::string name = control.form().name() + "." + control.name();
    // A control in an array gets its index, as in Form.Name(2), so a failure tells it from its
    // siblings.
    if (control.inArray()) {
        name += '(' + std::to_string(control.index()) + ')';
    }
    return name;
}

// What a box answers when nobody expected it: its default button.
Answer defaultAnswer(const MessageBox& box) {
    // The three tables are indexed by the box's button set, so their columns must keep the order
    // of the Buttons enum. A set with fewer buttons repeats its last answer: the fifth column
    // gives Yes, No and No.
    static const Answer first[] = {Answer::OK,  Answer::OK,  Answer::Abort,
                                   Answer::Yes, Answer::Yes, Answer::Retry};
    static const Answer second[] = {Answer::OK, Answer::Cancel, Answer::Retry,
                                    Answer::No, Answer::No,     Answer::Cancel};
    static const Answer third[] = {Answer::OK,     Answer::Cancel, Answer::Ignore,
                                   Answer::Cancel, Answer::No,     Answer::Cancel};
    const auto buttons = static_cast<std::size_t>(box.buttons);
    switch (box.defaultButton) {
        case DefaultButton::Second:
            return second[buttons];
        case DefaultButton::Third:
            return third[buttons];
        default:
            return first[buttons];
    }
}

// The key code and shift state of a typed character, for KeyDown and KeyUp;
// nothing for characters without a key of their own here.
std::optional<std::pair<int, int>> keyOf(char c) {
    // The character functions below need a value in unsigned char's range.
    const auto u = static_cast<unsigned char>(c);
    if (std::isupper(u)) {
        return std::pair{static_cast<int>(u), shift::Shift};
    }
    if (std::islower(u)) {
        // Key codes follow the capital letter: 'a' gives 65 without Shift, and 'A' gives 65 with
        // it.
        return std::pair{std::toupper(u), 0};
    }
    if (std::isdigit(u) || u == key::Space || u == key::Return || u == key::Back || u == key::Tab ||
        u == key::Escape) {
        return std::pair{static_cast<int>(u), 0};
    }
    return std::nullopt;
}

}  // namespace

ScriptedHost::ScriptedHost() : installed_(*this) {}

void ScriptedHost::PrintCollector::pageFinished(const draw::Canvas& page) {
    pages.push_back(page.displayList());
}

void ScriptedHost::PrintCollector::documentEnded(const std::string& title) {
    documents.push_back({title, std::move(pages)});
    // A moved-from vector has an unspecified content, so it is cleared before the next document's
    // pages arrive.
    pages.clear();
}

void ScriptedHost::PrintCollector::documentKilled() {
    pages.clear();
    ++killed;
}

ScriptedHost::~ScriptedHost() {
    // A test that doesn't call verify itself still fails here on expectations that were not met.
    verify();
}

void ScriptedHost::fail(const std::string& what) {
    failures_.push_back(what);
    // ADD_FAILURE marks the test as failed without ending it, so callers must still return a
    // usable answer.
    ADD_FAILURE() << what;
}

void ScriptedHost::doEvents() {
    ++doEventsCalls_;
    // A hook that leads back into doEvents is not entered again, though the call is counted.
    if (!doEventsHook_ || inDoEventsHook_) {
        return;
    }
    inDoEventsHook_ = true;
    // Clears the flag even when the hook throws; left set, it would keep later calls from running
    // the hook.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{inDoEventsHook_};
    // A copy: the hook may replace itself.
    auto hook = doEventsHook_;
    hook();
}

void ScriptedHost::verify() {
    for (const auto& expected : expectedMessages_) {
        fail("expected message box not shown: \"" + expected.text + "\"");
    }
    for (const auto& expected : expectedModals_) {
        fail("expected modal form not shown: " + expected.formName);
    }
    for (const auto& expected : expectedPopups_) {
        fail("expected pop-up menu not shown: " + expected.menuName);
    }
    if (!expectedInputs_.empty()) {
        fail(std::to_string(expectedInputs_.size()) + " expected input box(es) not shown");
    }
    // Emptied so that a second verify, such as the destructor's, doesn't report the same
    // expectations again.
    expectedMessages_.clear();
    expectedModals_.clear();
    expectedPopups_.clear();
    expectedInputs_.clear();
}

// --- expectations -------------------------------------------------------------

ScriptedHost& ScriptedHost::expectMessage(std::string text, Answer answer) {
    expectedMessages_.push_back(ExpectedMessage{std::move(text), answer});
    return *this;
}

ScriptedHost& ScriptedHost::expectMessageStartingWith(std::string prefix) {
    // The last field makes messageBox compare only the start of the text.
    expectedMessages_.push_back(ExpectedMessage{std::move(prefix), Answer::OK, true});
    return *this;
}

ScriptedHost& ScriptedHost::expectInput(std::optional<std::string> reply) {
    // Replies are handed out in the order they were queued, whatever the prompt, while messages
    // are matched by their text.
    expectedInputs_.push_back(std::move(reply));
    return *this;
}

ScriptedHost& ScriptedHost::expectModal(std::string formName, std::function<void(Form&)> script) {
    expectedModals_.push_back(ExpectedModal{std::move(formName), std::move(script)});
    return *this;
}

ScriptedHost& ScriptedHost::expectPopup(std::string menuName, std::string choice) {
    expectedPopups_.push_back(ExpectedPopup{std::move(menuName), std::move(choice)});
    return *this;
}

ScriptedHost& ScriptedHost::answerPrinterSetup(bool confirmed) {
    printerSetupAnswers_.push_back(confirmed);
    return *this;
}

ScriptedHost& ScriptedHost::answerPrintDialog(std::optional<PrintChoice> choice) {
    printAnswers_.push_back(std::move(choice));
    return *this;
}

std::vector<std::string> ScriptedHost::messageTexts() const {
    std::vector<std::string> texts;
    for (const auto& shown : messages_) {
        texts.push_back(shown.box.text);
    }
    return texts;
}

// --- Host ---------------------------------------------------------------------

Answer ScriptedHost::messageBox(const MessageBox& box) {
    // Messages may come in another order than expected; of several that match, the one queued
    // first is used up first.
    const auto found =
        std::find_if(expectedMessages_.begin(), expectedMessages_.end(), [&](const auto& e) {
            return e.prefixOnly ? box.text.starts_with(e.text) : e.text == box.text;
        });
    if (found == expectedMessages_.end()) {
        const Answer answer = defaultAnswer(box);
        messages_.push_back(ShownMessage{box, answer, false});
        fail("unexpected message box: \"" + box.text + "\" titled \"" + box.title + "\"");
        return answer;
    }
    // Copied before the erase, which destroys the entry that found points to.
    const Answer answer = found->answer;
    expectedMessages_.erase(found);
    messages_.push_back(ShownMessage{box, answer, true});
    return answer;
}

std::optional<std::string> ScriptedHost::inputBox(const InputBox& box) {
    inputBoxes_.push_back(box);
    if (expectedInputs_.empty()) {
        fail("unexpected input box: \"" + box.prompt + "\"");
        return std::nullopt;
    }
    auto reply = std::move(expectedInputs_.front());
    expectedInputs_.pop_front();
    return reply;
}

void ScriptedHost::runModal(Form& form) {
    modalForms_.push_back(form.name());
    const auto found = std::find_if(expectedModals_.begin(), expectedModals_.end(),
                                    [&](const auto& e) { return e.formName == form.name(); });
    if (found == expectedModals_.end()) {
        fail("unexpected modal form: " + form.name());
    } else {
        // Taken out and erased before it runs, since the script may open another modal form or
        // queue more expectations, either of which would change the list that found points into.
        auto script = std::move(found->script);
        expectedModals_.erase(found);
        if (script) {
            script(form);
        }
        // The script must leave the form hidden or unloaded. An unexpected form is not held to
        // this, as it has been reported already.
        if (form.isLoaded() && form.visible()) {
            fail("modal form still open after its script: " + form.name());
        }
    }
    if (form.isLoaded() && form.visible()) {
        form.hide();  // so that Show returns, as it would once the user closed it
    }
}

MenuItem* ScriptedHost::popupMenu(Form& /*form*/, MenuItem& menu, std::optional<Point> /*at*/) {
    popups_.push_back(menu.name());
    const auto found = std::find_if(expectedPopups_.begin(), expectedPopups_.end(),
                                    [&](const auto& e) { return e.menuName == menu.name(); });
    if (found == expectedPopups_.end()) {
        fail("unexpected pop-up menu: " + menu.name());
        return nullptr;
    }
    const std::string choice = found->choice;
    expectedPopups_.erase(found);
    // An empty choice plays a user who opens the menu and picks nothing.
    if (choice.empty()) {
        return nullptr;
    }
    for (MenuItem* item : menu.items()) {
        // Items are matched by name, not by caption.
        if (item->name() == choice) {
            if (!item->visible() || !item->enabled()) {
                fail("pop-up item not available: " + choice);
                return nullptr;
            }
            return item;
        }
    }
    fail("pop-up menu " + menu.name() + " has no item " + choice);
    return nullptr;
}

bool ScriptedHost::printerSetupDialog() {
    ++printerSetupShown_;
    // The printer dialogs need no expectation: without a queued answer, setup counts as confirmed
    // and printDialog hands back the initial choice.
    if (printerSetupAnswers_.empty()) {
        return true;
    }
    const bool answer = printerSetupAnswers_.front();
    printerSetupAnswers_.pop_front();
    return answer;
}

std::optional<PrintChoice> ScriptedHost::printDialog(const PrintChoice& initial) {
    printDialogsShown_.push_back(initial);
    if (printAnswers_.empty()) {
        return initial;
    }
    auto answer = printAnswers_.front();
    printAnswers_.pop_front();
    return answer;
}

void ScriptedHost::showRichText(const std::string& path, const std::string& /*title*/) {
    richTextShown_.push_back(path);
}

// --- the user -------------------------------------------------------------------

void ScriptedHost::requireUsable(const Control& control, const std::string& action) {
    // This only reports. The caller goes on and sends its events all the same, and the control's
    // own user methods decide what becomes of them.
    if (!control.isUsable()) {
        fail("cannot " + action + " " + controlName(control) + ": it is hidden or disabled");
    }
}

void ScriptedHost::typeKeys(Control& control, const std::string& keys, bool multiLine,
                            const std::function<void(const std::string&)>& typeOne) {
    requireUsable(control, "type into");
    control.userFocus();
    for (char c : keys) {
        // Tests may write "\n" for Enter, while the comparisons below use key::Return.
        if (c == '\n') {
            c = static_cast<char>(key::Return);
        }
        // Enter and Esc go to the form's default and cancel buttons first.
        if (c == key::Return && !multiLine && control.form().userEnter()) {
            // The form took the key, so the control gets no events for it. In a multi-line box
            // Enter skips this test and is typed as text.
            continue;
        }
        if (c == key::Escape && control.form().userEscape()) {
            continue;
        }
        const auto code = keyOf(c);
        // Characters without a key code, such as punctuation, are still typed, only without
        // KeyDown and KeyUp.
        if (code) {
            control.userKeyDown(code->first, code->second);
        }
        // Typed one at a time between KeyDown and KeyUp, so the events of one character are over
        // before the next begins.
        typeOne(std::string(1, c));
        if (code) {
            control.userKeyUp(code->first, code->second);
        }
    }
}

void ScriptedHost::type(TextBox& box, const std::string& keys) {
    typeKeys(box, keys, box.multiLine(), [&](const std::string& one) { box.userType(one); });
}

void ScriptedHost::type(ComboBox& box, const std::string& keys) {
    // A combo box counts as a single line, so Enter is offered to the form's default button first.
    typeKeys(box, keys, false, [&](const std::string& one) { box.userType(one); });
}

void ScriptedHost::type(DataCombo& box, const std::string& keys) {
    typeKeys(box, keys, false, [&](const std::string& one) { box.userType(one); });
}

void ScriptedHost::click(Control& control) {
    requireUsable(control, "click");
    // The order of a real click: focus, button down, button up, then the click itself.
    control.userFocus();
    control.userMouseDown({mouse::Left, 0, 0, 0});
    control.userMouseUp({mouse::Left, 0, 0, 0});
    control.userClick();
}

void ScriptedHost::doubleClick(Control& control) {
    // A double click begins with a whole single click, so both kinds of handler get their turn.
    click(control);
    control.userDblClick();
}

void ScriptedHost::choose(ListControl& list, int index) {
    requireUsable(list, "choose in");
    if (index < 0 || index >= list.listCount()) {
        fail(controlName(list) + " has no item " + std::to_string(index));
        return;
    }
    list.userFocus();
    list.userSelect(index);
}

void ScriptedHost::choose(ListControl& list, const std::string& itemText) {
    const int index = list.findItem(itemText);
    if (index < 0) {
        fail(controlName(list) + " has no item \"" + itemText + "\"");
        return;
    }
    choose(list, index);
}

void ScriptedHost::choose(DataCombo& list, const std::string& shownText) {
    requireUsable(list, "choose in");
    for (int row = 0; row < list.rowCount(); ++row) {
        // Compares the text of the list field; of several rows that show the same text, the first
        // is chosen.
        if (list.rowField(row, list.listField()).toTextOrEmpty() == shownText) {
            list.userFocus();
            list.userDropDown();
            list.userChoose(row);
            return;
        }
    }
    fail(controlName(list) + " has no row \"" + shownText + "\"");
}

void ScriptedHost::mouseDown(Control& control, int button, double x, double y, int shift) {
    requireUsable(control, "press a mouse button on");
    control.userMouseDown({button, shift, x, y});
}

void ScriptedHost::mouseUp(Control& control, int button, double x, double y, int shift) {
    requireUsable(control, "release a mouse button on");
    control.userMouseUp({button, shift, x, y});
}

void ScriptedHost::mouseMove(Control& control, int button, double x, double y, int shift) {
    requireUsable(control, "move the mouse over");
    control.userMouseMove({button, shift, x, y});
}

void ScriptedHost::keyDown(Control& control, int keyCode, int shift) {
    requireUsable(control, "press a key in");
    // Sends the key alone: unlike typeKeys, this types no character and doesn't offer Enter or Esc
    // to the form's buttons.
    control.userKeyDown(keyCode, shift);
    control.userKeyUp(keyCode, shift);
}

void ScriptedHost::focus(Control& control) {
    if (!control.userFocus()) {
        fail("cannot focus " + controlName(control));
    }
}

void ScriptedHost::chooseMenu(MenuItem& item) {
    bool shown = true;
    // A visible item below a hidden menu can't be reached, so the walk goes up through its
    // parents.
    for (const MenuItem* m = &item; m != nullptr; m = m->parent()) {
        shown = shown && m->visible();
    }
    // The || stops at an item that isn't shown, so its userClick is not called.
    if (!shown || !item.userClick()) {
        fail("menu item not available: " + item.name());
    }
}

void ScriptedHost::pressEnter(Form& form) {
    if (!form.userEnter()) {
        fail(form.name() + " has no usable default button");
    }
}

void ScriptedHost::pressEscape(Form& form) {
    if (!form.userEscape()) {
        fail(form.name() + " has no usable cancel button");
    }
}

void ScriptedHost::closeWindow(Form& form) {
    // Reports nothing when the form stays open; a test that cares must check that itself.
    form.userClose();
}

}  // namespace tavora::ui::testing
