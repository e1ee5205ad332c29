/*
 * Checks how windows behave in a running front end: how they are drawn and placed, which one takes
 * the keys, where documents open, what a modal window blocks and how the program ends. Small forms
 * defined here supply controls whose handlers the tests watch or replace. A modal show does not
 * return until its window closes, so whatever must happen meanwhile is queued with a zero timer
 * first and runs from the modal window's own loop. ProgramEndTest builds on the same fixture, but
 * runs the front end's whole event loop and reads its exit status.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <fstream>

#include "platform/basic/error.h"
#include "platform/qt/convert.h"
#include "platform/qt/front_end.h"
#include "platform/qt/message_banner.h"
#include "platform/ui/ui.h"
#include "ok_dialog_form.h"
#include "qt_test_support.h"

namespace tavora::qt {
namespace {

// cmdOn and cmdOff share caption and size and differ only in being enabled, so a difference
// between their pictures comes from that state. cmdGo has no handler until ProgramEndTest gives it
// one.
class frmButtons : public ui::Form {
  public:
    frmButtons() : Form("frmButtons", ui::FormKind::Dialog) {
        setCaption("Buttons");
        move(0, 0, 4000, 1800);
        cmdOn.setCaption("Save");
        cmdOn.move(120, 120, 1500, 495);
        cmdOff.setCaption("Save");
        cmdOff.move(1800, 120, 1500, 495);
        cmdOff.setEnabled(false);
        cmdGo.setCaption("Go");
        cmdGo.move(120, 840, 1500, 495);
    }
    // These references are bound before the constructor's body runs, so the body can already use
    // them.
    ui::CommandButton& cmdOn = add<ui::CommandButton>("cmdOn");
    ui::CommandButton& cmdOff = add<ui::CommandButton>("cmdOff");
    ui::CommandButton& cmdGo = add<ui::CommandButton>("cmdGo");
};

using frmAskAgain = testing::frmOkDialog;

// The program's main window.
class frmMainWindow : public ui::Form {
  public:
    frmMainWindow() : Form("frmMainWindow", ui::FormKind::MdiMain) {
        setCaption("Main");
        move(0, 0, 9000, 6000);
    }
};

// Shown where the window system puts a new window.
class frmNotice : public ui::Form {
  public:
    frmNotice() : Form("frmNotice", ui::FormKind::TopLevel) {
        setCaption("Notice");
        move(0, 0, 3000, 1500);
        setPlacedBySystem(true);
    }
};

// A tile: a caption and an icon on a picture box, all three clickable.
class frmTiles : public ui::Form {
  public:
    frmTiles() : Form("frmTiles", ui::FormKind::TopLevel) {
        setCaption("Tiles");
        move(0, 0, 4000, 3000);
        pctTile.move(120, 120, 2400, 1500);
        lblCaption.setCaption("Summary Reports");
        lblCaption.move(120, 900, 2000, 255);
        imgIcon.move(600, 120, 480, 480);
        for (ui::Control* part :
             std::initializer_list<ui::Control*>{&pctTile, &lblCaption, &imgIcon}) {
            // Each handler keeps its own copy of part, as the loop variable has moved on and gone
            // by the time of a click.
            part->onClick = [this, part] {
                clicked.push_back(part->name());
                // onTile is empty until a test sets it, and calling an empty std::function throws.
                if (onTile)
                    onTile();
            };
        }
    }
    ui::PictureBox& pctTile = add<ui::PictureBox>("pctTile");
    ui::Label& lblCaption = add<ui::Label>("lblCaption", &pctTile);
    ui::Image& imgIcon = add<ui::Image>("imgIcon", &pctTile);
    // Names in the order the handlers ran; a click that acts twice leaves two entries.
    std::vector<std::string> clicked;
    std::function<void()> onTile;
};

class frmDocument : public ui::Form {
  public:
    frmDocument() : Form("frmDocument", ui::FormKind::TopLevel) {
        move(0, 0, 6000, 3000);
        rtbText.move(0, 0, 5800, 2500);
    }
    ui::RichTextBox& rtbText = add<ui::RichTextBox>("rtbText");
};

class WindowBehaviourTest : public testing::FrontEndTest {
  protected:
    // Removing a folder that does not exist is no error, so tests that never create it can share
    // this.
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The darkest grey level of a widget's picture (0 is black).
    static int darkest(QWidget& widget) {
        const QImage image = widget.grab().toImage();
        // Starts at white, the lightest level, so the first darker pixel replaces it.
        int least = 255;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                least = std::min(least, qGray(image.pixel(x, y)));
            }
        }
        return least;
    }

    // A rich-text document far longer than any window.
    std::string longDocument() {
        // An ofstream does not create missing folders, so the folder has to come first.
        std::filesystem::create_directories(folder);
        const auto path = folder / "Long.rtf";
        std::ofstream out(path);
        // The tests look for this opening text to see that the document was loaded.
        out << "{\\rtf1\\ansi {\\b First line}\\par\n";
        for (int i = 1; i <= 200; ++i) {
            out << "Line " << i << " of a long document.\\par\n";
        }
        out << "Last line\\par}";
        // The stream is flushed and closed as the function returns, so the file is complete before
        // a caller opens it.
        return path.string();
    }

    // The process id keeps test programs running at the same time out of each other's folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavora-window-" + std::to_string(::getpid()));
};

TEST_F(WindowBehaviourTest, DisabledButtonIsDrawnGreyed) {
    auto& form = ui::forms().get<frmButtons>();
    form.show();
    auto* on = widgetOf<QPushButton>(form.cmdOn);
    auto* off = widgetOf<QPushButton>(form.cmdOff);
    ASSERT_TRUE(on && off);
    EXPECT_FALSE(off->isEnabled());
    const int enabledInk = darkest(*on);
    const int disabledInk = darkest(*off);
    EXPECT_LT(enabledInk, 60) << "enabled text is dark";
    // The limit is relative to the enabled button: if its darkest level is 30, the disabled one's
    // must be above 70.
    EXPECT_GT(disabledInk, enabledInk + 40) << "disabled text is lighter";
    form.cmdOff.setEnabled(true);
    // The picture is taken anew, so the change made on the model must have reached the widget.
    EXPECT_LT(darkest(*off), 60) << "enabled again, it is drawn like the other";
    frontEnd.renderer().formWindow(form)->grab().save(
        QString::fromStdString((testing::screenshotFolder() / "buttons_enabled.png").string()));
}

TEST_F(WindowBehaviourTest, WindowPlacedBySystemIsLeftWhereTheSystemPutsIt) {
    auto& placed = ui::forms().get<frmButtons>();
    placed.show();
    auto& notice = ui::forms().get<frmNotice>();
    notice.show();
    QCoreApplication::processEvents();
    QWidget* placedWindow = frontEnd.renderer().formWindow(placed);
    QWidget* noticeWindow = frontEnd.renderer().formWindow(notice);
    ASSERT_TRUE(placedWindow && noticeWindow);
    // Qt sets this attribute when a window is moved explicitly, which tells a place the program
    // chose from one left to the window system.
    EXPECT_TRUE(placedWindow->testAttribute(Qt::WA_Moved)) << "the program placed it";
    EXPECT_FALSE(noticeWindow->testAttribute(Qt::WA_Moved)) << "the window system places it";

    // Once shown, it goes where the program moves it.
    notice.move(600, 450);
    QCoreApplication::processEvents();
    EXPECT_EQ(noticeWindow->pos(), QPoint(twipsToPixels(600), twipsToPixels(450)));
}

TEST_F(WindowBehaviourTest, TheMainWindowTakesTheKeysWhenAWindowOverItCloses) {
    auto& under = ui::forms().get<frmMainWindow>();
    under.show();
    QWidget* underWindow = frontEnd.renderer().formWindow(under);
    // Activation comes from the window system and takes time. The main window must have the keys
    // once before the test can tell that it gets them back.
    ASSERT_TRUE(QTest::qWaitForWindowActive(underWindow, 60000));
    for (const bool unload : {false, true}) {
        SCOPED_TRACE(unload ? "unloaded" : "hidden");
        auto& closing = ui::forms().get<frmNotice>();
        closing.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frontEnd.renderer().formWindow(closing), 60000));
        if (unload) {
            closing.unload();
        } else {
            closing.hide();
        }
        // The wait handles events while it checks again and again. On failure the message names
        // the window that has the keys, and activeWindow() is tested first because it is null when
        // none has.
        EXPECT_TRUE(QTest::qWaitFor([&] { return underWindow->isActiveWindow(); }, 60000))
            << "the keys went to "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle()
                                             : QString("no window"))
                   .toStdString();
    }
    under.unload();
}

TEST_F(WindowBehaviourTest, DocumentsOpenAtTheirTop) {
    const std::string path = longDocument();
    MessageBanner banner(path, "Long");
    banner.show();
    QCoreApplication::processEvents();
    auto* viewer = banner.document();
    // A document that fits its window would sit at 0 anyway, so the checks below mean something
    // only if there is room to scroll.
    EXPECT_GT(viewer->verticalScrollBar()->maximum(), 0) << "the document needs scrolling";
    EXPECT_EQ(viewer->verticalScrollBar()->value(), 0);
    EXPECT_EQ(viewer->textCursor().position(), 0);

    auto& form = ui::forms().get<frmDocument>();
    // The file is loaded before the window is shown, so the text is already in place at its first
    // layout.
    form.rtbText.loadFile(path);
    form.show();
    QCoreApplication::processEvents();
    auto* box = widgetOf<QTextEdit>(form.rtbText);
    ASSERT_NE(box, nullptr);
    EXPECT_GT(box->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(box->toPlainText().startsWith("First line"));
}

// Esc in a document presses its one button, which empties and closes it.
TEST_F(WindowBehaviourTest, EscInADocumentPressesItsCloseButton) {
    MessageBanner banner(longDocument(), "Program Features");
    banner.show();
    QCoreApplication::processEvents();
    // The key goes to the document, not the dialog, so it has to get past the text viewer to
    // count.
    QTest::keyClick(banner.document(), Qt::Key_Escape);
    EXPECT_FALSE(banner.isVisible());
    // Esc by itself would make a QDialog end as Rejected; Accepted shows that the button was
    // pressed.
    EXPECT_EQ(banner.result(), QDialog::Accepted);
    EXPECT_TRUE(banner.document()->toPlainText().isEmpty());
}

TEST_F(WindowBehaviourTest, HelpStaysUsableOverAModalWindow) {
    std::filesystem::create_directories(folder);
    const auto file = folder / "Larkwell.hlp";
    // The temporary stream closes at the end of this statement, so the help file is complete
    // before it is opened.
    std::ofstream(file) << "@topic 5 Getting Started\nStart here.\n";
    auto& ask = ui::forms().get<frmAskAgain>();
    bool contentsShown = false;
    // Queued before the modal show below, so it runs while that window is open and blocking.
    QTimer::singleShot(0, [&] {
        ui::host().showHelp({file.string(), ui::HelpCommand::Context, 5});
        auto* help = frontEnd.host().helpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->page()->toPlainText().contains("Start here."));
        QPushButton* contents = nullptr;
        for (auto* button : help->findChildren<QPushButton*>()) {
            if (button->text() == "Contents") {
                contents = button;
            }
        }
        ASSERT_NE(contents, nullptr);
        // Through the window system, where a modal window blocks the others.
        QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {},
                          contents->mapTo(help, contents->rect().center()));
        // The viewer was opened on topic 5, so a page that starts with "Contents" can only come
        // from the click. The result is kept in a variable and checked once the modal window has
        // closed.
        contentsShown = help->page()->toPlainText().startsWith("Contents");
        // Ends the modal window; without this click the show below would not return.
        QTest::mouseClick(frontEnd.renderer().controlWidget(ask.cmdOK), Qt::LeftButton);
    });
    ask.show(ui::ShowMode::Modal);
    EXPECT_TRUE(contentsShown) << "a click in the help window reached it";
}

TEST_F(WindowBehaviourTest, TileClickActsOnceWhenItOpensAModalWindow) {
    struct Case {
        const char* what;
        std::function<void()> open;
    };
    auto& ask = ui::forms().get<frmAskAgain>();
    const std::vector<Case> cases{
        {"a message box", [] { ui::msgBox("Summary Reports"); }},
        {"a modal window closed by a click",
         [this, &ask] {
             // Queued from within the tile's handler, so the click on OK arrives while that
             // handler is still waiting in show.
             QTimer::singleShot(0, [this, &ask] {
                 QTest::mouseClick(frontEnd.renderer().controlWidget(ask.cmdOK), Qt::LeftButton);
             });
             ask.show(ui::ShowMode::Modal);
         }},
    };
    // Answers the message box of the first case, which would otherwise keep the tile's handler
    // waiting.
    frontEnd.host().setDialogObserver([](QDialog& dialog) { dialog.accept(); });
    auto& tiles = ui::forms().get<frmTiles>();
    tiles.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tiles.onTile = c.open;
        for (ui::Control* part :
             std::initializer_list<ui::Control*>{&tiles.lblCaption, &tiles.imgIcon}) {
            // Clears what the previous part or case recorded, so the comparison covers a single
            // click.
            tiles.clicked.clear();
            QTest::mouseClick(frontEnd.renderer().controlWidget(*part), Qt::LeftButton);
            // Gives a repeated or left-over click the chance to be delivered before the count is
            // checked.
            QApplication::processEvents();
            // Both parts lie on pctTile, and Qt offers a mouse event that a child ignores to its
            // parent. A click handled twice would give two names, such as "lblCaption" and then
            // "pctTile".
            EXPECT_EQ(tiles.clicked, std::vector<std::string>{part->name()});
        }
    }
}

// What the shell throws once its fatal error dialog was answered.
struct FatalEnd : basic::ProgramEnd {
    // The status that runClickingGo has to bring back from the event loop.
    FatalEnd() : basic::ProgramEnd{3} {}
};

// Clicks Go, whose handler ends the program at once or from a click in a
// modal window it opened; gives the status the event loop ended with.
class ProgramEndTest : public WindowBehaviourTest {
  protected:
    // Sets the handlers, shows the form, queues a click on Go and then starts the loop. With
    // insideModal false, Go's handler throws by itself; with true, it opens the modal window and
    // the throw comes from the OK button's handler, one loop further in.
    int runClickingGo(bool insideModal) {
        auto& form = ui::forms().get<frmButtons>();
        auto& ask = ui::forms().get<frmAskAgain>();
        // insideModal is copied because the handler stays on the form after this function has
        // returned.
        form.cmdGo.onClick = [&, insideModal] {
            if (!insideModal) {
                throw FatalEnd();
            }
            // The click comes from the modal window's own loop.
            QTimer::singleShot(0, [&] {
                QTest::mouseClick(frontEnd.renderer().controlWidget(ask.cmdOK), Qt::LeftButton);
            });
            ask.show(ui::ShowMode::Modal);
            // Reached only if show returns normally, so the flag tells whether the opening code
            // was allowed to go on.
            handlerWentOn = true;
        };
        ask.cmdOK.onClick = [] { throw FatalEnd(); };
        form.show();
        // Nothing happens yet: the timer fires once run() below handles events.
        QTimer::singleShot(0, [&] {
            QTest::mouseClick(frontEnd.renderer().controlWidget(form.cmdGo), Qt::LeftButton);
        });
        return frontEnd.run();
    }

    bool handlerWentOn = false;
};

TEST_F(ProgramEndTest, ProgramEndFromAHandlerEndsTheProgramWithItsStatus) {
    // The windows still close normally afterwards, boxes of their own and all.
    ui::forms().get<frmButtons>().onUnload = [](bool&) { ui::msgBox("Closing"); };
    // The box opened by onUnload needs an answer too, or the closing window would wait for it.
    frontEnd.host().setDialogObserver([](QDialog& dialog) { dialog.accept(); });
    EXPECT_EQ(runClickingGo(false), 3);
    // The second call queues no click, so the 3 has to be the status kept from the first run.
    EXPECT_EQ(frontEnd.run(), 3) << "an ended program does not start again";
}

TEST_F(ProgramEndTest, ProgramEndInAModalWindowAlsoEndsTheCodeThatOpenedIt) {
    EXPECT_EQ(runClickingGo(true), 3);
    EXPECT_FALSE(handlerWentOn) << "the code after the modal show does not run";
}

}  // namespace
}  // namespace tavora::qt
