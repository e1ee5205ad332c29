#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>
#include <string>

#include "platform/draw/font.h"
#include "platform/ui/types.h"

namespace tavora::qt {

inline QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}
inline std::string fromQString(const QString& text) {
    return text.toStdString();
}

// Colours of the model and the canvas keep red in the low byte.
inline QColor toQColor(std::uint32_t color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// The font drawn from the very file the canvas measures with, unhinted as
// it measures; font files added for the run (the bar fonts) are registered
// with Qt on first use.
QFont toQFont(const draw::FontSpec& font);  // ui::Font is the same type

// Twips per screen pixel: 1440 over the screen's logical dots per inch, as a
// whole number (15 at 96 dpi).
int screenTwipsPerPixel();
int twipsToPixels(double twips);
double pixelsToTwips(int pixels);

}  // namespace tavora::qt
