/*
 * Builds a navigator window from a NavigatorDesign and runs the action of the tile that is
 * clicked. The constructor makes the controls and wires their events; Form_Load then decides which
 * tiles work, shows the window, lays the tiles out and adjusts the main window's menus. A click
 * goes through tileClick, which sets the cursor, to subTileAction, which checks for a profile and
 * applies the tile's end, and on to runAction. The three control arrays share one index, which is
 * also the tile's position in the design.
 */
#include "mainwindow/navigator.h"

#include "mainwindow/main_menu_commands.h"
#include "mainwindow/screen_menus.h"
#include "platform/basic/numeric.h"
#include "platform/ui/host.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"

namespace tavora::mainwindow {

namespace {

const ui::Color kBlue = ui::rgb(107, 107, 230);
const ui::Color kDimmedCaption = ui::rgb(180, 180, 235);  // a tile that cannot work yet
constexpr double kTileWidth = 2000;
constexpr double kTileHeight = 1300;
constexpr double kIconSize = 480;
// The height above the rows that the row step leaves out.
constexpr double kTopBand = 1215;

}  // namespace

// Keeps a reference to the design, not a copy, so the design has to outlive the window.
Navigator::Navigator(const NavigatorDesign& design)
    : Form(std::string(design.name), ui::FormKind::MdiChild), design_(design) {
    setCaption(std::string(design.caption));
    setWindowState(ui::WindowState::Maximized);
    setControlBox(false);
    setShowInTaskbar(false);
    setBackColor(kBlue);
    move(0, 0, 9540, 6615);

    lblTitle.setCaption(std::string(design.title));
    lblTitle.setFontName("MS Sans Serif");
    lblTitle.setFontSize(24);
    lblTitle.setFontBold(design.titleBold);
    lblTitle.setForeColor(ui::colors::White);
    lblTitle.setBackColor(kBlue);
    lblTitle.setTransparent(true);
    lblTitle.setWordWrap(false);
    lblTitle.move(300, 200, 8000, 700);

    for (int i = 0; i < tileCount(); ++i) {
        addTile(i, design.tiles[static_cast<std::size_t>(i)]);
    }
    // The three parts of a tile report the same index, so a click or mouse move on the icon or the
    // caption counts as one on the tile.
    pctBackGround.handle(&ui::Control::onClick, [this](int i) { tileClick(i); });
    imgIntakeOption.handle(&ui::Control::onClick, [this](int i) { tileClick(i); });
    lblIntakeOption.handle(&ui::Control::onClick, [this](int i) { tileClick(i); });
    pctBackGround.handle(&ui::Control::onMouseMove,
                         [this](int i, const ui::MouseEventArgs&) { subHighlightTile(i); });
    imgIntakeOption.handle(&ui::Control::onMouseMove,
                           [this](int i, const ui::MouseEventArgs&) { subHighlightTile(i); });
    lblIntakeOption.handle(&ui::Control::onMouseMove,
                           [this](int i, const ui::MouseEventArgs&) { subHighlightTile(i); });
    onLoad = [this] { Form_Load(); };
    onResize = [this] { Form_Resize(); };
}

// The background is made first because the icon and the caption take it as their container;
// subArrangeTiles then only has to move the background to move the whole tile.
void Navigator::addTile(int index, const TileDesign& tile) {
    auto& back = pctBackGround.add(index);
    back.setBackColor(kBlue);
    back.setBordered(false);
    back.setToolTipText(std::string(tile.toolTip));
    back.move(0, 0, kTileWidth, kTileHeight);

    auto& icon = imgIntakeOption.add(index);
    icon.setContainer(&back);
    icon.setStretch(true);
    icon.setToolTipText(std::string(tile.toolTip));
    // Centred across the tile: (2000 - 480) / 2 = 760 from its left edge.
    icon.move((kTileWidth - kIconSize) / 2, 150, kIconSize, kIconSize);

    auto& caption = lblIntakeOption.add(index);
    caption.setContainer(&back);
    caption.setCaption(std::string(tile.caption));
    caption.setFontName("MS Sans Serif");
    caption.setFontSize(9.75);
    caption.setForeColor(ui::colors::White);
    caption.setBackColor(kBlue);
    caption.setTransparent(true);
    caption.setAlignment(ui::Alignment::Center);
    caption.setToolTipText(
        std::string(tile.captionToolTip.empty() ? tile.toolTip : tile.captionToolTip));
    caption.move(50, 700, kTileWidth - 100, kTileHeight - 750);

    for (ui::Control* part : {static_cast<ui::Control*>(&back), static_cast<ui::Control*>(&icon),
                              static_cast<ui::Control*>(&caption)}) {
        part->setWhatsThisHelpID(design_.helpTopic);
    }
}

void Navigator::Form_Load() {
    for (int i = 0; i < tileCount(); ++i) {
        const auto& tile = design_.tiles[static_cast<std::size_t>(i)];
        imgIntakeOption[i].setPicture((shell::gProgramFolder / "Graphics" / tile.picture).string());
        // Help and notice tiles name no screen and so count as working. The test is made only on
        // load, so a screen registered later does not enable its tile in an open navigator.
        const bool works = tile.action.screen.empty() || shell::screens().has(tile.action.screen);
        pctBackGround[i].setEnabled(works);
        lblIntakeOption[i].setForeColor(works ? ui::colors::White : kDimmedCaption);
    }
    show();
    subArrangeTiles();
    if (shell::gMainForm == nullptr) {
        return;
    }
    switch (design_.menus) {
        case NavigatorMenus::CompareOff:
            if (auto* item = shell::gMainForm->menu("mnuPrintFairCompareBars")) {
                item->setEnabled(false);
            }
            break;
        case NavigatorMenus::ProfilesColumn:
            subSetScreenMenus(*shell::gMainForm, ScreenMenus::ProfilesNavigator);
            break;
        case NavigatorMenus::ProgressColumn:
            subSetScreenMenus(*shell::gMainForm, ScreenMenus::ProgressNavigator);
            break;
    }
}

void Navigator::Form_Resize() {
    subArrangeTiles();
}

// With a width of 9540, a height of 6615 and a divisor of 2.5, a column is 3816 and a row (6615 -
// 1215) / 3 = 1800. With two tiles in the first row and a firstLeft of 700, tile 3 gets c = 1 and
// goes to 4516, 3600.
void Navigator::subArrangeTiles() {
    const double column = basic::roundHalfEven(width() / design_.divisor);
    const double row = basic::roundHalfEven((height() - kTopBand) / 3);
    for (int i = 0; i < tileCount(); ++i) {
        const bool first = i < design_.firstRowTiles;
        const int c = first ? i : i - design_.firstRowTiles;
        pctBackGround[i].move(c * column + design_.firstLeft, first ? row : 2 * row);
    }
}

void Navigator::subHighlightTile(int index) {
    for (int i = 0; i < tileCount(); ++i) {
        pctBackGround[i].setBordered(i == index);
    }
}

void Navigator::tileClick(int index) {
    if (design_.tiles[static_cast<std::size_t>(index)].end == TileEnd::Closes) {
        setMousePointer(ui::MousePointer::Hourglass);
    }
    subTileAction(index);
}

void Navigator::subTileAction(int index) {
    const auto& tile = design_.tiles[static_cast<std::size_t>(index)];
    // A gUserID of 0 means that no profile is open. The test comes before runAction, so a guarded
    // navigator holds back its help tile too, and the hourglass that tileClick may have set has to
    // be undone here.
    if (design_.guarded && shell::gUserID == 0) {
        ui::msgBox(kLongProfileGuardText, ui::Buttons::OK, ui::Icon::None,
                   "Open a Personal Profile!");
        setMousePointer(ui::MousePointer::Default);
        return;
    }
    runAction(tile.action);
    if (tile.end == TileEnd::Closes) {
        // Comes after runAction, so the new screen is loaded before the navigator goes.
        unload();
    } else if (tile.end == TileEnd::StaysCursorReset) {
        setMousePointer(ui::MousePointer::Default);
    }
}

// The kinds of action exclude one another: a help topic wins over a notice, and either one returns
// before any screen, mode or pane is touched.
void Navigator::runAction(const TileAction& action) {
    if (action.helpTopic != 0) {
        shell::ContextIDs::subShowHelpContext(action.helpTopic);
        return;
    }
    if (!action.noticeText.empty()) {
        ui::msgBox(std::string(action.noticeText), ui::Buttons::OK, ui::Icon::None,
                   std::string(action.noticeTitle));
        return;
    }
    if (action.pane != JournalPane::None) {
        setJournalPaneFlags(action.pane);
    }
    // Set before the screen is loaded, so that its load code can already read the mode.
    if (!action.mode.empty()) {
        shell::gScreenMode = std::string(action.mode);
    }
    // A screen that shows itself is only loaded, and action.show is then ignored.
    ui::Form& screen = action.showsItself ? shell::screens().load(action.screen)
                                          : shell::screens().show(action.screen, action.show);
    if (action.pane != JournalPane::None) {
        bringJournalPaneToFront(screen, action.pane);
    }
    if (!action.button.empty()) {
        clickScreenButton(screen, action.button);
    }
}

}  // namespace tavora::mainwindow
