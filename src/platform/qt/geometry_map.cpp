/*
 * Watches the application's events and, shortly after a change, writes a JSON picture of the
 * visible windows to a file. The event filter does no more than start a single-shot timer; its
 * timeout walks the loaded forms through the renderer, then the other top-level widgets, and
 * describes what can be seen of each. A picture equal to the last one written is dropped. The map
 * keeps a reference to the renderer and a filter on qApp, so it must go before either of them.
 */
#include "platform/qt/geometry_map.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegion>
#include <QSaveFile>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolBox>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/qt/convert.h"
#include "platform/qt/renderer.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/forms.h"

namespace tavora::qt {

namespace {

constexpr int kSettleMilliseconds = 50;  // one write for a burst of repaints
// Longer lists are cut to their first 500 rows, so "current" can name a row that "rows" does not
// hold.
constexpr int kMostRows = 500;

QJsonArray toJson(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

QRect onScreen(const QWidget& widget, const QRect& local) {
    return {widget.mapToGlobal(local.topLeft()), local.size()};
}

// The text a widget shows, or a null string when it shows none; a password
// box shows its marks, never the password.
QString shownText(const QWidget& widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
        return edit->displayText();
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        return combo->currentText();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        return button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        return label->text();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget)) {
        return plain->toPlainText();
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(&widget)) {
        return rich->toPlainText();
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&widget)) {
        return spin->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        return group->title();
    }
    // Null rather than merely empty: describe() tests isNull() to decide whether the entry gets a
    // "text" at all.
    return {};
}

// The column a row's place on the screen is taken from: the one shown, or
// the first column a table does not hide.
int placeColumn(const QAbstractItemModel& model, int onlyColumn, const QAbstractItemView* view) {
    const auto* table = qobject_cast<const QTableView*>(view);
    int column = std::max(onlyColumn, 0);
    // With columns 0 and 1 of four hidden this stops at 2. With all four hidden it stops at 3,
    // since the bound keeps the column inside the model.
    while (table != nullptr && column + 1 < model.columnCount() && table->isColumnHidden(column)) {
        ++column;
    }
    return column;
}

// The rows of a list or grid (only the displayed column of a combo box's
// list), and where each row is on the screen while it is scrolled into view.
void addRows(QJsonObject& entry, const QAbstractItemModel& model, int onlyColumn,
             const QAbstractItemView* view) {
    QJsonArray rows;
    QJsonArray rects;
    const int placed = placeColumn(model, onlyColumn, view);
    for (int row = 0; row < std::min(model.rowCount(), kMostRows); ++row) {
        QJsonArray cells;
        for (int column = 0; column < model.columnCount(); ++column) {
            // A negative onlyColumn takes every column, those a table hides too, so a cell's place
            // in its row is its model column.
            if (onlyColumn < 0 || column == onlyColumn) {
                cells.append(model.index(row, column).data(Qt::DisplayRole).toString());
            }
        }
        rows.append(cells);
        if (view != nullptr) {
            // visualRect() answers in the viewport's coordinates, so the viewport, not the view
            // around it, must do the mapping to the screen.
            const QWidget& port = *view->viewport();
            const QRect shown = view->visualRect(model.index(row, placed)) & port.rect();
            // A row scrolled out of view still gets an element, a JSON null, so that rowRects[i]
            // belongs to rows[i].
            rects.append(shown.isEmpty() ? QJsonValue() : toJson(onScreen(port, shown)));
        }
    }
    entry["rows"] = rows;
    if (view != nullptr) {
        entry["rowRects"] = rects;
    }
}

// The list or grid a widget shows: itself, or the open page of a tool box.
const QAbstractItemView* itemViewOf(const QWidget& widget) {
    if (const auto* box = qobject_cast<const QToolBox*>(&widget)) {
        return box->currentWidget() != nullptr
                   ? qobject_cast<const QAbstractItemView*>(box->currentWidget())
                   : nullptr;
    }
    return qobject_cast<const QAbstractItemView*>(&widget);
}

