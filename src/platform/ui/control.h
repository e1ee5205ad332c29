#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/ui/observer.h"
#include "platform/ui/text_editing.h"
#include "platform/ui/types.h"

namespace tavora::ui {

class Form;

// Runs an event handler when one is set.  A copy runs, so a handler may
// replace itself.
inline void raise(const std::function<void()>& handler) {
    if (handler) {
        auto copy = handler;
        copy();
    }
}
template <class... Args, class... Given>
void raise(const std::function<void(Args...)>& handler, Given&&... args) {
    if (handler) {
        auto copy = handler;
        copy(std::forward<Given>(args)...);
    }
}

enum class ControlKind {
    Label,
    TextBox,
    CommandButton,
    CheckBox,
    OptionButton,
    Frame,
    Panel3D,
    ComboBox,
    ListBox,
    HScrollBar,
    VScrollBar,
    Slider,
    SpinButton,
    DatePicker,
    ProgressBar,
    Image,
    PictureBox,
    TabStrip,
    ListView,
    ImageList,
    RichTextBox,
    Grid,
    DataControl,
    SideBar,
    Chart,
    Timer,
    DataCombo,
};

// What every control is made with; Form::add fills it in.
struct ControlInit {
    Form* form = nullptr;
    std::string name;
    int index = -1;                // element number within a control array, -1 for none
    Control* container = nullptr;  // nullptr: the form itself
};

// A control on a form.  Properties are read by name() / left() ... and set by
// setLeft() ...; every change is passed to the observers.  Events are
// std::function members named onClick, onChange ...; an empty one does
// nothing.  Events run synchronously, before the setter that caused them
// returns.  Methods named user...() are how a renderer or test host passes on
// what the user did; they ignore controls that are disabled or hidden and
// then return false.
class Control {
  public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    ControlKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    int index() const { return index_; }
    bool inArray() const { return index_ >= 0; }
    Form& form() const { return *form_; }
    Control* container() const { return container_; }
    // Moves the control into another container (nullptr: the form); the
    // container must hold controls (error 5 otherwise).
    void setContainer(Control* container);
    // Frames, 3-D panels and picture boxes hold other controls.
    virtual bool isContainer() const { return false; }
    // The one control of its kind that receives focus and keys; labels,
    // frames, images, image lists, timers and data controls do not.
    virtual bool canFocus() const { return true; }

    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void setLeft(double value);
    void setTop(double value);
    void setWidth(double value);
    void setHeight(double value);
    void move(double left, double top, double width, double height);
    void move(double left, double top) { move(left, top, width_, height_); }

    bool visible() const { return visible_; }
    void setVisible(bool value);
    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    // Visible and enabled together with every container up to the form.
    bool isShown() const;
    bool isUsable() const;

    // A free text the screens keep with the control, at most maxTagLength
    // bytes long; a longer one raises error 2176 and the tag stays as it was.
    static constexpr std::size_t maxTagLength = 2048;
    const std::string& tag() const { return tag_; }
    void setTag(std::string value);
    const std::string& toolTipText() const { return toolTipText_; }
    void setToolTipText(std::string value);
    // The help topic a click in What's This mode opens (0: none of its own).
    int whatsThisHelpID() const { return whatsThisHelpID_; }
    void setWhatsThisHelpID(int contextId) { whatsThisHelpID_ = contextId; }
    // The control's place in its form's tab order (Form::tabOrder).
    int tabIndex() const;
    void setTabIndex(int value);
    const Font& font() const { return font_; }
    void setFont(Font value);
    void setFontName(std::string name);
    void setFontSize(double points);
    void setFontBold(bool value);
    void setFontItalic(bool value);
    void setFontUnderline(bool value);
    Color foreColor() const { return foreColor_; }
    void setForeColor(Color value);
    Color backColor() const { return backColor_; }
    void setBackColor(Color value);
    MousePointer mousePointer() const { return mousePointer_; }
    void setMousePointer(MousePointer value);
    // The pointer drawn from a cursor file (the pointer becomes Custom);
    // raises error 53 when the file is not there.
    const std::filesystem::path& mouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const std::filesystem::path& cursorFile);

