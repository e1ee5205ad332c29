#include "platform/qt/cursor_file.h"

#include <QFile>
#include <QPixmap>

#include <cstdint>
#include <map>

namespace tavora::qt {

namespace {

std::uint32_t littleEndian(const QByteArray& bytes, qsizetype at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

// The header (6 bytes: 0, type 2, count) and the first of the directory's
// 16-byte entries: hot spot at 4 and 6, image size at 8, its offset at 12.
QCursor readCursor(const QByteArray& bytes) {
    constexpr qsizetype kHeader = 6, kEntry = 16;
    if (bytes.size() < kHeader + kEntry || littleEndian(bytes, 0, 2) != 0 ||
        littleEndian(bytes, 2, 2) != 2 || littleEndian(bytes, 4, 2) == 0) {
        return {};
    }
    const auto hotX = static_cast<int>(littleEndian(bytes, kHeader + 4, 2));
    const auto hotY = static_cast<int>(littleEndian(bytes, kHeader + 6, 2));
    const auto size = littleEndian(bytes, kHeader + 8, 4);
    const auto offset = littleEndian(bytes, kHeader + 12, 4);
    if (offset > static_cast<std::uint64_t>(bytes.size()) ||
        size > static_cast<std::uint64_t>(bytes.size()) - offset) {
        return {};
    }
    QPixmap image;
    if (!image.loadFromData(bytes.mid(offset, size), "PNG")) {
        return {};
    }
    return QCursor(image, hotX, hotY);
}

}  // namespace

QCursor cursorFromFile(const std::filesystem::path& file) {
    // Kept to the end of the run: cursors must not outlive the application
    // object at exit.
    static auto* read = new std::map<std::filesystem::path, QCursor>;
    if (const auto found = read->find(file); found != read->end()) {
        return found->second;
    }
    QFile in(QString::fromStdString(file.string()));
    const QCursor cursor = in.open(QIODevice::ReadOnly) ? readCursor(in.readAll()) : QCursor();
    read->emplace(file, cursor);
    return cursor;
}

}  // namespace tavora::qt
