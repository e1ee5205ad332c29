#pragma once

#include <optional>
#include <string>

#include "platform/ui/types.h"

namespace tavora::draw {
class Printer;
}

namespace tavora::ui {

class Form;
class MenuItem;

// The program's title: the default title of message and input boxes.
inline constexpr const char* ProgramTitle = "Tavora";

enum class Buttons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class DefaultButton { First, Second, Third };
// The button pressed (closing the box by its close box gives Cancel, or OK
// for a box with only OK).
enum class Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBox {
    std::string text;
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    DefaultButton defaultButton = DefaultButton::First;
    std::string title = ProgramTitle;
};

struct InputBox {
    std::string prompt;
    std::string title = ProgramTitle;
    std::string defaultText;
};

struct ScreenMetrics {
    int widthPixels = 1024;
    int heightPixels = 768;
    int twipsPerPixelX = 15;
    int twipsPerPixelY = 15;

    double widthTwips() const { return double(widthPixels) * twipsPerPixelX; }
    double heightTwips() const { return double(heightPixels) * twipsPerPixelY; }
};

// What the print dialog returns: the user's choices.
struct PrintChoice {
    int copies = 1;
    int fromPage = 0;  // 0 and 0: all pages
    int toPage = 0;
    // Going in: the dialog offers printing the selected text only and starts
    // on it.  Coming back: the user chose the selection rather than all.
    bool selection = false;
};

enum class HelpCommand { Context, Contents, Search, Quit };

struct HelpRequest {
    std::string file;  // the help file
    HelpCommand command = HelpCommand::Context;
    int contextId = 0;
};

// What the platform provides to the screens.  Screens call the host, never a
// toolkit: the Qt front end implements it for the program, the scripted host
// of ui/testing for tests.
class Host {
  public:
    virtual ~Host() = default;

    virtual Answer messageBox(const MessageBox& box) = 0;
    // The text typed, or nothing when the user cancelled.
    virtual std::optional<std::string> inputBox(const InputBox& box) = 0;
    // Runs until `form` is hidden or unloaded.  Called by Form::show after the
    // form is shown modally.
    virtual void runModal(Form& form) = 0;
    // Lets pending input and painting happen.
    virtual void doEvents() = 0;
    // Waits that long while the windows go on painting; the user's input
    // waits until it is over.
    virtual void pause(int milliseconds) = 0;
    // Shows `menu`'s items at `at` (in `form`'s twips) or at the pointer and
    // returns the item chosen, or nullptr when the user chose none.
    virtual MenuItem* popupMenu(Form& form, MenuItem& menu, std::optional<Point> at) = 0;

    virtual ScreenMetrics screen() const = 0;
    // The hourglass over the whole program while long work runs.
    virtual void setBusy(bool busy) = 0;

    virtual std::string clipboardText() = 0;
    virtual void setClipboardText(const std::string& text) = 0;

    // The printer setup dialog; false when cancelled.
    virtual bool printerSetupDialog() = 0;
    // The print dialog; nothing when cancelled.
    virtual std::optional<PrintChoice> printDialog(const PrintChoice& initial) = 0;

    virtual void showHelp(const HelpRequest& request) = 0;
    // Shows a rich-text document in the viewer window.
    virtual void showRichText(const std::string& path, const std::string& title) = 0;
    // Plays a wave file; returns at once.
    virtual void playSound(const std::string& path) = 0;
    // The printer reports draw on, one page canvas at a time.
    virtual draw::Printer& printer() = 0;
    // What's This mode began or ended (whats_this.h): the pointer shows it.
    virtual void whatsThisModeChanged(bool /*on*/) {}
};

// The host of the running program or test.  host() raises a logic error when
// none is set.
Host& host();
bool hasHost();
void setHost(Host* host);

// Sets a host for the life of a scope and puts the previous one back.
class ScopedHost {
  public:
    explicit ScopedHost(Host& host);
    ~ScopedHost();
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

  private:
    Host* previous_;
};

// Shortcuts for the screens.
Answer msgBox(std::string text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
              std::string title = ProgramTitle, DefaultButton defaultButton = DefaultButton::First);
std::optional<std::string> inputBox(std::string prompt, std::string title = ProgramTitle,
                                    std::string defaultText = {});

// Shows the busy pointer for the life of a scope.
class BusyPointer {
  public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace tavora::ui
