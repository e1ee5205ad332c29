#pragma once

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/qt/front_end.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"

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

    // Saves a picture of the form's window in the screenshot folder; the
    // window must show something.
    void saveShot(ui::Form& form, const std::string& fileName) {
        QWidget* window = frontEnd.renderer().formWindow(form);
        ASSERT_NE(window, nullptr);
        QApplication::processEvents();
        const QImage shot = window->grab().toImage();
        EXPECT_TRUE(hasInk(shot));
        EXPECT_TRUE(shot.save(QString::fromStdString((screenshotFolder() / fileName).string())));
    }

    // The pages of the last PDF printed, turned into pictures in `work` and
    // copied to the screenshot folder as <name>-<page>.png.
    std::vector<QImage> pdfPages(const std::filesystem::path& work, const std::string& name) {
        std::vector<QImage> pages;
        const auto& pdf = frontEnd.printing().lastPdf();
        EXPECT_TRUE(pdf.has_value());
        if (!pdf) {
            return pages;
        }
        const auto prefix = (work / "page").string();
        QProcess pdftoppm;
        pdftoppm.start("pdftoppm", {"-png", "-r", "60", QString::fromStdString(pdf->string()),
                                    QString::fromStdString(prefix)});
        EXPECT_TRUE(pdftoppm.waitForFinished(-1));
        for (int page = 1;; ++page) {
            const auto png = work / ("page-" + std::to_string(page) + ".png");
            if (!std::filesystem::exists(png)) {
                break;
            }
            pages.emplace_back(QString::fromStdString(png.string()));
            std::filesystem::copy_file(
                png, screenshotFolder() / (name + "-" + std::to_string(page) + ".png"),
                std::filesystem::copy_options::overwrite_existing);
        }
        return pages;
    }

    int argc = 1;
    char arg0[8] = "tavora";
    char* argv[2] = {arg0, nullptr};
    FrontEnd frontEnd{argc, argv};
};

}  // namespace tavora::qt::testing
