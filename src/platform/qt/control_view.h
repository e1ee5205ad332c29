#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QMouseEvent;
#include <functional>
#include <memory>

#include "platform/ui/control.h"

namespace tavora::qt {

class Renderer;

// Marks the widget of a vertical scroll bar control: the wheel turned over
// its window scrolls it (FormView).
inline constexpr const char* kWindowScrollBar = "tavoraWindowScrollBar";

// The widget of one model control.  Model changes reach it through update();
// it hands the user's input back to the model.  Values are compared before
// they are applied and widget signals are blocked meanwhile, so nothing
// echoes back.
class ControlView : public QObject {
  public:
    ControlView(ui::Control& control, Renderer& renderer);
    ~ControlView() override;

    ui::Control& model() const { return control_; }
    QWidget* widget() const { return widget_; }
    // Where controls inside this one are placed (frames, panels, picture boxes).
    virtual QWidget* childArea() const { return widget_; }

    // Creates the widget inside `parent` and applies every property.
    void create(QWidget* parent);
    // Stops following the model, hides the widget and deletes itself later.
    void retire();
    // A property of the model changed.
    virtual void update(ui::Property property, ui::Origin origin);

    // Text typed into an editor of the control's own (a grid's cell) waits
    // to be handed to the model as the keys leave it.
    virtual bool typing() const { return false; }
    // Whether a press on `pressed`, a part of this control, takes the keys
    // from that editor (another cell).
    virtual bool pressEndsTyping(const QWidget& pressed) const {
        (void)pressed;
        return false;
    }
    // Whether a press on `pressed`, a part of this control, scrolls while
    // that editor keeps the keys and its text (a grid's own scroll bars).
    virtual bool pressKeepsTyping(const QWidget& pressed) const {
        (void)pressed;
        return false;
    }
    // Hands that text to the model and closes the editor; false when the
    // model refused it (its message said so).
    virtual bool endTyping() { return true; }

  protected:
    virtual QWidget* makeWidget(QWidget* parent) = 0;
    // Labels, images, frames, picture boxes and text boxes report a click on
    // release.
    virtual bool clicksOnRelease() const { return false; }
    // A key the control acts on through the model (typing, spinning, a
    // focused button's Return) after KeyDown; true when the model took it
    // and the widget must not see it.
    virtual bool takeKey(const QKeyEvent& key) {
        (void)key;
        return false;
    }
    // Tab (Shift+Tab: `backwards`) moves within the control (a grid's
    // cells); false passes the keys on to the window's next control.
    virtual bool tabKey(bool backwards) {
        (void)backwards;
        return false;
    }
    // Return is the control's own key (a line break, a focused button's
    // press), not the form's default button's.
    virtual bool takesReturn() const { return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool isRetired() const { return retired_; }
    // Runs user input through the model (the renderer tidies up afterwards).
    void fromUser(const std::function<void()>& input);
    // Runs user input through the model once the keys' arrival is over.
    void afterFocusIn(std::function<void()> input);
    // Runs user input that a widget reports by itself now, or, while Qt is
    // delivering a window or focus event (a box fixing up its text as the
    // keys leave it), once that delivery is over.  `input` keeps what it
    // needs by value.
    void fromUserAfterDelivery(std::function<void()> input);
    // Mouse positions in the control's own units (twips but for picture boxes).
    virtual ui::MouseEventArgs mouseArgs(const QMouseEvent& event) const;

    Renderer& renderer_;

  private:
    // The keyboard path of a key pressed in the control: KeyDown, then Tab
    // to the next control in the form's tab order, Return and Escape to the
    // form's default and cancel buttons, then the control's own keys.
    bool keyPressed(const QKeyEvent& key);
    void applyGeometry();
    void applyColors();

    ui::Control& control_;
    QPointer<QWidget> widget_;
    bool retired_ = false;
};

// Makes the view for a control of any kind.
std::unique_ptr<ControlView> makeControlView(ui::Control& control, Renderer& renderer);

}  // namespace tavora::qt
