// Where windows come up, the sizes their forms learn and the icon they show.
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/convert.h"
#include "platform/ui/ui.h"
#include "qt_test_support.h"
#include "support/process_folder.h"

namespace tavora::qt {
namespace {

// A main window without a menu bar, for the tests that look at sizes, places and icons rather than
// at the title.
class frmFrame : public ui::Form {
  public:
    frmFrame() : Form("frmFrame", ui::FormKind::MdiMain) {
        setCaption("Tavora");
        move(0, 0, 15000, 11000);
    }
};

// A main window with a menu bar: a maximised child then shows its caption in
// the main window's title.
class frmMenuFrame : public ui::Form {
  public:
    frmMenuFrame() : Form("frmMenuFrame", ui::FormKind::MdiMain) {
        setCaption("Tavora - Dana Lowe");
        move(0, 0, 15000, 11000);
        // This menu is what gives the window the menu bar that withTheMenuBarHidden hides and
        // shows again.
        addMenu("mnuFile", "&File").add("mnuExit", "E&xit");
    }
};

// Dialogs of their own: one the program gives no place, one it places.
class frmUnplaced : public ui::Form {
  public:
    frmUnplaced() : Form("frmUnplaced", ui::FormKind::Dialog) {
        setCaption("Unplaced");
        move(0, 0, 4500, 2400);
    }
};

class frmPlaced : public ui::Form {
  public:
    frmPlaced() : Form("frmPlaced", ui::FormKind::TopLevel) {
        setCaption("Placed");
        // The test expects the window at this place, converted from twips to pixels.
        move(1365, 2130, 4500, 2400);
    }
};

// A child that notes the client size each run of its Resize handler sees.
class frmTool : public ui::Form {
  public:
    frmTool() : Form("frmTool", ui::FormKind::MdiChild) {
        setCaption("Tool");
        setControlBox(false);
        move(0, 0, 6000, 4000);
        lblName.setCaption("Tool");
        lblName.move(60, 60, 1200, 255);
        onResize = [this] {
            // Each run overwrites the last, so seen holds what the latest run was told. It is kept
            // in pixels to compare directly with Qt's sizes.
            seen = QSize(twipsToPixels(scaleWidth()), twipsToPixels(scaleHeight()));
        };
    }
    ui::Label& lblName = add<ui::Label>("lblName");
    // A default QSize is -1 by -1, so a Resize handler that never ran cannot match a real client
    // size.
    QSize seen;
};

class WindowFrameTest : public testing::FrontEndTest {
  protected:
    // Gives null for a form whose window is not a child in the MDI area, such as a main window or
    // a dialog.
    QMdiSubWindow* windowOf(ui::Form& form) {
        return qobject_cast<QMdiSubWindow*>(frontEnd.renderer().formWindow(form));
    }
    // The area the tool's controls sit in, as the screen has it.
    QSize clientOf(frmTool& tool) { return widgetOf<QLabel>(tool.lblName)->parentWidget()->size(); }
    // The last Resize the tool handled saw its real client size.
    void expectSeesItsClient(frmTool& tool) {
        // A window may be resized more than once before it settles, so both sizes are read again
        // at each check. The comparison is then repeated to have both sizes printed on failure,
        // and the width check rules out two empty sizes that merely agree.
        EXPECT_TRUE(QTest::qWaitFor([&] { return tool.seen == clientOf(tool); }, 30000));
        EXPECT_EQ(tool.seen, clientOf(tool));
        EXPECT_GT(clientOf(tool).width(), 0);
    }
};

TEST_F(WindowFrameTest, ResizeHandlerSeesTheRealClientSize) {
    struct Case {
        const char* what;
        // Gets a tool that has been created but not shown; the step itself has to show it.
        std::function<void(frmTool& tool, frmFrame& main)> step;
        bool maximised;  // the window's state afterwards
    };
    const std::vector<Case> cases{
        {"shown maximised",
         [](frmTool& tool, frmFrame&) {
             // The state is set before there is a window on screen, so the first size the form
             // works with must already be the maximised one.
             tool.setWindowState(ui::WindowState::Maximized);
             tool.show();
         },
         true},
        {"shown while a maximised child is in front",
         [](frmTool& tool, frmFrame&) {
             // The tool asks for no state of its own. It comes up over a maximised child and is
             // expected to take over that state, hence true below.
             auto& front = ui::forms().create<frmTool>();
             front.setWindowState(ui::WindowState::Maximized);
             front.show();
             tool.show();
         },
         true},
        {"brought to the front by its code over a maximised child",
         [](frmTool& tool, frmFrame&) {
             tool.show();
             auto& front = ui::forms().create<frmTool>();
             front.setWindowState(ui::WindowState::Maximized);
             front.show();
             // The tool was shown in its normal size and then covered; coming to the front must
             // maximise it and tell its handler the new size.
             tool.setFocus();
         },
         true},
        {"maximised by its code",
         [](frmTool& tool, frmFrame&) {
             tool.show();
             tool.setWindowState(ui::WindowState::Maximized);
         },
         true},
        {"restored by its code",
         [](frmTool& tool, frmFrame&) {
             tool.setWindowState(ui::WindowState::Maximized);
             tool.show();
             // Maximised first and then restored, so the handler must not be left with the larger
             // size.
             tool.setWindowState(ui::WindowState::Normal);
         },
         false},
        {"maximised by the user",
         [this](frmTool& tool, frmFrame&) {
             tool.show();
             // Acts on the Qt window and not on the form, as a user would, so the form has to
             // learn of the change from Qt.
             windowOf(tool)->showMaximized();
         },
         true},
        {"restored by the user",
         [this](frmTool& tool, frmFrame&) {
             tool.setWindowState(ui::WindowState::Maximized);
             tool.show();
             // The way back, again past the form: its windowState() must follow to Normal without
             // being set by code.
             windowOf(tool)->showNormal();
         },
         false},
        {"main window made larger",
         [this](frmTool& tool, frmFrame& main) {
             tool.setWindowState(ui::WindowState::Maximized);
             tool.show();
             // Lets the maximised child settle at the old size first, so that the larger frame is
             // a change of its own.
             QApplication::processEvents();
             QWidget* frame = frontEnd.renderer().formWindow(main);
             // Only the main window is resized; the new size has to travel through the MDI area to
             // the child and on to its handler.
             frame->resize(frame->size() + QSize(150, 90));
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& main = ui::forms().get<frmFrame>();
        main.show();
        auto& tool = ui::forms().create<frmTool>();
        c.step(tool, main);
        expectSeesItsClient(tool);
        // Asks the form, not Qt, so the model's idea of the state is checked along with the size.
        EXPECT_EQ(tool.windowState() == ui::WindowState::Maximized, c.maximised);
        if (c.maximised) {
            // A maximised child fills the whole visible part of the MDI area.
            EXPECT_EQ(windowOf(tool)->size(), frontEnd.renderer().mdiArea()->viewport()->size());
        }
        // Closes the main window between cases, so that a maximised child left in front cannot
        // pass its state on to the next case's tool.
        main.unload();
        ui::forms().collect();
    }
}

// Children made to be maximised stay so when the maximised child in front of
// them goes: the one that comes to the front is maximised in its turn.
TEST_F(WindowFrameTest, ChildMadeMaximisedIsMaximisedWhenItComesToTheFront) {
    struct Case {
        const char* what;
        // Takes the front child away; the rest of the case is the same for closing and hiding.
        std::function<void(frmTool& front)> away;
    };
    const std::vector<Case> cases{
        {"the child in front closes", [](frmTool& front) { front.unload(); }},
        {"the child in front is hidden", [](frmTool& front) { front.hide(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& main = ui::forms().get<frmFrame>();
        main.show();
        auto& behind = ui::forms().create<frmTool>();
        behind.setWindowState(ui::WindowState::Maximized);
        behind.show();
        // Comes up over the first child, so that behind is no longer the active one when front
        // goes.
        auto& front = ui::forms().create<frmTool>();
        front.setWindowState(ui::WindowState::Maximized);
        front.show();
        c.away(front);
        // The form hears of its window's new state once Qt has changed it.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Qt's window and the form's property must both say maximised, as one can change
                // before the other.
                return windowOf(behind)->isMaximized() &&
                       behind.windowState() == ui::WindowState::Maximized;
            },
            30000));
        // The state alone is not enough: the handler must also have seen the size that goes with
        // it.
        expectSeesItsClient(behind);
        main.unload();
        ui::forms().collect();
    }
}

// A caption the main window is given while a maximised child shows its own
// in the title stays, whatever happens to that child or to the windows over
// the main window: the title never names the caption it had before.
TEST_F(WindowFrameTest, TheTitleKeepsTheCaptionSetWhileAChildIsMaximised) {
    // Differs from the caption the constructor sets, so a title put back from before the change is
    // noticed.
    const std::string caption = "Tavora - Eve Marsh";
    struct Case {
        const char* what;
        std::function<void(frmMenuFrame& main, frmTool& child)> step;
        // Null expects the bare caption; "Next" expects the caption followed by " - [Next]".
        const char* childInTitle;  // the child the title names at the end, if any
    };
    const auto setCaption = [&](frmMenuFrame& main) { main.setCaption(caption); };
    // Changes the caption while the main window is not the active one. The waits before and after
    // make sure that it has really lost and regained activation, with the title updates this may
    // bring.
    const auto overAnotherWindow = [&](frmMenuFrame& main) {
        auto& over = ui::forms().get<frmPlaced>();
        over.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frontEnd.renderer().formWindow(over), 30000));
        main.setCaption(caption);
        over.unload();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frontEnd.renderer().formWindow(main), 30000));
    };
    // As a modal wizard does: the caption changes in the modal window's handler.
    const auto inAModalWindow = [&](frmMenuFrame& main) {
        auto& modal = ui::forms().get<frmUnplaced>();
        // Queued first because the modal show below does not return by itself; unloading the form
        // from here is what ends it.
        QTimer::singleShot(0, [&] {
            main.setCaption(caption);
            modal.unload();
        });
        modal.show(ui::ShowMode::Modal);
    };
    // Hands back the new child so that a case can later close or hide it.
    const auto openMaximised = [](const char* childCaption) -> frmTool& {
        auto& child = ui::forms().create<frmTool>();
        child.setCaption(childCaption);
        child.setWindowState(ui::WindowState::Maximized);
        child.show();
        return child;
    };
    const auto anotherChildOpens = [&] { openMaximised("Next"); };
    // Qt draws a maximised child's own title bar while the menu bar is
    // hidden, and leaves the title alone; it puts back the title it found
    // when the child was maximised as the child closes.
    const auto withTheMenuBarHidden = [&](frmMenuFrame& main) {
        auto* menuBar = qobject_cast<QMainWindow*>(frontEnd.renderer().formWindow(main))->menuBar();
        menuBar->hide();
        // Set while the title names no child, so the caption must survive both the bar's return
        // and a later restore by Qt.
        main.setCaption(caption);
        menuBar->show();
    };
    // Each case starts with a maximised child called "Tool" in front. Its step changes the main
    // caption and may then move children about; the title must end as the new caption plus the
    // child named last in the case, if any.
    const std::vector<Case> cases{
        {"set while the menu bar is hidden, then the child closes and another opens",
         [&](frmMenuFrame& main, frmTool& child) {
             withTheMenuBarHidden(main);
             child.unload();
             anotherChildOpens();
         },
         "Next"},
        {"set in a modal window, then another maximised child opens",
         [&](frmMenuFrame& main, frmTool&) {
             // The first child stays open underneath, yet the title must name the new one in
             // front.
             inAModalWindow(main);
             anotherChildOpens();
         },
         "Next"},
        {"set in a modal window, then the child closes and another opens",
         [&](frmMenuFrame& main, frmTool& child) {
             inAModalWindow(main);
             // Closing the child is the moment when Qt puts back a title it kept, so the next
             // child's name must be added to the new caption and not to that one.
             child.unload();
             anotherChildOpens();
         },
         "Next"},
        {"set with the child in front", [&](frmMenuFrame& main, frmTool&) { setCaption(main); },
         "Tool"},
        {"set while another window is over the main window",
         [&](frmMenuFrame& main, frmTool&) { overAnotherWindow(main); }, "Tool"},
        {"set, then the child closes",
         [&](frmMenuFrame& main, frmTool& child) {
             setCaption(main);
             child.unload();
         },
         nullptr},
        {"set, then the child is hidden",
         [&](frmMenuFrame& main, frmTool& child) {
             setCaption(main);
             child.hide();
         },
         nullptr},
        {"set, then the child is restored",
         [&](frmMenuFrame& main, frmTool& child) {
             setCaption(main);
             // The child stays open, but only a maximised child is named in the title, so the bare
             // caption is expected.
             child.setWindowState(ui::WindowState::Normal);
         },
         nullptr},
        {"set while another window is over the main window, then the child closes",
         [&](frmMenuFrame& main, frmTool& child) {
             overAnotherWindow(main);
             child.unload();
         },
         nullptr},
        {"set while another maximised child is in front, then that one closes",
         [&](frmMenuFrame& main, frmTool&) {
             // Two maximised children are open here. When "Welcome" closes, "Tool" comes to the
             // front again and the title must name it after the new caption.
             auto& front = openMaximised("Welcome");
             setCaption(main);
             front.unload();
         },
         "Tool"},
        {"set over another window while another maximised child is in front, then it closes",
         [&](frmMenuFrame& main, frmTool&) {
             auto& front = openMaximised("Welcome");
             // Combines both conditions: the caption changes while the main window is inactive and
             // a second maximised child is in front.
             overAnotherWindow(main);
             front.unload();
         },
         "Tool"},
        {"set while a child maximised before is hidden, then that child comes back",
         [&](frmMenuFrame& main, frmTool& child) {
             // Has the same caption as the first child, so the title alone cannot tell the two
             // apart. Here the other child is only hidden when this one returns, and no name is
             // expected in the title.
             auto& earlier = openMaximised("Tool");
             earlier.hide();
             setCaption(main);
             child.hide();
             earlier.show();
         },
         nullptr},
        {"set over another window while a child maximised before is hidden, then it comes back",
         [&](frmMenuFrame& main, frmTool& child) {
             auto& earlier = openMaximised("Tool");
             earlier.hide();
             overAnotherWindow(main);
             // Unloaded, not hidden as in the case before: the child is gone, so the "Tool"
             // expected in the title is the one that comes back.
             child.unload();
             earlier.show();
         },
         "Tool"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& main = ui::forms().get<frmMenuFrame>();
        main.show();
        QWidget* mainWindow = frontEnd.renderer().formWindow(main);
        // The steps that put another window on top depend on the main window being active to begin
        // with.
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow, 30000));
        auto& child = ui::forms().create<frmTool>();
        child.setWindowState(ui::WindowState::Maximized);
        child.show();
        // The step must start from a title that already names the child, since the test is about
        // changing the caption under such a title. The old caption in it shows that nothing has
        // changed yet.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return mainWindow->windowTitle() == "Tavora - Dana Lowe - [Tool]"; }, 30000))
            << mainWindow->windowTitle().toStdString();
        c.step(main, child);
        // With "Tool" as childInTitle this gives the new caption followed by " - [Tool]"; with
        // null, the caption alone.
        const std::string title =
            c.childInTitle != nullptr ? caption + " - [" + c.childInTitle + "]" : caption;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return mainWindow->windowTitle().toStdString() == title; }, 30000))
            << "the title is \"" << mainWindow->windowTitle().toStdString() << "\", not \"" << title
            << "\"";
        // The next case needs the constructor's caption again, as its first wait looks for exactly
        // that title.
        main.unload();
        ui::forms().collect();
    }
}

