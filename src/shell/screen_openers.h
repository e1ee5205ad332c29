#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/error.h"
#include "platform/ui/form.h"

namespace tavora::shell {

// A screen that is not part of this build was asked for.
class ScreenNotAvailable : public basic::Error {
  public:
    explicit ScreenNotAvailable(std::string screenName);
    const std::string& screenName() const { return screenName_; }

  private:
    std::string screenName_;
};

// The screens that start-up, the sign-in screens and the main window open
// by name.  The program fills it with every screen it has; a screen without
// an entry is not there yet: its menu items are disabled and asking for it
// raises ScreenNotAvailable.  A screen that only leads on to other screens
// is entered with them as its needs: it is there only while they are.
class ScreenOpeners {
  public:
    // Gives the screen's one instance, loaded (its Load has run).
    using Opener = std::function<ui::Form&()>;

    void add(std::string screenName, Opener opener, std::vector<std::string> needs = {});
    bool has(std::string_view screenName) const;
    void clear() { openers_.clear(); }
    std::vector<std::string> names() const;

    // Loads the screen; raises ScreenNotAvailable without an entry.
    ui::Form& load(std::string_view screenName);
    // Loads and shows it; a screen open but minimised comes back.
    ui::Form& show(std::string_view screenName, ui::ShowMode mode = ui::ShowMode::Modeless);

  private:
    struct Entry {
        Opener opener;
        std::vector<std::string> needs;
    };
    std::map<std::string, Entry, std::less<>> openers_;
};

// The table of the running program (or test).
ScreenOpeners& screens();

// "Tavora could not open the <what the user calls the screen>: that part of
// the program is missing." (never the screen's internal name); only a
// program built without one of its screens says it.
std::string notAvailableText(std::string_view screenName);

// Shows a screen from a command: a screen that is not there yet gives the
// not-available box instead; nullptr then.
ui::Form* showScreenOrSayMissing(std::string_view screenName,
                                 ui::ShowMode mode = ui::ShowMode::Modeless);

}  // namespace tavora::shell