    // Moves the focus here: LostFocus on the control that had it, then
    // GotFocus here.  Raises error 5 when the control is hidden or disabled.
    void setFocus();
    bool hasFocus() const;
    // Brings the control in front of (or behind) its siblings.
    void zOrder(bool toBack = false);
    bool sentToBack() const { return sentToBack_; }  // the last zOrder() call's direction

    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;
    // Before the keys leave the control for another control of its window:
    // `cancel` keeps them here (LostFocus and GotFocus then do not fire).
    std::function<void(bool& cancel)> onValidate;
    std::function<void(int& keyAscii)> onKeyPress;  // set keyAscii to 0 to discard it
    std::function<void(int& keyCode, int shift)> onKeyDown;
    std::function<void(int& keyCode, int shift)> onKeyUp;
    std::function<void(const MouseEventArgs&)> onMouseDown;
    std::function<void(const MouseEventArgs&)> onMouseMove;
    std::function<void(const MouseEventArgs&)> onMouseUp;

    // User input.  userKeyPress returns the key as the handler left it (0 when
    // discarded); kinds that take text insert it themselves (TextBox::userType).
    // F1 opens the control's context-help topic (whats_this.h); userKeyDown
    // then returns 0.
    virtual bool userClick();
    bool userDblClick();
    int userKeyPress(int keyAscii);
    int userKeyDown(int keyCode, int shift = 0);
    int userKeyUp(int keyCode, int shift = 0);
    bool userMouseDown(const MouseEventArgs& args);
    bool userMouseMove(const MouseEventArgs& args);
    bool userMouseUp(const MouseEventArgs& args);
    bool userFocus();
    // The window gave the control the focus as it came to the front (the
    // control its form names, or its first in the tab order): the same as
    // the program's own SetFocus.
    bool windowFocus();

    // Geometry set by a renderer (a resized control) without a Code echo.
    void userMove(double left, double top, double width, double height);

  protected:
    Control(const ControlInit& init, ControlKind kind);

    // Stores a new value and tells the observers; false when nothing changed.
    template <class V>
    bool assign(V& field, V value, Property property, Origin origin = Origin::Code) {
        return assignChanged(field, std::move(value), [&] { changed(property, origin); });
    }
    void changed(Property property, Origin origin = Origin::Code);
    // Typing into a box: KeyPress for each key, then `takeKey` with the key as
    // the handler left it, unless the handler discarded it or the box is
    // locked.  False when the control takes no input.
    bool typeKeys(const std::string& keys, bool locked, const std::function<void(int)>& takeKey);
    // Stores an edit field's text and selection and tells the observers of
    // each that changed; true when the text changed.
    bool storeEdit(EditState& field, EditState next, Origin origin);
    // An edit field's state after code sets its text to `value`.  The same
    // text keeps its selection.  A text that the Change handler of the
    // user's own edit puts in its place keeps the caret as far from the end
    // as the user left it, so that a handler that rewrites what is typed
    // leaves the caret after the typed key; any other text from code puts
    // the caret at the start.
    EditState textFromCode(const EditState& now, std::string value) const;
    // Raises an edit field's Change for an edit from `origin`.
    void raiseChange(const std::function<void()>& onChange, Origin origin);
    // Told of each change before the observers, for kinds that keep derived
    // state (a picture box's canvas follows its size, font and colours).
    virtual void propertyChanged(Property) {}
    // The focus came here from another control, before GotFocus.
    virtual void focusArrived(Origin origin) { (void)origin; }

  private:
    friend class Form;

    ControlKind kind_;
    Form* form_;
    std::string name_;
    int index_;
    Control* container_;
    double left_ = 0;
    double top_ = 0;
    double width_ = 0;
    double height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    std::string tag_;
    std::string toolTipText_;
    int whatsThisHelpID_ = 0;
    Font font_;
    Color foreColor_ = colors::WindowText;
    Color backColor_ = colors::ButtonFace;
    MousePointer mousePointer_ = MousePointer::Default;
    std::filesystem::path mouseIcon_;
    bool sentToBack_ = false;
    bool inUserChange_ = false;  // the Change of the user's edit is running
};

// A control that holds other controls (frame, 3-D panel, picture box).
class ContainerControl : public Control {
  public:
    bool isContainer() const override { return true; }

  protected:
    using Control::Control;
};

}  // namespace tavora::ui
