#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/error.h"
#include "platform/ui/control.h"
#include "platform/ui/control_array.h"
#include "platform/ui/menu.h"
#include "platform/ui/types.h"

namespace tavora::ui {

enum class FormKind { MdiMain, MdiChild, TopLevel, Dialog };
enum class FormBorder {
    None,
    FixedSingle,
    Sizable,
    FixedDialog,
    FixedToolWindow,
    SizableToolWindow
};
enum class WindowState { Normal, Minimized, Maximized };
enum class ShowMode { Modeless, Modal };

// Why a form is asked to unload (the QueryUnload argument).
enum class UnloadMode {
    ControlMenu = 0,  // the user closed the window
    Code = 1,
    AppWindows = 2,  // the session ends
    TaskManager = 3,
    MdiForm = 4,  // its main window is closing
    FormOwner = 5,
};

// A window of the program.  Screens derive from it, create their controls in
// the constructor and connect their handlers there:
//
//   class frmSample : public ui::Form {
//   public:
//       frmSample() : Form("frmSample", FormKind::Dialog) {
//           setCaption("Sample");
//           cmdOK.onClick = [this] { cmdOK_Click(); };
//           onLoad = [this] { Form_Load(); };
//       }
//       ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
//       ...
//   };
//
// Positions are in twips.  Load runs once, on first use (load(), show() or
// the forms registry); unload() ends it.
class Form {
  public:
    explicit Form(std::string name, FormKind kind = FormKind::TopLevel);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form();

    const std::string& name() const { return name_; }
    FormKind kind() const { return kind_; }

    // --- controls -------------------------------------------------------
    template <class T>
    T& add(std::string name, Control* container = nullptr) {
        return adopt<T>(ControlInit{this, std::move(name), -1, container});
    }
    template <class T>
    ControlArray<T>& addArray(std::string name, Control* container = nullptr) {
        auto array = std::make_unique<ControlArray<T>>(*this, std::move(name), container);
        auto& result = *array;
        arrays_.push_back(std::move(array));
        return result;
    }
    // Removes a control added at run time; it stays valid until the form is
    // destroyed, but observers forget it.
    void remove(Control& control);

    // Lookup by name (and Index for array elements); nullptr when missing.
    Control* control(std::string_view name, int index = -1) const;
    // Controls in order of creation.
    std::vector<Control*> controls() const;
    // Controls directly inside `container` (nullptr: on the form itself).
    std::vector<Control*> controlsIn(const Control* container) const;

    // --- menus ----------------------------------------------------------
    MenuItem& addMenu(std::string name, std::string caption, int index = -1);
    MenuItem* menu(std::string_view name, int index = -1) const;  // anywhere in the tree
    std::vector<MenuItem*> menus() const;                         // the menu bar
    // Pops `menu` up at `at` (the pointer when empty) and runs the Click of
    // the item chosen, before returning.  Hidden menus may be popped up.
    void popupMenu(MenuItem& menu, std::optional<Point> at = std::nullopt);

    // --- properties -----------------------------------------------------
    const std::string& caption() const { return caption_; }
    void setCaption(std::string value);
    FormBorder borderStyle() const { return borderStyle_; }
    void setBorderStyle(FormBorder value);
    bool controlBox() const { return controlBox_; }
    void setControlBox(bool value);
    bool minButton() const { return minButton_; }
    void setMinButton(bool value);
    bool maxButton() const { return maxButton_; }
    void setMaxButton(bool value);
    bool showInTaskbar() const { return showInTaskbar_; }
    void setShowInTaskbar(bool value);
    // Kept above every other window, without taking the focus (a splash).
    bool topMost() const { return topMost_; }
    void setTopMost(bool value);
    WindowState windowState() const { return windowState_; }
    void setWindowState(WindowState value);
    // A minimised window takes the state it had before (normal or
    // maximised); any other stays as it is.
    void restore();
    // Shown where the window system puts a new window, not at left and top;
    // once shown it stays where it is put or moved to.
    bool placedBySystem() const { return placedBySystem_; }
    void setPlacedBySystem(bool value) { placedBySystem_ = value; }

    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void setLeft(double value);
    void setTop(double value);
    void setWidth(double value);  // Resize fires when the size changes
    void setHeight(double value);
    void move(double left, double top, double width, double height);
    void move(double left, double top) { move(left, top, width_, height_); }
    // The client area.  A renderer reports the real one (userClientSize);
    // until then it is the outer size less a standard frame and title bar.
    double scaleWidth() const;
    double scaleHeight() const;
    // Sizes the window for a client area of width by height: the outer size
    // is that and the standard frame and title bar.
    void setClientSize(double width, double height);

