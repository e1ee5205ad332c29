/*
 * Keeps a table from screen names to the functions that load them, so that callers can open a
 * screen by name without knowing its class. The program adds its entries first; load and show then
 * check has before they call an opener. showScreenOrSayMissing asks the same question beforehand
 * and shows a message where load would raise an error.
 */
#include "shell/screen_openers.h"

#include <algorithm>
#include <map>

#include "platform/ui/host.h"

namespace tavora::shell {

namespace {
// The numbered error of a screen that cannot be found.
constexpr int kScreenNotFound = basic::err::FormNotFound;
}  // namespace

std::string notAvailableText(std::string_view screenName) {
    // What the user knows the screens by.
    static const std::map<std::string_view, std::string_view> kTitles{
        {"frmNewProfile", "new-profile wizard"},
        {"frmMiniTour", "welcome screen"},
        {"frmDeletePassword", "password removal"},
        {"frmIntakeTrackerNavigator", "Intake Tracker Navigator"},
        {"frmPersonalProfileNavigator", "Personal Profile Navigator"},
    };
    const auto found = kTitles.find(screenName);
    // A name without a title here becomes "this screen", which keeps the internal name out of the
    // message.
    const std::string subject =
        found != kTitles.end() ? "the " + std::string(found->second) : std::string("this screen");
    return "Tavora could not open " + subject + ": that part of the program is missing.";
}

// The base class is initialised first, so the message is made from the name before it is moved
// into the member.
ScreenNotAvailable::ScreenNotAvailable(std::string screenName)
    : basic::Error(kScreenNotFound, notAvailableText(screenName)),
      screenName_(std::move(screenName)) {}

// A second entry under the same name replaces the first, its needs included.
void ScreenOpeners::add(std::string screenName, Opener opener, std::vector<std::string> needs) {
    openers_[std::move(screenName)] = {std::move(opener), std::move(needs)};
}

// The needs are checked in turn with their own needs: if A needs B and B needs C, A is there only
// when C has an entry. Needs must therefore not lead back to the screen itself, or the calls would
// not end.
bool ScreenOpeners::has(std::string_view screenName) const {
    auto found = openers_.find(screenName);
    return found != openers_.end() &&
           std::all_of(found->second.needs.begin(), found->second.needs.end(),
                       [this](const std::string& need) { return has(need); });
}

// Lists the entries in name order, also those whose needs are not met and for which has is false.
std::vector<std::string> ScreenOpeners::names() const {
    std::vector<std::string> result;
    for (const auto& [name, entry] : openers_) {
        result.push_back(name);
    }
    return result;
}

ui::Form& ScreenOpeners::load(std::string_view screenName) {
    if (!has(screenName)) {
        throw ScreenNotAvailable(std::string(screenName));
    }
    return openers_.find(screenName)->second.opener();
}

ui::Form& ScreenOpeners::show(std::string_view screenName, ui::ShowMode mode) {
    ui::Form& form = load(screenName);
    form.restore();
    form.show(mode);
    return form;
}

ScreenOpeners& screens() {
    static ScreenOpeners table;
    return table;
}

ui::Form* showScreenOrSayMissing(std::string_view screenName, ui::ShowMode mode) {
    if (!screens().has(screenName)) {
        ui::msgBox(notAvailableText(screenName), ui::Buttons::OK, ui::Icon::Information,
                   "Not Available Yet");
        return nullptr;
    }
    // Only a missing screen is turned into a message; an error raised by the opener itself goes on
    // to the caller.
    return &screens().show(screenName, mode);
}

}  // namespace tavora::shell
