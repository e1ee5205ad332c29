#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw/printer.h"
#include "platform/ui/host.h"
#include "platform/ui/types.h"

namespace tavora::ui {
class ComboBox;
class Control;
class DataCombo;
class Form;
class ListControl;
class MenuItem;
class TextBox;
}  // namespace tavora::ui

namespace tavora::ui::testing {

// A host for tests.  While it lives it is the current host.  Message boxes,
// input boxes, modal forms and pop-up menus are answered from what the test
// expects; anything unexpected, and any expectation left unmet when the host
// is destroyed (or verify() is called), is a test failure (and is listed in
// failures()).  It also stands in for the user: typing, clicks, choices,
// mouse events, menu commands.
class ScriptedHost : public Host {
  public:
    ScriptedHost();
    ~ScriptedHost() override;
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    // --- what the program will show --------------------------------------
    // A message box with exactly this text, answered with `answer`.
    // Expectations are met in any order, each once.
    ScriptedHost& expectMessage(std::string text, Answer answer = Answer::OK);
    // A message box whose text begins with `prefix` (for a text that ends in
    // something made at run time, such as a time stamp), answered OK.
    ScriptedHost& expectMessageStartingWith(std::string prefix);
    // The next input box answered with `reply` (nothing: the user cancelled).
    ScriptedHost& expectInput(std::optional<std::string> reply);
    // The form named `formName` shown modally: `script` runs while it is open
    // and must close it (hide or unload), as the user would.
    ScriptedHost& expectModal(std::string formName, std::function<void(Form&)> script);
    // The menu named `menuName` popped up; the item named `choice` is chosen
    // ("" chooses nothing).
    ScriptedHost& expectPopup(std::string menuName, std::string choice);
    // Answers of the printer dialogs (default: confirmed, with the choices
    // the dialog was opened with).
    ScriptedHost& answerPrinterSetup(bool confirmed);
    ScriptedHost& answerPrintDialog(std::optional<PrintChoice> choice);

    // --- what the program showed -----------------------------------------
    struct ShownMessage {
        MessageBox box;
        Answer answer;
        bool expected;
    };
    const std::vector<ShownMessage>& messages() const { return messages_; }
    std::vector<std::string> messageTexts() const;
    const std::vector<InputBox>& inputBoxes() const { return inputBoxes_; }
    const std::vector<std::string>& modalForms() const { return modalForms_; }
    const std::vector<std::string>& popups() const { return popups_; }
    const std::vector<HelpRequest>& helpRequests() const { return helpRequests_; }
    const std::vector<std::string>& richTextShown() const { return richTextShown_; }
    const std::vector<std::string>& soundsPlayed() const { return soundsPlayed_; }
    // Documents the program printed (ended) and how many it abandoned.
    struct PrintedDocument {
        std::string title;
        std::vector<draw::DisplayList> pages;
    };
    const std::vector<PrintedDocument>& printedDocuments() const { return printed_.documents; }
    int killedDocuments() const { return printed_.killed; }
    // How often the printer setup dialog was shown.
    int printerSetupShown() const { return printerSetupShown_; }
    // The choices each print dialog was opened with.
    const std::vector<PrintChoice>& printDialogsShown() const { return printDialogsShown_; }
    bool busy() const { return busy_; }
    int doEventsCalls() const { return doEventsCalls_; }
    // The pauses asked for (they return at once here), in milliseconds.
    const std::vector<int>& pauses() const { return pauses_; }
    const std::vector<std::string>& failures() const { return failures_; }
    // Reports every expectation not met yet, and forgets them.
    void verify();

    ScreenMetrics& screenMetrics() { return screen_; }
    void setClipboard(std::string text) { clipboard_ = std::move(text); }
    // Runs `hook` from every doEvents() call (not from one the hook itself
    // causes): the user acting while the program waits, e.g. pressing Cancel
    // while a request runs.  An empty hook ends it.
    void setDoEventsHook(std::function<void()> hook) { doEventsHook_ = std::move(hook); }

