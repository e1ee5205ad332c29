// The way through the glycemic screens: group menus, letter groups, the
// ratings window over the intake screen, the recovery list and the main
// window's View items, all without a profile.
#include "glycemic/frm_glycemic_worksheet.h"
#include "glycemic/frm_high_gi_recovery_list.h"
#include "glycemic/gi_group_menus.h"
#include "glycemic_fixture.h"
#include "mainwindow/frm_zlt_main.h"
#include "mainwindow/main_menu_commands.h"
#include "shell/bas_main.h"

namespace tavora {
namespace {

using glycemic::gGIListMode;
using glycemic::kAcceptableList;
using glycemic::kUnacceptableList;

using NavigationTest = testsupport::GlycemicTest;

// Walks from a group menu into one letter group, on to another and back by Cancel, once for each
// list. Each modal window is handled by a callback nested in that of the window beneath it and
// registered before the click that opens it. The tests here drive the screens in this way and
// watch two shared things: which forms are loaded or visible, and gGIListMode.
TEST_F(NavigationTest, LetterGroupsReplaceEachOtherAndCancelReturnsToTheMenu) {
    ASSERT_EQ(shell::gUserID, 0) << "no profile is open";
    struct Case {
        const char* menu;
        const char* first;
        const char* second;
        std::int16_t mode;
    };
    for (const auto& c :
         {Case{"frmAcceptableGI", "frmAcceptableA_F", "frmAcceptableN_T", kAcceptableList},
          Case{"frmUnacceptableGI", "frmUnacceptableA_F", "frmUnacceptableN_T",
               kUnacceptableList}}) {
        SCOPED_TRACE(c.menu);
        // Starts on the opposite list, so the check inside the menu proves that the menu set the
        // mode itself.
        gGIListMode = c.mode == kAcceptableList ? kUnacceptableList : kAcceptableList;
        // Starts at a value no count can have, so a second group form that never opened fails the
        // comparison with 1 at the end.
        int visibleInSecond = -1;
        host.expectModal(c.menu, [&](ui::Form& menu) {
            EXPECT_EQ(gGIListMode, c.mode);
            host.expectModal(c.first, [&](ui::Form& first) {
                EXPECT_EQ(visibleGroupForms(), 1);
                host.expectModal(c.second, [&](ui::Form& second) {
                    visibleInSecond = visibleGroupForms();
                    EXPECT_FALSE(first.visible());
                    EXPECT_TRUE(first.isLoaded()) << "a hidden group form stays loaded";
                    EXPECT_TRUE(menu.visible());
                    EXPECT_EQ(gGIListMode, c.mode);
                    host.click(button(second, "cmdCancel"));
                });
                // Opens the second group from the first, which is hidden but stays loaded, so one
                // group form is visible at a time.
                host.click(button(first, "cmdN_T"));
            });
            host.click(button(menu, "cmdA_F"));
            // Cancel in the second group does not bring the hidden first one back; both are out of
            // sight and the menu is next.
            EXPECT_EQ(visibleGroupForms(), 0) << "back at the menu";
            EXPECT_TRUE(menu.visible());
            host.click(button(menu, "cmdCancel"));
        });
        // Shown modally, this returns after the menu's Cancel, so the checks below see the state
        // once all handlers have run.
        shell::screens().show(c.menu, ui::ShowMode::Modal);
        EXPECT_EQ(visibleInSecond, 1);
        EXPECT_FALSE(ui::forms().isLoaded(c.menu));
        EXPECT_FALSE(ui::forms().isLoaded(c.second));
        // The first group form may still be loaded though hidden, and must not carry over into the
        // next case.
        ui::forms().unloadAll();
    }
}

// Goes from A-F to G-M and back to A-F. The return must reuse the hidden form with its position,
// while its activation still sets the list mode.
TEST_F(NavigationTest, AHiddenGroupFormShownAgainIsNotLoadedAgain) {
    ui::Form* firstShowing = nullptr;
    double leftAtFirst = 0;
    host.expectModal("frmAcceptableA_F", [&](ui::Form& form) {
        firstShowing = &form;
        form.setLeft(form.left() + 1234);  // moved by the user
        leftAtFirst = form.left();
        host.expectModal("frmAcceptableG_M", [&](ui::Form& groupGM) {
            // Set to the wrong list on purpose; the form shown next has to put it right although
            // it is not loaded a second time.
            gGIListMode = kUnacceptableList;
            host.expectModal("frmAcceptableA_F", [&](ui::Form& again) {
                EXPECT_EQ(&again, firstShowing);
                EXPECT_EQ(again.left(), leftAtFirst) << "not centred by a second Load";
                EXPECT_EQ(gGIListMode, kAcceptableList) << "set by its activation";
                host.click(button(again, "cmdCancel"));
            });
            host.click(button(groupGM, "cmdA_F"));
        });
        host.click(button(form, "cmdG_M"));
    });
    // groupForm is found through the namespace of its glycemic arguments, so it needs no
    // qualifier.
    groupForm(glycemic::GIList::Acceptable, glycemic::LetterGroup::A_F).show(ui::ShowMode::Modal);
    EXPECT_EQ(visibleGroupForms(), 0);
}

// Goes over the rows of all group forms. An acceptable form has a control box and unloads when its
// window is closed; an unacceptable one has none, stays loaded and needs its Cancel button.
TEST_F(NavigationTest, OnlyTheAcceptableGroupFormsCloseByTheirCloseBox) {
    for (const auto& row : glycemic::groupFormRows()) {
        SCOPED_TRACE(row.formName);
        auto& form = shownScreen(std::string(row.formName));
        const bool acceptable = row.list == glycemic::GIList::Acceptable;
        EXPECT_EQ(form.controlBox(), acceptable);
        host.closeWindow(form);
        EXPECT_EQ(form.isLoaded(), !acceptable);
        if (!acceptable) {
            host.click(button(form, "cmdCancel"));
            EXPECT_FALSE(form.isLoaded());
        }
    }
    // The ratings window also refuses the window close, although it leads to the acceptable lists.
    auto& worksheet = shownScreen("frmGlycemicWorksheet");
    host.closeWindow(worksheet);
    EXPECT_TRUE(worksheet.isLoaded()) << "the ratings window closes by its own button";
    host.click(button(worksheet, "cmdAbort"));
    EXPECT_FALSE(worksheet.isLoaded());
}

// The intake screen as far as the ratings window needs it: its "GR" button.
class IntakeStandIn : public ui::Form {
  public:
    // The buttons are set up in the body, which is possible because members with initializers are
    // built before it runs, even when declared further down.
    IntakeStandIn() : Form("frmFood", ui::FormKind::TopLevel) {
        cmdGI.setCaption("GR");
        // Opens the ratings window modally, so a click on this button returns once that window has
        // closed.
        cmdGI.onClick = [] { shell::screens().show("frmGlycemicWorksheet", ui::ShowMode::Modal); };
    }
    ui::CommandButton& cmdGI = add<ui::CommandButton>("cmdGI");
};

// Follows two ways out of the ratings window: Cancel in the first letter group, and Cancel after
// moving on to a second one. In neither does the test click a button to close the ratings window
// itself.
TEST_F(NavigationTest, RatingsWindowClosesItselfWhenItsGroupFormsAreDone) {
    struct Case {
        const char* letterGroup;
        const char* firstForm;
        const char* nextLetterGroup;  // "" for none
        const char* nextForm;
    };
    for (const auto& c : {Case{"cmdN_T", "frmAcceptableN_T", "", ""},
                          Case{"cmdA_F", "frmAcceptableA_F", "cmdG_M", "frmAcceptableG_M"}}) {
        SCOPED_TRACE(c.firstForm);
        auto& intake = ui::forms().get<IntakeStandIn>();
        intake.show();
        host.expectModal("frmGlycemicWorksheet", [&](ui::Form& ratings) {
            EXPECT_EQ(ratings.caption(), "Glycemic Ratings");
            host.expectModal(c.firstForm, [&](ui::Form& first) {
                EXPECT_EQ(gGIListMode, kAcceptableList);
                // An empty next group marks the short way: cancel here and leave the handler
                // before a second window is announced.
                if (std::string(c.nextLetterGroup).empty()) {
                    host.click(button(first, "cmdCancel"));
                    return;
                }
                host.expectModal(c.nextForm, [&](ui::Form& next) {
                    EXPECT_EQ(visibleGroupForms(), 1);
                    host.click(button(next, "cmdCancel"));
                });
                host.click(button(first, c.nextLetterGroup));
            });
            host.click(button(ratings, c.letterGroup));
        });
        host.click(intake.cmdGI);
        // The ratings window has to have unloaded itself by the time the click returns, leaving
        // the intake screen visible.
        EXPECT_FALSE(ui::forms().isLoaded("frmGlycemicWorksheet"));
        EXPECT_EQ(visibleGroupForms(), 0);
        EXPECT_TRUE(intake.visible());
        ui::forms().unloadAll();
    }
}

// Takes a sample of both menus, a group form of each list and the ratings window. The screens are
// loaded but not shown, which is enough for the button to work.
TEST_F(NavigationTest, MoreInfoOpensTheGlycemicHelpTopic) {
    const char* screens[] = {"frmAcceptableGI", "frmUnacceptableGI", "frmAcceptableU_Z",
                             "frmUnacceptableG_M", "frmGlycemicWorksheet"};
    for (const char* name : screens) {
        host.click(button(screen(name), "cmdMoreInfo"));
    }
    // The count is asserted first, since the loop below would pass without checking anything if no
    // help had been requested.
    ASSERT_EQ(host.helpRequests().size(), std::size(screens));
    for (const auto& request : host.helpRequests()) {
        EXPECT_EQ(request.command, ui::HelpCommand::Context);
        EXPECT_EQ(request.contextId, 33);
    }
}

// The ratings window words its tooltips "to see", the menus and group forms "for". It names the
// acceptable foods, matching the forms it opens.
TEST_F(NavigationTest, RatingsWindowTooltipsLeadToTheAcceptableLists) {
    auto& ratings = screen("frmGlycemicWorksheet");
    EXPECT_EQ(button(ratings, "cmdA_F").toolTipText(),
              "Click here to see A-F glycemically acceptable foods.");
    EXPECT_EQ(button(ratings, "cmdU_Z").toolTipText(),
              "Click here to see U-Z glycemically acceptable foods.");
    auto& menu = screen("frmUnacceptableGI");
    EXPECT_EQ(button(menu, "cmdG_M").toolTipText(),
              "Click here for G-M glycemically unacceptable foods.");
    auto& groupForm = screen("frmUnacceptableN_T");
    EXPECT_EQ(groupForm.control("cmdN_T"), nullptr) << "no button for its own letter group";
    EXPECT_EQ(button(groupForm, "cmdU_Z").toolTipText(),
              "Click here for U-Z glycemically unacceptable foods.");
}

// The main window signed out: its View items of the glycemic lists.
class GlycemicViewMenuTest : public NavigationTest {
  protected:
    void SetUp() override {
        // The base comes first, as it resets the program state and adds the screens that the
        // startup below works with.
        NavigationTest::SetUp();
        // Takes the splash pause out of the startup, so the test does not wait for it.
        mainwindow::kSplashPauseMilliseconds = 0;
        // One installed font serves under all three names. The fonts, the profile and the ini file
        // all have to be in place before Main runs.
        for (auto file : {"ZLTQLN.TTF", "ZLTQLH.TTF", "ZLTQLW.TTF"}) {
            std::filesystem::copy_file(
                "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                folders.programFolder / "fonts" / file);
        }
        folders.addProfile("Ann", "Smith");
        // A profile exists, but the ini file is written for "0", so the program starts with none
        // open; the check of gUserID below confirms it.
        folders.writeIniForProfile("0");
        ASSERT_EQ(shell::basMain::Main(folders.folders()).outcome,
                  shell::basMain::StartupOutcome::Running);
        // find returns the window that Main has opened, or null if there is none, without creating
        // one.
        main = ui::forms().find<mainwindow::frmZLTMain>();
        ASSERT_NE(main, nullptr);
        ASSERT_EQ(shell::gUserID, 0);
    }

    testsupport::StartupFolders folders;
    mainwindow::frmZLTMain* main = nullptr;
};

// The two menus open modally and are cancelled from a handler; the recovery list opens without
// waiting and stays on screen while the main window is used again.
TEST_F(GlycemicViewMenuTest, ViewItemsOpenTheListsWithoutAProfile) {
    for (const char* item : {"mnuAcceptableGI", "mnuUnacceptableGI", "mnuLowGIRecovery"}) {
        EXPECT_TRUE(main->menu(item)->enabled()) << item;
    }
    for (const auto& [item, menuName, mode] :
         {std::tuple{"mnuAcceptableGI", "frmAcceptableGI", kAcceptableList},
          std::tuple{"mnuUnacceptableGI", "frmUnacceptableGI", kUnacceptableList}}) {
        // The init capture gives the lambda a variable of its own in place of the structured
        // binding.
        host.expectModal(menuName, [&, mode = mode](ui::Form& menu) {
            EXPECT_EQ(gGIListMode, mode);
            host.click(button(menu, "cmdCancel"));
        });
        host.chooseMenu(*main->menu(item));
    }

    // No handler is announced here: the window is not modal, so the choice returns while it is
    // still open.
    host.chooseMenu(*main->menu("mnuLowGIRecovery"));
    auto* recovery = ui::forms().find<glycemic::frmHighGIRecoveryList>();
    ASSERT_NE(recovery, nullptr);
    EXPECT_TRUE(recovery->visible());
    EXPECT_FALSE(recovery->isModal());
    EXPECT_EQ(recovery->caption(), "High Glycemic Recovery List");
    host.chooseMenu(*main->menu("mnuLowGIRecovery"));
    int instances = 0;
    // Counted by name over all loaded forms, because find alone would not reveal a second copy.
    for (auto* form : ui::forms().loaded()) {
        instances += form->name() == "frmHighGIRecoveryList" ? 1 : 0;
    }
    EXPECT_EQ(instances, 1) << "the same window is shown again";

    // Enter alone must close the window, with no button clicked.
    host.pressEnter(*recovery);
    EXPECT_FALSE(ui::forms().isLoaded("frmHighGIRecoveryList"));
}

}  // namespace
}  // namespace tavora