    Color backColor() const { return backColor_; }
    void setBackColor(Color value);
    MousePointer mousePointer() const { return mousePointer_; }
    void setMousePointer(MousePointer value);
    bool enabled() const { return enabled_; }
    void setEnabled(bool value);

    // --- life -----------------------------------------------------------
    bool isLoaded() const { return loaded_; }
    bool visible() const { return visible_; }
    bool isModal() const { return modal_; }
    // A modal show of this form has not returned yet.
    bool inModalShow() const { return modalDepth_ > 0; }
    // Loads the form when it is not loaded: Load fires once.
    void load();
    // Loads and shows; Modal returns once the form is hidden or unloaded.
    void show(ShowMode mode = ShowMode::Modeless);
    void hide();
    // QueryUnload, then Unload; either may cancel (result false).  A main
    // window unloads its child windows first.
    bool unload(UnloadMode mode = UnloadMode::Code);
    void zOrder(bool toBack = false);
    bool sentToBack() const { return sentToBack_; }  // the last zOrder() call's direction
    // Activates the form (Deactivate on the one active before, Activate here).
    void setFocus();
    Control* activeControl() const { return activeControl_; }
    // Asks for a repaint: Paint fires (picture boxes with AutoRedraw keep
    // their drawing and need none).
    void refresh();

    // --- events ---------------------------------------------------------
    std::function<void()> onLoad;
    std::function<void()> onActivate;
    std::function<void()> onDeactivate;
    std::function<void()> onResize;
    std::function<void()> onPaint;
    std::function<void(bool& cancel, UnloadMode mode)> onQueryUnload;
    std::function<void(bool& cancel)> onUnload;
    std::function<void()> onClick;
    std::function<void(const MouseEventArgs&)> onMouseDown;
    std::function<void(const MouseEventArgs&)> onMouseMove;
    std::function<void(const MouseEventArgs&)> onMouseUp;

    // --- user input -----------------------------------------------------
    bool userClose();     // the close box: unload by ControlMenu
    void userActivate();  // the user brought it to the front
    // The window was moved or resized; scale sizes are the client area.
    void userGeometry(double left, double top, double width, double height, double scaleWidth,
                      double scaleHeight);
    void userWindowState(WindowState value);
    void userPaint();
    bool userClick();
    bool userMouseDown(const MouseEventArgs& args);
    bool userMouseMove(const MouseEventArgs& args);
    bool userMouseUp(const MouseEventArgs& args);
    bool userEnter();   // presses the Default button; false without one
    bool userEscape();  // presses the Cancel button; false without one

    // Used by controls: moves the focus (with LostFocus/GotFocus).
    void moveFocusTo(Control* control, Origin origin);

    // --- tab order ------------------------------------------------------
    // Every control has a place in the form's tab order (its TabIndex): a new
    // control goes last, and giving one a TabIndex moves it there, the others
    // closing up behind it.
    const std::vector<Control*>& tabOrder() const { return tabOrder_; }
    void moveInTabOrder(Control& control, int index);
    // Puts the controls one right after the other, from where the first
    // stands.
    void setTabOrder(std::initializer_list<Control*> controls);
    // The control Tab (or Shift+Tab, `backwards`) moves the focus to from
    // `from` (nullptr: from the start): the next usable one that can take
    // the focus and that `takesFocus` accepts, round the end of the order.
    // A group of option buttons is one stop, its option that is on, or its
    // first without one; Tab leaves the group from any of its options.
    // nullptr when there is none but `from`.
    Control* nextTabStop(const Control* from, bool backwards,
                         const std::function<bool(const Control&)>& takesFocus) const;
    // The usable option of `from`'s group that the arrow keys move to, next
    // in the tab order (`backwards`: before), round the end; `from` when it
    // is alone.
    Control& nextInGroup(const Control& from, bool backwards) const;

