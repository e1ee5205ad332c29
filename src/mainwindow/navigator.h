#pragma once

#include <span>
#include <string_view>

#include "mainwindow/tool_steps.h"
#include "platform/ui/form.h"
#include "platform/ui/images.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"

namespace tavora::mainwindow {

// What a tile does, in this order: set the pane flags and the screen mode,
// load (and show) the screen, bring its pane to the front, press its button;
// or open a help topic; or show a notice.
struct TileAction {
    std::string_view screen = {};  // "" for a help or notice tile
    std::string_view mode = {};    // set before the screen loads; "" leaves it
    ui::ShowMode show = ui::ShowMode::Modeless;
    bool showsItself = false;  // the screen shows itself in its load
    JournalPane pane = JournalPane::None;
    std::string_view button = {};  // pressed on the screen after it shows
    int helpTopic = 0;
    std::string_view noticeTitle = {};
    std::string_view noticeText = {};
};

// Whether the navigator stays open after the tile.
enum class TileEnd { Closes, Stays, StaysCursorReset };

struct TileDesign {
    std::string_view caption;
    std::string_view toolTip;
    std::string_view picture;  // file of the program folder's Graphics/
    TileAction action;
    TileEnd end = TileEnd::Closes;
    std::string_view captionToolTip = {};  // the caption's own tip, when it differs
};

// What a navigator sets in the main window's menus when it loads.
enum class NavigatorMenus { CompareOff, ProfilesColumn, ProgressColumn };

struct NavigatorDesign {
    std::string_view name;
    std::string_view caption;
    std::string_view title;
    bool titleBold;
    int helpTopic;
    double divisor;     // the window's width over the column width
    double firstLeft;   // left of the first column
    int firstRowTiles;  // the tiles of the first row; the rest make the second
    bool guarded;       // the tiles need a current profile
    NavigatorMenus menus;
    std::span<const TileDesign> tiles;
};

// A navigator: a maximised child window of the main window with a title and
// tiles (a background picture box, an icon and a caption of one index) that
// open tools, help topics or notices.  A tile whose screen is not there yet
// is disabled.
class Navigator : public ui::Form {
  public:
    explicit Navigator(const NavigatorDesign& design);

    ui::Label& lblTitle = add<ui::Label>("lblTitle");
    ui::ControlArray<ui::PictureBox>& pctBackGround = addArray<ui::PictureBox>("pctBackGround");
    ui::ControlArray<ui::Image>& imgIntakeOption = addArray<ui::Image>("imgIntakeOption");
    ui::ControlArray<ui::Label>& lblIntakeOption = addArray<ui::Label>("lblIntakeOption");

    const NavigatorDesign& design() const { return design_; }
    int tileCount() const { return static_cast<int>(design_.tiles.size()); }

    void Form_Load();
    void Form_Resize();
    void subArrangeTiles();
    void subHighlightTile(int index);
    void subTileAction(int index);
    void tileClick(int index);

  private:
    void addTile(int index, const TileDesign& tile);
    void runAction(const TileAction& action);

    const NavigatorDesign& design_;
};

class frmIntakeTrackerNavigator : public Navigator {
  public:
    frmIntakeTrackerNavigator();
};
class frmRecipeTrackerNavigator : public Navigator {
  public:
    frmRecipeTrackerNavigator();
};
class frmExerciseTrackerNavigator : public Navigator {
  public:
    frmExerciseTrackerNavigator();
};
class frmMedicalTrackerNavigator : public Navigator {
  public:
    frmMedicalTrackerNavigator();
};
class frmProgressTrackerNavigator : public Navigator {
  public:
    frmProgressTrackerNavigator();
};
class frmPersonalProfileNavigator : public Navigator {
  public:
    frmPersonalProfileNavigator();
};

}  // namespace tavora::mainwindow
