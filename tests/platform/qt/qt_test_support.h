#pragma once

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QDialog>
#include <QImage>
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