TEST_F(WindowFrameTest, WindowWithoutAPlaceIsCentredOnTheMainWindow) {
    auto& main = ui::forms().get<frmFrame>();
    main.show();
    QWidget* mainWindow = frontEnd.renderer().formWindow(main);
    // Moves the window away from the place its form gave it, so a dialog has to be centred on
    // where the window is now.
    mainWindow->move(120, 90);
    // The window system may carry out the move later, and the centre is compared below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mainWindow->pos() == QPoint(120, 90); }, 30000));
    const auto folder = testsupport::scratchFolder("window_geometry");
    std::filesystem::create_directories(folder);
    const auto helpFile = folder / "Larkwell.hlp";
    std::ofstream(helpFile) << "@topic 5 Getting Started\nStart here.\n";

    struct Case {
        const char* what;
        // Opens the window and returns its widget, so that forms and the help viewer can go
        // through the same checks.
        std::function<QWidget*()> open;
        std::optional<QPoint> placedAt;  // none: centred on the main window
    };
    const std::vector<Case> cases{
        {"a dialog without a place",
         [this] {
             auto& form = ui::forms().get<frmUnplaced>();
             form.show();
             return frontEnd.renderer().formWindow(form);
         },
         std::nullopt},
        {"the help viewer",
         [this, &helpFile] {
             ui::host().showHelp({helpFile.string(), ui::HelpCommand::Context, 5});
             return static_cast<QWidget*>(frontEnd.host().helpWindow());
         },
         std::nullopt},
        {"a window the program places",
         [this] {
             auto& form = ui::forms().get<frmPlaced>();
             form.show();
             return frontEnd.renderer().formWindow(form);
         },
         QPoint(twipsToPixels(1365), twipsToPixels(2130))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* window = c.open();
        ASSERT_NE(window, nullptr);
        // Lets the window get its final place and frame before its geometry is read.
        QApplication::processEvents();
        if (c.placedAt) {
            // For a top-level window pos() includes the frame, so it is the outer corner that must
            // be at the form's place.
            EXPECT_EQ(window->pos(), *c.placedAt);
            continue;
        }
        // Compares the centres with frames included. The length is the sum of both distances, so
        // being off by 5 and 3 pixels gives 8 and passes, while 5 and 4 gives 9 and fails.
        const QPoint off = window->frameGeometry().center() - mainWindow->frameGeometry().center();
        EXPECT_LE(off.manhattanLength(), 8) << off.x() << "," << off.y();
    }
    // The host opened the help viewer, not a form, so it is closed by hand before its file is
    // removed.
    frontEnd.host().helpWindow()->close();
    std::filesystem::remove_all(folder);
}

TEST_F(WindowFrameTest, EveryWindowShowsTheProgramIcon) {
    const auto folder = testsupport::scratchFolder("window_icon");
    std::filesystem::create_directories(folder);
    const auto picture = folder / "Tavora.png";
    QImage drawn(32, 32, QImage::Format_RGB32);
    // One flat colour stays the same when the picture is scaled down, and PNG keeps it exactly, so
    // the test can compare for equality.
    drawn.fill(QColor(200, 40, 40));
    ASSERT_TRUE(drawn.save(QString::fromStdString(picture.string())));
    // Set before the forms are shown, so that their windows can take the icon as they come up.
    frontEnd.setProgramIcon(picture);

    auto& main = ui::forms().get<frmFrame>();
    main.show();
    auto& tool = ui::forms().create<frmTool>();
    tool.show();
    auto& dialog = ui::forms().get<frmUnplaced>();
    dialog.show();
    // Covers the three kinds of window used here: the main window, a child in the MDI area and a
    // dialog of its own.
    for (ui::Form* form : std::initializer_list<ui::Form*>{&main, &tool, &dialog}) {
        SCOPED_TRACE(form->name());
        const QImage shown =
            frontEnd.renderer().formWindow(*form)->windowIcon().pixmap(16, 16).toImage();
        // A window without an icon gives an empty pixmap and so a null image, which has no pixel
        // to read.
        ASSERT_FALSE(shown.isNull());
        // The middle of the 16 by 16 picture, away from edges that scaling could blend.
        EXPECT_EQ(shown.pixelColor(8, 8), QColor(200, 40, 40));
    }
    std::filesystem::remove_all(folder);
}

TEST_F(WindowFrameTest, MessageBoxIsCentredOnTheMainWindow) {
    struct Case {
        const char* what;
        bool maximised;
    };
    QPoint boxCentre;
    frontEnd.host().setDialogObserver([&](QDialog& dialog) {
        // Taken while the box is open, because msgBox returns only after it has closed.
        boxCentre = dialog.frameGeometry().center();
        dialog.accept();
    });
    for (const auto& c : {Case{"moved by the user", false}, Case{"just maximised", true}}) {
        SCOPED_TRACE(c.what);
        auto& main = ui::forms().get<frmFrame>();
        // Set before show, so the second case opens its box right after the window is told to come
        // up maximised.
        main.setWindowState(c.maximised ? ui::WindowState::Maximized : ui::WindowState::Normal);
        main.show();
        QWidget* window = frontEnd.renderer().formWindow(main);
        if (!c.maximised) {
            window->move(400, 300);
            // The box must be centred on the new place, so the move has to be complete before it
            // opens.
            EXPECT_TRUE(
                QTest::qWaitFor([window] { return window->pos() == QPoint(400, 300); }, 60000));
        }
        // A maximised window fills the screen's free area, however soon the box comes.
        ui::msgBox("Where am I?");
        // For the maximised case the expected centre comes from the screen, since the window's own
        // geometry may still be the old one at this point. The other case uses the frame as it
        // stands after the move.
        const QPoint mainCentre = c.maximised ? window->screen()->availableGeometry().center()
                                              : window->frameGeometry().center();
        // Allows 8 pixels in all, across and down together, for frames and rounding.
        EXPECT_LE((boxCentre - mainCentre).manhattanLength(), 8)
            << boxCentre.x() << "," << boxCentre.y() << " vs " << mainCentre.x() << ","
            << mainCentre.y();
        // The next case then shows the main window afresh instead of maximising one already on
        // screen.
        main.unload();
    }
}

}  // namespace
}  // namespace tavora::qt
