#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class QTimer;

namespace tavora::qt {

class Renderer;

// A map of what the screen shows, for tests that drive the real program with
// X input events: when the environment variable TAVORA_GEOMETRY_MAP names a
// file, the program keeps that file up to date with every visible window
// (forms, message and input boxes, open menus and drop-down lists) and every
// control on it that a click can reach: its name, its rectangle in screen
// pixels, the text it shows (a password box: its marks), whether it is
// enabled, checked or has the focus, where the caret of a one-line box
// stands, and the rows of lists and grids with the rectangles of those
// scrolled into view (and the current row).  A window is "active" when it has
// the keyboard (a form: and it is the form being worked in).  Without the
// variable nothing is watched or written.
//
//   {"windows": [{"form": "frmNewProfile", "title": "Activity Level", "active": true,
//                 "rect": [x, y, width, height],
//                 "controls": [{"name": "cmdNext(1)", "rect": [...], "text": "Next >",
//                               "enabled": true, "focus": false}, ...]},
//                {"kind": "QMessageBox", "title": "Tavora", ...}]}
//
// Menu entries carry the model's item names ("mnuExit").  The file is
// replaced whole (never seen half written) shortly after anything on the
// screen was painted, moved, shown or hidden.
class GeometryMap : public QObject {
  public:
    // The map the environment asks for, or nullptr.
    static std::unique_ptr<GeometryMap> fromEnvironment(const Renderer& renderer);

    GeometryMap(const Renderer& renderer, QString path);
    ~GeometryMap() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void write();

    const Renderer& renderer_;
    QString path_;
    QTimer* pending_;
    QByteArray written_;
};

}  // namespace tavora::qt
