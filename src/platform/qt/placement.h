#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

namespace tavora::qt {

// Where a window of `size` stands centred on `owner`: on the window as it
// is, or, while it is maximised, on the screen area it fills (its own
// geometry may still be the one it had before the window manager maximised
// it).
QPoint centredOn(const QWidget& owner, QSize size);

}  // namespace tavora::qt
