#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavora::ui {
class Form;
}
namespace tavora::qt {
class Renderer;
}

namespace tavora::app::testing {

// What a shown window must keep to, each a kind of fault.
enum class Rule {
    Inside,      // a control lies within its container (scrolled pictures excepted)
    Caption,     // a control's text fits it, measured in the control's own font
    Overlap,     // two sibling controls that carry text do not overlap
    Across,      // a label on a picture or chart lies within its frame, not across it
    ClientSize,  // the form's client size is its window's client area
    OnScreen,    // the window lies within the screen or the main window's area
    Follows,     // the controls of a window grown by the window system follow its edges
};

const char* ruleName(Rule rule);

struct LayoutFault {
    Rule rule;
    std::string control;  // "" for the window itself
    std::string other;    // the second control of an overlap
    std::string detail;   // the sizes compared, for the reader
};

// The faults of one shown form as its Qt window draws it now.
std::vector<LayoutFault> layoutFaults(const ui::Form& form, const qt::Renderer& renderer);

// A window of its own that the window system may resize, maximised as the
// window manager's maximise button does: its controls reach as near its
// right and bottom edges as before, and it keeps the rules above.  Nothing
// for a window of fixed size or a child window; the window stays maximised.
std::optional<std::vector<LayoutFault>> maximisedFaults(const ui::Form& form,
                                                        const qt::Renderer& renderer);

}  // namespace tavora::app::testing
