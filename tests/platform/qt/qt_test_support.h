#pragma once

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <QRect>
#include <filesystem>
#include <string>

#include "platform/qt/front_end.h"
#include "platform/ui/control.h"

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

// Whether any pixel of the area is darker than light grey.
inline bool inked(const QImage& image, const QRect& wanted) {
    const QRect area = wanted.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 160) {
                return true;
            }
        }
    }
    return false;
}

// Printed page units (8500 by 11000 on letter paper) in pixels of a page
// rendered at 100 dots per inch.
inline QRect pagePixels(int x1, int y1, int x2, int y2) {
    return QRect(QPoint(x1 / 10, y1 / 10), QPoint(x2 / 10, y2 / 10));
}

// A test with the Qt front end running (offscreen) and the widget of any
// control at hand.
class FrontEndTest : public ::testing::Test {
  protected:
    template <class W>
    W* widgetOf(const ui::Control& control) {
        auto* widget = qobject_cast<W*>(frontEnd.renderer().controlWidget(control));
        EXPECT_NE(widget, nullptr) << control.name();
        return widget;
    }

    int argc = 1;
    char arg0[8] = "tavora";
    char* argv[2] = {arg0, nullptr};
    FrontEnd frontEnd{argc, argv};
};

}  // namespace tavora::qt::testing
