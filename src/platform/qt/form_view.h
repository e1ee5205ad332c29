#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>

#include "platform/ui/form.h"

class QAction;
class QMdiArea;
class QMenu;
class QMenuBar;
class QMdiSubWindow;
class QWidget;

namespace tavora::qt {

class Renderer;

// The window of one form.  The main window is a QMainWindow whose central
// area holds the controls aligned to its edge and the MDI area; an MDI child
// is a sub-window of that area; other forms are top-level windows (dialogs
// for FormKind::Dialog).  Controls sit at their twips positions in
// clientArea().
class FormView : public QObject {
  public:
    FormView(ui::Form& form, Renderer& renderer, QMdiArea* mdiParent);
    ~FormView() override;

    ui::Form& model() const { return form_; }
    QWidget* window() const { return window_; }
    QWidget* clientArea() const { return client_; }
    QMdiArea* mdiArea() const { return mdiArea_; }

    // The window system brought the window to the front: the form comes to
    // the front once Qt's delivery of that is over.
    void activateLater();
    // Stops following the model, hides the window and deletes itself later.
    void retire();
    // True while the view itself moves its window (its own events are no input).
    bool isApplying() const { return applying_; }
    void show(bool modal);
    void hide();
    void activate();
    // A window in front takes the keys when they are elsewhere (the main
    // window, the menu that opened it): the control its form gave the focus
    // to or that had it last, else the first of its tab order, else the
    // window itself.
    void takeKeys();
    void update(ui::Property property, ui::Origin origin);
    // The main window's edge area follows the controls placed on it.
    void controlsMoved();
    void rebuildMenus();
    void updateMenu(ui::MenuItem& item);

    // Builds a pop-up of `menu`'s items; `chosen` tells which was picked.
    static QMenu* popupFor(ui::MenuItem& menu, QWidget* parent,
                           std::map<QAction*, ui::MenuItem*>& actions);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A wheel turned where no control takes it scrolls the window's only
    // vertical scroll bar; false when the window has none or several.
    void keepCaptionInTitle();
    bool scrollWithWheel(QEvent* event);
    void applyGeometry();
    void applyFlags();
    void applyWindowState();
    void applyBackColor();
    void applyPointer();
    // A window of its own that the program gave no place comes up centred on
    // the main window (on the screen while there is none).
    void placeUnplacedWindow();
    // Tells the form the state and size its window really has, when they
    // differ from what the form holds: the window system or the MDI area may
    // have put the window otherwise than asked (a child shown while a
    // maximised one is active comes up maximised too).
    void followWindow();
    // The window system changed the window: the form hears of it once Qt's
    // delivery of the change is over, once for all the changes meanwhile.
    void followWindowLater();
    // Whether the window is the one in front: the active window, or its
    // MDI area's active child.
    bool inFront() const;
    // Qt hides a child window and shows it again as the user restores it,
    // and the keys then go to its first control: the control that had them
    // as the state changed takes them back once it is shown.
    void keepKeysThroughStateChange(QEvent::Type type);
    // The area that is the form's client area: the main window's MDI area.
    QWidget* clientWidget() const;
    // As in the MDI the screens were made for: when the maximised child in
    // front goes, the child that comes to the front is maximised.
    static void maximiseNextChild(QMdiSubWindow* leaving);
    void addMenuItems(QMenu* menu, ui::MenuItem& item);
    QAction* actionFor(ui::MenuItem& item, QMenu* into);

    ui::Form& form_;
    Renderer& renderer_;
    QPointer<QWidget> window_;     // what the desktop shows
    QWidget* client_ = nullptr;    // the form's client area
    QMdiArea* mdiArea_ = nullptr;  // only the main window has one
    QWidget* edgeArea_ = nullptr;  // the main window's aligned controls
    QMenuBar* menuBar_ = nullptr;
    std::map<ui::MenuItem*, QAction*> menuActions_;
    bool applying_ = false;
    bool following_ = false;
    bool followWaiting_ = false;
    bool shownBefore_ = false;
    bool retired_ = false;
    // See keepKeysThroughStateChange.
    ui::Control* keysBeforeStateChange_ = nullptr;
    bool keysHidden_ = false;
};

}  // namespace tavora::qt
