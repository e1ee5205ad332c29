#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <filesystem>
#include <string>

namespace tavora::qt::testing {

// build/screenshots: pictures of what a person would see.
inline std::filesystem::path screenshotFolder() {
    auto folder = std::filesystem::path(TAVORA_BINARY_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    return folder;
}

// Clicks the button of a dialog whose text is `caption` (e.g. "&Yes", "OK").
inline bool clickButton(QDialog& dialog, const QString& caption) {
    for (auto* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->text().remove('&') == QString(caption).remove('&')) {
            button->click();
            return true;
        }
    }
    return false;
}

// Whether an image has anything on it darker than light grey.
inline bool hasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 160) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace tavora::qt::testing