// The part of a widget a click reaches, in its own coordinates: inside every
// parent, and not under a sibling stacked above it or above one of its
// parents (a page of a wizard covers the pages below it).
QRegion reachable(const QWidget& widget) {
    // Carries the region up one parent at a time, clipping at each, and moves it back at the end.
    // A 120x20 widget at (10, 5) in a 100x50 window becomes (10, 5, 120, 20), is clipped to (10,
    // 5, 90, 20) and returns as (0, 0, 90, 20).
    QRegion region(widget.rect());
    QPoint offset(0, 0);  // of `widget` in the coordinates of `level`'s parent
    for (const QWidget* level = &widget; !level->isWindow(); level = level->parentWidget()) {
        const QWidget* parent = level->parentWidget();
        offset += level->pos();
        region.translate(level->pos());
        region &= parent->rect();
        const auto& siblings = parent->children();
        // Qt keeps child widgets in stacking order with the topmost last, so just the siblings
        // after this one can cover it. The const_cast serves indexOf(), which wants a non-const
        // pointer; nothing is changed through it.
        for (auto i = siblings.indexOf(const_cast<QWidget*>(level)) + 1; i < siblings.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(siblings[i]);
            if (above != nullptr && above->isVisible() && !above->isWindow() &&
                !above->testAttribute(Qt::WA_TransparentForMouseEvents)) {
                // Hidden siblings, windows of their own and widgets that let the mouse through
                // cover nothing and were passed over above.
                region -= above->geometry();
            }
        }
    }
    return region.translated(-offset);
}

// A widget's entry, or an empty object when nothing of it can be seen.
QJsonObject describe(const QWidget& widget, bool focused) {
    if (!widget.isVisible()) {
        return {};
    }
    // The rectangle is what is left after clipping: a 100x20 widget whose right 40 pixels are
    // covered is reported as 60x20.
    const QRect seen = reachable(widget).boundingRect();
    if (seen.isEmpty()) {
        return {};
    }
    QJsonObject entry{{"rect", toJson(onScreen(widget, seen))},
                      {"enabled", widget.isEnabled()},
                      {"focus", focused}};
    if (const QString text = shownText(widget); !text.isNull()) {
        entry["text"] = text;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget);
        button != nullptr && button->isCheckable()) {
        entry["checked"] = button->isChecked();
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        // No view is passed, so a combo box gets rows without "rowRects". Its list, while open, is
        // a window of its own and is described through childEntries().
        addRows(entry, *combo->model(), combo->modelColumn(), nullptr);
        entry["current"] = combo->currentIndex();
        if (const QLineEdit* edit = combo->lineEdit()) {
            entry["caret"] = edit->cursorPosition();
        }
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
        entry["caret"] = edit->cursorPosition();
    } else if (const auto* view = itemViewOf(widget); view != nullptr && view->model() != nullptr) {
        addRows(entry, *view->model(), -1, view);
        // Row and column are -1 while the view has no current cell, as a combo box's index is
        // while nothing is chosen.
        entry["current"] = view->currentIndex().row();
        entry["currentColumn"] = view->currentIndex().column();
    }
    return entry;
}

QString controlName(const ui::Control& control) {
    QString name = toQString(control.name());
    if (control.inArray()) {
        name += QString("(%1)").arg(control.index());
    }
    return name;
}

QJsonObject describeWindow(const QWidget& window) {
    return {{"title", window.windowTitle()},
            {"rect", toJson(onScreen(window, window.rect()))},
            {"active", window.isActiveWindow()}};
}

// A menu paints its items itself and they are actions, not widgets, so describe() cannot serve
// here. The rectangles come from the menu's own layout, and "focus" marks the highlighted item.
QJsonArray menuEntries(const QMenu& menu) {
    QJsonArray entries;
    for (auto* action : menu.actions()) {
        if (action->isVisible() && !action->isSeparator()) {
            entries.append(
                QJsonObject{{"name", action->objectName()},
                            {"text", action->text()},
                            {"rect", toJson(onScreen(menu, menu.actionGeometry(action)))},
                            {"enabled", action->isEnabled()},
                            {"focus", action == menu.activeAction()}});
        }
    }
    return entries;
}

