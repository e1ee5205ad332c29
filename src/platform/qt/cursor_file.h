#pragma once

#include <QCursor>

#include <filesystem>

namespace tavora::qt {

// The pointer a Windows cursor file (.cur) holds: its first image, which must
// be stored as PNG, with the file's hot spot.  A file that cannot be read
// gives the ordinary arrow.  Files are read once.
QCursor cursorFromFile(const std::filesystem::path& file);

}  // namespace tavora::qt