  private:
    template <class T>
    T& adopt(const ControlInit& init) {
        auto control = std::make_unique<T>(init);
        T& result = *control;
        controls_.push_back(std::move(control));
        tabOrder_.push_back(&result);
        if (loaded_) {
            notify::controlAdded(result);
        }
        return result;
    }
    template <class T>
    friend class ControlArray;
    friend class Forms;

    bool unloadWith(UnloadMode mode, bool cancelable);
    void changeWindowState(WindowState value, Origin origin);

    void changed(Property property, Origin origin = Origin::Code);
    template <class V>
    bool assign(V& field, V value, Property property, Origin origin = Origin::Code) {
        return assignChanged(field, std::move(value), [&] { changed(property, origin); });
    }
    void resized(bool sizeChanged);
    // The standard frame's share of the outer size (borders, title bar).
    double frameWidth() const;
    double frameHeight() const;
    void becomeHidden();

    std::string name_;
    FormKind kind_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<std::unique_ptr<Control>> removed_;
    std::vector<Control*> tabOrder_;
    std::vector<std::unique_ptr<ControlArrayBase>> arrays_;
    std::vector<std::unique_ptr<MenuItem>> menus_;

    std::string caption_;
    FormBorder borderStyle_;
    bool controlBox_ = true;
    bool minButton_ = true;
    bool maxButton_ = true;
    bool showInTaskbar_ = true;
    bool topMost_ = false;
    bool placedBySystem_ = false;
    WindowState windowState_ = WindowState::Normal;
    WindowState stateBeforeMinimised_ = WindowState::Normal;
    double left_ = 0;
    double top_ = 0;
    double width_ = 4800;
    double height_ = 3600;
    std::optional<double> clientWidth_;
    std::optional<double> clientHeight_;
    Color backColor_ = colors::ButtonFace;
    MousePointer mousePointer_ = MousePointer::Default;
    bool enabled_ = true;

    bool loaded_ = false;
    bool visible_ = false;
    bool modal_ = false;
    // The form that was active when this one was shown modally; it is the
    // active form again as soon as this one is hidden or unloaded.
    Form* modalOwner_ = nullptr;
    bool unloading_ = false;
    bool shownOnce_ = false;
    int modalDepth_ = 0;
    bool sentToBack_ = false;
    Control* activeControl_ = nullptr;
};

// --- ControlArray members that need Form ---------------------------------

template <class T>
T& ControlArray<T>::add(int index) {
    if (exists(index)) {
        throw basic::Error(360, "Object already loaded");
    }
    T& element = form_->template adopt<T>(ControlInit{form_, name_, index, container_});
    elements_[index] = &element;
    for (const auto& wire : wirings_) {
        wire(element);
    }
    return element;
}

template <class T>
void ControlArray<T>::remove(int index) {
    T& element = (*this)[index];
    elements_.erase(index);
    form_->remove(element);
}

template <class T>
T& ControlArray<T>::operator[](int index) const {
    const auto found = elements_.find(index);
    if (found == elements_.end()) {
        throw basic::Error(340,
                           "Control array element '" + std::to_string(index) + "' doesn't exist");
    }
    return *found->second;
}

template <class T>
int ControlArray<T>::lbound() const {
    return elements_.empty() ? 0 : elements_.begin()->first;
}

template <class T>
int ControlArray<T>::ubound() const {
    return elements_.empty() ? -1 : elements_.rbegin()->first;
}

}  // namespace tavora::ui