// Windows that are not forms (boxes, menus, open lists): their widgets that
// show text or rows, named by their Qt class.
QJsonArray childEntries(const QWidget& window) {
    QJsonArray entries;
    for (const auto* child : window.findChildren<QWidget*>()) {
        auto entry = describe(*child, child == QApplication::focusWidget());
        // Plain containers are dropped here without losing what they hold, since findChildren()
        // searches all levels below the window.
        if (!entry.isEmpty() && (entry.contains("text") || entry.contains("rows"))) {
            entry["name"] = child->metaObject()->className();
            entries.append(entry);
        }
    }
    return entries;
}

}  // namespace

std::unique_ptr<GeometryMap> GeometryMap::fromEnvironment(const Renderer& renderer) {
    const char* path = std::getenv("TAVORA_GEOMETRY_MAP");
    if (path == nullptr || *path == '\0') {
        return nullptr;
    }
    return std::make_unique<GeometryMap>(renderer, QString::fromLocal8Bit(path));
}

GeometryMap::GeometryMap(const Renderer& renderer, QString path)
    : renderer_(renderer), path_(std::move(path)), pending_(new QTimer(this)) {
    pending_->setSingleShot(true);
    pending_->setInterval(kSettleMilliseconds);
    QObject::connect(pending_, &QTimer::timeout, this, [this] { write(); });
    qApp->installEventFilter(this);
    // The first picture is asked for at once and needs no event; it is written when the event loop
    // runs.
    pending_->start();
}

GeometryMap::~GeometryMap() {
    qApp->removeEventFilter(this);
}

bool GeometryMap::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Paint:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            // A running timer is not restarted, or steady repainting could put the write off for
            // ever. Events at 0, 10 and 40 ms share the write at about 50 ms; one at 60 ms starts
            // the next wait.
            if (!pending_->isActive()) {
                pending_->start();
            }
            break;
        default:
            break;
    }
    // The base class returns false, so the event still reaches its receiver.
    return QObject::eventFilter(watched, event);
}

void GeometryMap::write() {
    QJsonArray windows;
    const ui::Control* focused = renderer_.controlAt(QApplication::focusWidget());
    std::set<const QWidget*> formWindows;
    for (const auto* form : ui::forms().loaded()) {
        const QWidget* window = renderer_.formWindow(*form);
        if (window == nullptr) {
            continue;
        }
        // The loop over top-level widgets below skips what is kept here, so it must be the
        // top-level window: for an MDI child that is the window around the MDI area, not the
        // sub-window.
        formWindows.insert(window->window());
        if (!window->isVisible()) {
            continue;
        }
        QJsonArray controls;
        for (const auto* control : form->controls()) {
            const QWidget* widget = renderer_.controlWidget(*control);
            // A control without a widget, or with nothing of it in sight, yields an empty object
            // and is left out.
            auto entry = widget != nullptr ? describe(*widget, control == focused) : QJsonObject{};
            if (!entry.isEmpty()) {
                entry["name"] = controlName(*control);
                controls.append(entry);
            }
        }
        auto entry = describeWindow(*window);
        entry["form"] = toQString(form->name());
        // The form being worked in, and its window has the keyboard.
        entry["active"] = window->isActiveWindow() && ui::forms().active() == form;
        entry["controls"] = controls;
        windows.append(entry);
    }
    for (const auto* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || formWindows.count(window) != 0) {
            continue;
        }
        auto entry = describeWindow(*window);
        // Windows that belong to no form carry "kind" where a form's window carries "form".
        entry["kind"] = window->metaObject()->className();
        const auto* menu = qobject_cast<const QMenu*>(window);
        entry["controls"] = menu != nullptr ? menuEntries(*menu) : childEntries(*window);
        windows.append(entry);
    }
    const QByteArray text = QJsonDocument(QJsonObject{{"windows", windows}}).toJson();
    // QJsonObject keeps its keys sorted, so an unchanged screen gives the same bytes and can be
    // compared as text.
    if (text == written_) {
        return;
    }
    QSaveFile file(path_);
    // QSaveFile writes to a temporary file and commit() puts it in place, so a failed step leaves
    // the former file as it was. written_ changes only on success; after a failure the next
    // timeout tries again even if the screen is the same.
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit()) {
        written_ = text;
    }
}

}  // namespace tavora::qt
