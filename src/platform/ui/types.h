#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/draw/color.h"
#include "platform/draw/font.h"

namespace tavora::ui {

// Colours (&H00BBGGRR) and fonts are those of the drawing layer.
using draw::blueOf;
using draw::Color;
using draw::greenOf;
using draw::redOf;
using draw::rgb;
using Font = draw::FontSpec;

namespace colors {
inline constexpr Color Black = draw::colors::Black;
inline constexpr Color White = draw::colors::White;
inline constexpr Color ButtonFace = rgb(192, 192, 192);  // dialogs and buttons
inline constexpr Color WindowText = draw::colors::Black;
inline constexpr Color Window = draw::colors::White;
}  // namespace colors

// Custom: the control's mouse icon, a cursor file.
enum class MousePointer { Default, Arrow, Hourglass, ArrowHourglass, IBeam, Hand, Custom };

// Mouse buttons and shift keys as event arguments carry them (bit sets).
namespace mouse {
inline constexpr int Left = 1;
inline constexpr int Right = 2;
inline constexpr int Middle = 4;
}  // namespace mouse
namespace shift {
inline constexpr int Shift = 1;
inline constexpr int Ctrl = 2;
inline constexpr int Alt = 4;
}  // namespace shift

// Key codes of KeyDown/KeyUp for the keys the screens test.
namespace key {
inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Delete = 46;
inline constexpr int F1 = 112;
}  // namespace key

struct MouseEventArgs {
    int button = 0;  // mouse:: bits
    int shift = 0;   // shift:: bits
    double x = 0;    // in the control's own scale
    double y = 0;
};

struct Point {
    double x = 0;
    double y = 0;
};

enum class Alignment { Left, Right, Center };

// Every property a renderer may need to follow.  Observers are told which
// one changed and read the new value from the model.
enum class Property {
    Name,
    Caption,
    Text,
    Left,
    Top,
    Width,
    Height,
    Visible,
    Enabled,
    Tag,
    ToolTipText,
    TabIndex,
    Font,
    ForeColor,
    BackColor,
    MousePointer,
    Alignment,
    BorderStyle,
    Locked,
    MaxLength,
    PasswordChar,
    MultiLine,
    Selection,  // SelStart/SelLength of text, selected rows or items of lists
    Picture,
    Default,
    Cancel,
    Value,
    Min,
    Max,
    SmallChange,
    LargeChange,
    List,  // the items of a list, combo, tab strip, list view, side bar or image list
    ListIndex,
    TopIndex,
    Sorted,
    Style,
    DroppedDown,
    VisibleRows,
    Format,
    AutoRedraw,
    Drawing,  // the picture box or chart was drawn on
    Columns,
    Rows,
    CurrentCell,
    Interval,
    Checked,
    WindowState,
    ControlBox,
    MinButton,
    MaxButton,
    ShowInTaskbar,
    ScaleWidth,
    ScaleHeight,
    ZOrder,
    Container,
    BackStyle,
    Stretch,
    Orientation,
    Groups,
    TabStop,  // a scroll bar that Tab stops at and the keys step
    Data,     // a data control's database, record source or recordset
    TopMost,
    Shortcut,
    // A control's view hands the model what is typed into it and not taken
    // yet (the text in a grid cell's editor), before the model reads its
    // rows again.
    PendingEdit,
};

// Where a change came from: code of the screens, or a renderer (or test host)
// passing on what the user did.  A renderer ignores its own User changes.
enum class Origin { Code, User };

// Strips "&" access-key markers from a caption; "&&" stands for one "&".
std::string withoutAccessKeys(std::string_view caption);

// The access key of a caption ("E&xit" gives 'x'), or 0 without one.
char accessKey(std::string_view caption);

// Stores `value` in `field` when it differs, then calls `notify`; true when
// the value changed.  Forms and controls tell their observers this way.
template <class V, class Notify>
bool assignChanged(V& field, V value, Notify&& notify) {
    if (field == value) {
        return false;
    }
    field = std::move(value);
    notify();
    return true;
}

}  // namespace tavora::ui