    // --- the user ----------------------------------------------------------
    // Types `keys` into a box that takes the focus: per key KeyDown (for keys
    // with a key code), KeyPress and the edit with its Change, KeyUp.  Enter
    // ("\r" or "\n") presses the form's default button when it has one (a
    // multi-line box takes it as a new line), Esc its cancel button.
    void type(TextBox& box, const std::string& keys);
    void type(ComboBox& box, const std::string& keys);
    void type(DataCombo& box, const std::string& keys);
    void click(Control& control);
    void doubleClick(Control& control);
    void choose(ListControl& list, int index);
    void choose(ListControl& list, const std::string& itemText);
    // Chooses the row of a data-bound drop-down whose list field shows this.
    void choose(DataCombo& list, const std::string& shownText);
    void mouseDown(Control& control, int button, double x = 0, double y = 0, int shift = 0);
    void mouseUp(Control& control, int button, double x = 0, double y = 0, int shift = 0);
    void mouseMove(Control& control, int button, double x, double y, int shift = 0);
    void keyDown(Control& control, int keyCode, int shift = 0);
    void focus(Control& control);
    void chooseMenu(MenuItem& item);
    void pressEnter(Form& form);
    void pressEscape(Form& form);
    void closeWindow(Form& form);

    // --- Host ----------------------------------------------------------------
    Answer messageBox(const MessageBox& box) override;
    std::optional<std::string> inputBox(const InputBox& box) override;
    void runModal(Form& form) override;
    void doEvents() override;
    void pause(int milliseconds) override { pauses_.push_back(milliseconds); }
    MenuItem* popupMenu(Form& form, MenuItem& menu, std::optional<Point> at) override;
    ScreenMetrics screen() const override { return screen_; }
    void setBusy(bool busy) override { busy_ = busy; }
    std::string clipboardText() override { return clipboard_; }
    void setClipboardText(const std::string& text) override { clipboard_ = text; }
    bool printerSetupDialog() override;
    std::optional<PrintChoice> printDialog(const PrintChoice& initial) override;
    void showHelp(const HelpRequest& request) override { helpRequests_.push_back(request); }
    void showRichText(const std::string& path, const std::string& title) override;
    void playSound(const std::string& path) override { soundsPlayed_.push_back(path); }
    draw::Printer& printer() override { return printer_; }

  private:
    void fail(const std::string& what);
    void typeKeys(Control& control, const std::string& keys, bool multiLine,
                  const std::function<void(const std::string&)>& typeOne);
    void requireUsable(const Control& control, const std::string& action);

    struct ExpectedMessage {
        std::string text;
        Answer answer;
        bool prefixOnly = false;
    };
    struct ExpectedModal {
        std::string formName;
        std::function<void(Form&)> script;
    };
    struct ExpectedPopup {
        std::string menuName;
        std::string choice;
    };

    // Keeps what reaches the printer, page by page.
    struct PrintCollector : draw::PageSink {
        void pageFinished(const draw::Canvas& page) override;
        void documentEnded(const std::string& title) override;
        void documentKilled() override;

        std::vector<draw::DisplayList> pages;
        std::vector<PrintedDocument> documents;
        int killed = 0;
    };

    ScopedHost installed_;
    PrintCollector printed_;
    draw::Printer printer_{printed_};
    std::vector<ExpectedMessage> expectedMessages_;
    std::deque<std::optional<std::string>> expectedInputs_;
    std::vector<ExpectedModal> expectedModals_;
    std::vector<ExpectedPopup> expectedPopups_;
    std::deque<bool> printerSetupAnswers_;
    std::deque<std::optional<PrintChoice>> printAnswers_;

    std::vector<ShownMessage> messages_;
    std::vector<InputBox> inputBoxes_;
    std::vector<std::string> modalForms_;
    std::vector<std::string> popups_;
    std::vector<HelpRequest> helpRequests_;
    std::vector<std::string> richTextShown_;
    std::vector<std::string> soundsPlayed_;
    std::vector<std::string> failures_;
    ScreenMetrics screen_;
    std::string clipboard_;
    bool busy_ = false;
    int doEventsCalls_ = 0;
    int printerSetupShown_ = 0;
    std::vector<PrintChoice> printDialogsShown_;
    std::function<void()> doEventsHook_;
    bool inDoEventsHook_ = false;
    std::vector<int> pauses_;
};

}  // namespace tavora::ui::testing
