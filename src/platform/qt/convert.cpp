#include "platform/qt/convert.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <map>

#include "platform/draw/fonts.h"

namespace tavora::qt {

namespace {

// The family Qt knows a font file by, registering the file once for the
// application object (its fonts go with it, so a later application object
// registers them again).
QString familyOfFile(const draw::ResolvedFont& resolved) {
    static std::map<std::filesystem::path, QString> registered;
    auto it = registered.find(resolved.file);
    if (it == registered.end()) {
        if (registered.empty() && QCoreApplication::instance() != nullptr) {
            QObject::connect(QCoreApplication::instance(), &QObject::destroyed,
                             [] { registered.clear(); });
        }
        QString family = toQString(resolved.family);
        const int id = QFontDatabase::addApplicationFont(toQString(resolved.file.string()));
        const auto families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) {
            family = families.front();
        }
        it = registered.emplace(resolved.file, family).first;
    }
    return it->second;
}

}  // namespace

QFont toQFont(const draw::FontSpec& font) {
    const auto resolved = draw::Fonts::shared().resolve(font);
    QFont result(familyOfFile(resolved));
    result.setPointSizeF(font.size > 0 ? font.size : 8.25);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikethrough);
    result.setKerning(false);
    // Unhinted, as the canvas measures: a text takes on the screen the width
    // the layout gave it, whatever hinting the desktop asks for.
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

int screenTwipsPerPixel() {
    const auto* screen = QGuiApplication::primaryScreen();
    const double dpi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
    return std::max(1, static_cast<int>(std::lround(1440.0 / (dpi > 0 ? dpi : 96.0))));
}

int twipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / screenTwipsPerPixel()));
}

double pixelsToTwips(int pixels) {
    return double(pixels) * screenTwipsPerPixel();
}

}  // namespace tavora::qt
