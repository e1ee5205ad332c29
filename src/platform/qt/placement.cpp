/*
 * Finds a window's top left corner by taking half its size from the middle of its owner's frame
 * or, for a maximised owner, of the available screen area.
 */
#include "platform/qt/placement.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

namespace tavora::qt {

QPoint centredOn(const QWidget& owner, QSize size) {
    const QRect area = owner.isMaximized() && owner.screen() != nullptr
                           ? owner.screen()->availableGeometry()
                           : owner.frameGeometry();
    return area.center() - QPoint(size.width() / 2, size.height() / 2);
}

}  // namespace tavora::qt
