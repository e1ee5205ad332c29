#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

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

  protected:
    virtual QWidget* makeWidget(QWidget* parent) = 0;
    // Labels, images, frames and picture boxes report a click on release.
    virtual bool clicksOnRelease() const { return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool isRetired() const { return retired_; }
    // Runs user input through the model (the renderer tidies up afterwards).
    void fromUser(const std::function<void()>& input);
    // Mouse positions in the control's own units (twips but for picture boxes).
    virtual ui::MouseEventArgs mouseArgs(const QMouseEvent& event) const;

    Renderer& renderer_;

  private:
    void applyGeometry();
    void applyColors();

    ui::Control& control_;
    QPointer<QWidget> widget_;
    bool retired_ = false;
};

// Makes the view for a control of any kind.
std::unique_ptr<ControlView> makeControlView(ui::Control& control, Renderer& renderer);

}  // namespace tavora::qt
