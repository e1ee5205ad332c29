#pragma once

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QRect>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/qt/front_end.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"

namespace tavora::qt::testing {

// Where the style draws a part of a scroll bar (an arrow, the handle, the
// track either side of it).
inline QRect scrollBarPart(QScrollBar& bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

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

// Every control of a form shown on the screen lies inside the form's client
// area, and every label's text has the room it needs on one line.
inline void expectLaidOutInside(Renderer& renderer, const ui::Form& form) {
    QWidget* client = nullptr;
    for (const ui::Control* control : form.controlsIn(nullptr)) {
        if (QWidget* widget = renderer.controlWidget(*control)) {
            client = widget->parentWidget();
            break;
        }
    }
    ASSERT_NE(client, nullptr) << form.name();
    for (const ui::Control* control : form.controls()) {
        QWidget* widget = renderer.controlWidget(*control);
        if (widget == nullptr || !widget->isVisibleTo(client)) {
            continue;
        }
        const QRect area(widget->mapTo(client, QPoint(0, 0)), widget->size());
        EXPECT_TRUE(client->rect().contains(area))
            << control->name() << " (" << area.x() << "," << area.y() << " " << area.width() << "x"
            << area.height() << ") outside " << client->width() << "x" << client->height();
        if (const auto* label = qobject_cast<QLabel*>(widget);
            label != nullptr && !label->wordWrap() && !label->text().isEmpty()) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << control->name() << " \"" << label->text().toStdString() << "\"";
        }
    }
}

// While it lives, the front ends made start on an offscreen screen of
// `size` pixels at 96 dots per inch.
class OffscreenScreenOfSize {
  public:
    explicit OffscreenScreenOfSize(QSize size) : previous_(qgetenv("QT_QPA_PLATFORM")) {
        const auto file = std::filesystem::temp_directory_path() /
                          ("screen-" + std::to_string(size.width()) + "x" +
                           std::to_string(size.height()) + ".json");
        std::ofstream(file) << R"({"windowFrameMargins": false, "screens": [{"name": "Screen", )"
                            << R"("x": 0, "y": 0, "width": )" << size.width() << R"(, "height": )"
                            << size.height()
                            << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + file.string().c_str());
    }
    ~OffscreenScreenOfSize() { qputenv("QT_QPA_PLATFORM", previous_); }
    OffscreenScreenOfSize(const OffscreenScreenOfSize&) = delete;
    OffscreenScreenOfSize& operator=(const OffscreenScreenOfSize&) = delete;

  private:
    QByteArray previous_;
};

// The screen sizes people use, for tests that lay screens out on each.
inline const QSize kDesktopSizes[] = {QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)};

// A test fixture whose front end starts on a screen of the test's parameter
// size:
//   class RecorderOnScreen : public qt::testing::OnScreen<RecorderTest> {};
//   INSTANTIATE_TEST_SUITE_P(Desktops, RecorderOnScreen,
//                            ::testing::ValuesIn(kDesktopSizes), sizeName);
template <class Fixture>
class OnScreen : private OffscreenScreenOfSize,
                 public Fixture,
                 public ::testing::WithParamInterface<QSize> {
  protected:
    OnScreen() : OffscreenScreenOfSize(::testing::WithParamInterface<QSize>::GetParam()) {}
};

inline std::string sizeName(const ::testing::TestParamInfo<QSize>& info) {
    return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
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

    // Every box from now on answered by OK, the texts of the message boxes
    // noted in `texts` in the order they showed.
    void answerBoxesWithOk(std::vector<std::string>& texts) {
        frontEnd.host().setDialogObserver([&texts](QDialog& dialog) {
            if (const auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                texts.push_back(box->text().toStdString());
            }
            clickButton(dialog, "OK");
        });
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
