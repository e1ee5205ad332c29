/*
 * Measures a shown form's live Qt widgets against layout rules and returns the breaches as
 * readable faults. layoutFaults checks the window first, then whether each shown control stays
 * inside its parent and has room for its text, and last compares controls that share a parent. The
 * small helpers return nothing when a thing fits and a description when it does not, and the
 * caller adds the rule and control names. maximisedFaults measures the free margins, maximises the
 * window, measures again and then runs layoutFaults on the grown form. Geometry and fonts are read
 * from the widgets, so the form must already be on screen.
 */
#include "layout_check.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <map>
#include <variant>

#include "platform/draw/display_list.h"
#include "platform/qt/convert.h"
#include "platform/qt/renderer.h"
#include "platform/qt/tab_rows.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_box.h"

namespace tavora::app::testing {

namespace {

using ui::ControlKind;

// A member of a control array gets its index as well, such as "Name(3)", because the name alone
// would not tell its members apart in a fault.
std::string nameOf(const ui::Control& control) {
    return control.inArray() ? control.name() + "(" + std::to_string(control.index()) + ")"
                             : control.name();
}

std::string sizeText(const QSize& size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// Position, then size: a rectangle at 8,16 that is 120 wide and 24 high reads "8,16 120x24".
std::string rectText(const QRect& rect) {
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + sizeText(rect.size());
}

// Text the user reads on the control, whose overlap with another would hide it.
bool carriesText(const ui::Control& control, const QWidget& widget) {
    // The static casts here rely on the control's kind matching the class of its widget. A caption
    // left empty hides nothing, so such a label, button or frame may be overlapped.
    switch (control.kind()) {
        case ControlKind::Label:
        case ControlKind::Panel3D:
            return !static_cast<const QLabel&>(widget).text().isEmpty();
        case ControlKind::CommandButton:
            return !static_cast<const QAbstractButton&>(widget).text().isEmpty();
        case ControlKind::Frame:
            return !static_cast<const QGroupBox&>(widget).title().isEmpty();
        // These kinds count even while they are empty, since what they show can change as the form
        // is used and their whole area is needed for it.
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
        case ControlKind::TextBox:
        case ControlKind::ComboBox:
        case ControlKind::DataCombo:
        case ControlKind::ListBox:
        case ControlKind::DatePicker:
        case ControlKind::TabStrip:
        case ControlKind::ListView:
        case ControlKind::RichTextBox:
        case ControlKind::Grid:
            return true;
        case ControlKind::PictureBox: {
            // A drawing with words on it.
            const auto& drawing =
                static_cast<const ui::PictureBox&>(control).canvas().displayList();
            // One text run in the display list is enough. A picture box without any is treated as
            // plain drawing, which layoutFaults lets a label stand on.
            return std::any_of(drawing.begin(), drawing.end(), [](const auto& item) {
                return std::holds_alternative<draw::TextRun>(item);
            });
        }
        default:
            return false;
    }
}

// A label set on a drawing (a picture box or chart): its words stand within
// the drawing's frame, not across it.
bool writesOn(const ui::Control& label, const ui::Control& drawing) {
    // The order of the arguments matters: the label comes first and the drawing second.
    // layoutFaults therefore has to try each pair both ways round.
    return label.kind() == ControlKind::Label &&
           (drawing.kind() == ControlKind::PictureBox || drawing.kind() == ControlKind::Chart);
}

// A picture taller or wider than the box it stands in, moved by a scroll bar
// inside it, beside it or beside its box: only its part in view is meant to
// show.
bool isScrolledPicture(const ui::Control& control) {
    if (control.kind() != ControlKind::PictureBox) {
        return false;
    }
    // Null when the picture has no container. A scroll bar that has no container either then
    // counts as standing beside it.
    const auto* box = control.container();
    for (const auto* other : control.form().controls()) {
        const bool scrollBar =
            other->kind() == ControlKind::VScrollBar || other->kind() == ControlKind::HScrollBar;
        // The three cases are a bar inside the picture, a bar in the same box, and a bar next to
        // that box. The last one needs the null test because it asks the box for its own
        // container.
        if (scrollBar && (other->container() == &control || other->container() == box ||
                          (box != nullptr && other->container() == box->container()))) {
            return true;
        }
    }
    return false;
}

// The text without its access-key marks, as buttons draw it.
QString drawnText(QString text) {
    // A doubled mark stands for a real "&", so it is set aside as character 1 before the single
    // marks are removed, then put back. "Save && E&xit" becomes "Save & Exit"; without the first
    // step the real "&" would be lost too.
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove('&')
        .replace(QChar(1), QChar('&'));
}

// The size the text takes within `width` pixels: word-wrapped or on its own
// lines as given.
QSize textSize(const QFontMetrics& metrics, const QString& text, int width, bool wraps) {
    // Without wrapping the width is ignored, and the result may be wider than the room; doesNotFit
    // then reports it.
    if (!wraps) {
        return metrics.size(Qt::TextExpandTabs, text);
    }
    // The rectangle is made extremely tall so that height never limits the wrapped text, and at
    // least one pixel wide so that a label whose margins use up its width still gives a valid
    // rectangle to wrap in.
    return metrics.boundingRect(QRect(0, 0, std::max(1, width), 1 << 20), Qt::TextWordWrap, text)
        .size();
}

// Returns nothing when the text fits. An exact fit passes: 80x16 fits in 80x16, while 81x16 is
// reported.
std::optional<std::string> doesNotFit(const QSize& needed, const QRect& room) {
    if (needed.width() <= room.width() && needed.height() <= room.height()) {
        return std::nullopt;
    }
    return "text needs " + sizeText(needed) + ", has " + sizeText(room.size());
}

std::optional<std::string> labelFault(const QLabel& label) {
    if (label.text().isEmpty()) {
        return std::nullopt;
    }
    const QFontMetrics metrics(label.font());
    QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(),
                                               -label.margin());
    // A framed label sets its text in by half an "x" (QLabel's own indent).
    if (label.frameWidth() > 0 && label.indent() < 0) {
        // Only the right edge moves, as just the width of the room matters here. With an "x" 7
        // pixels wide the room loses 3. A negative indent is Qt's sign that none was set.
        room.adjust(0, 0, -metrics.horizontalAdvance(QLatin1Char('x')) / 2, 0);
    }
    // The reduced room width is also the wrapping width, so a narrower label needs more lines and
    // usually fails on height rather than width.
    return doesNotFit(textSize(metrics, label.text(), room.width(), label.wordWrap()), room);
}

std::optional<std::string> pushButtonFault(const QAbstractButton& button) {
    const QString text = drawnText(button.text());
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const QFontMetrics metrics(button.font());
    QSize needed = metrics.size(Qt::TextShowMnemonic, text);
    if (!button.icon().isNull()) {
        // The picture as drawn (never larger than it is) and the gap after it.
        needed.rwidth() += button.icon().actualSize(button.iconSize()).width() + 4;
    }
    // Inside the button's frame.
    const int frame = button.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    // A button of 80x24 with a frame of 2 leaves 76x20 for its text and icon.
    const QRect room = button.rect().adjusted(frame, frame, -frame, -frame);
    return doesNotFit(needed, room);
}

std::optional<std::string> checkableFault(const QAbstractButton& button, bool radio) {
    const QString text = drawnText(button.text());
    if (text.isEmpty()) {
        return std::nullopt;
    }
    QStyleOptionButton option;
    // The option carries the widget's state, font and direction to the style, which then works out
    // where the text goes beside the check or radio mark.
    option.initFrom(&button);
    option.rect = button.rect();
    option.text = button.text();
    const QRect room = button.style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, &button);
    const QFontMetrics metrics(button.font());
    // Wrapping is read from a dynamic property on the button. When the property was never set, the
    // empty value converts to false and the text is measured unwrapped.
    return doesNotFit(textSize(metrics, text, room.width(), button.property("wordWrap").toBool()),
                      room);
}

std::optional<std::string> frameFault(const QGroupBox& box) {
    if (box.title().isEmpty()) {
        return std::nullopt;
    }
    const QFontMetrics metrics(box.font());
    // The title stands in from the frame's corner by the style's indent.
    const QSize needed(metrics.horizontalAdvance(drawnText(box.title())) + 16, metrics.height());
    // The title is measured against the box's full rectangle, so a height fault arises only when
    // the box is lower than one line of its font.
    return doesNotFit(needed, box.rect());
}

// A box of one line of text shows the whole height of its font.
std::optional<std::string> lineFault(const QWidget& box) {
    const QFontMetrics metrics(box.font());
    // A needed width of 0 leaves the width out of the test, since such a box can scroll or shorten
    // its content. The 2 pixels are added to the font height.
    const QSize needed(0, metrics.height() + 2);
    return doesNotFit(needed, box.rect());
}

std::optional<std::string> tabFault(const qt::TabRows& tabs) {
    const QFontMetrics metrics(tabs.font());
    for (int i = 0; i < tabs.count(); ++i) {
        const QRect tab = tabs.rowTabRect(i);
        // Position is tested before the text, and the first tab at fault ends the check, so one
        // strip gives at most one fault.
        if (!tabs.rect().contains(tab)) {
            return "tab \"" + tabs.tabText(i).toStdString() + "\" at " + rectText(tab) +
                   " lies outside the strip";
        }
        // The text's rectangle is cut to the tab's own, so room reaching beyond the tab does not
        // count.
        if (auto fault = doesNotFit(metrics.size(0, tabs.tabText(i)), tabs.rowTextRect(i) & tab)) {
            return "tab \"" + tabs.tabText(i).toStdString() + "\": " + *fault;
        }
    }
    return std::nullopt;
}

// Each column header shows its whole caption, and no column group begins
// with a column cut at the cells' right edge (the group before it reaches
// to that edge instead).
std::optional<std::string> gridFault(const ui::Grid& grid, const QTableView& table) {
    const QHeaderView& header = *table.horizontalHeader();
    const QFontMetrics metrics(header.font());
    // Doubled because the header keeps this margin on both sides of the caption.
    const int margins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const int page = table.viewport()->width();
    // The last visible column seen, or -1 before the first. Hidden columns leave it unchanged, so
    // groups are compared between columns that stand next to each other on screen.
    int previous = -1;
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (header.isSectionHidden(c)) {
            continue;
        }
        const QString caption = QString::fromStdString(grid.column(c).caption);
        const int needed = metrics.horizontalAdvance(caption) + margins;
        if (needed > header.sectionSize(c)) {
            return "column \"" + caption.toStdString() + "\" needs " + std::to_string(needed) +
                   ", has " + std::to_string(header.sectionSize(c));
        }
        const int left = header.sectionViewportPosition(c);
        // With a page of 300, a column at 260 that is 80 wide ends at 340 and is cut after 40
        // pixels. One that starts at 300 or later is wholly out of view and passes, as does one
        // that ends exactly at 300. The first visible column is exempt because nothing stands
        // before it.
        if (previous >= 0 && grid.column(c).group != grid.column(previous).group && left < page &&
            left + header.sectionSize(c) > page) {
            return "column \"" + caption.toStdString() + "\" begins its group cut at " +
                   std::to_string(page - left) + " pixels";
        }
        previous = c;
    }
    return std::nullopt;
}

// Picks the measurement by control kind, so the kind must match the widget's class as in
// carriesText. Kinds that reach the default, such as list boxes, are not measured here.
std::optional<std::string> captionFault(const ui::Control& control, const QWidget& widget) {
    switch (control.kind()) {
        case ControlKind::Label:
        case ControlKind::Panel3D:
            return labelFault(static_cast<const QLabel&>(widget));
        case ControlKind::CommandButton:
            return pushButtonFault(static_cast<const QAbstractButton&>(widget));
        case ControlKind::CheckBox:
            return checkableFault(static_cast<const QAbstractButton&>(widget), false);
        case ControlKind::OptionButton:
            return checkableFault(static_cast<const QAbstractButton&>(widget), true);
        case ControlKind::Frame:
            return frameFault(static_cast<const QGroupBox&>(widget));
        case ControlKind::ComboBox:
        case ControlKind::DataCombo:
        case ControlKind::DatePicker:
            return lineFault(widget);
        case ControlKind::TextBox:
            // A text box whose widget is not a line edit is skipped, since the one-line height
            // rule does not apply to it.
            return qobject_cast<const QLineEdit*>(&widget) != nullptr ? lineFault(widget)
                                                                      : std::nullopt;
        case ControlKind::TabStrip:
            // A reference cast throws std::bad_cast when the widget is of another class, so a
            // mismatch stops the check instead of passing unnoticed.
            return tabFault(dynamic_cast<const qt::TabRows&>(widget));
        case ControlKind::Grid:
            return gridFault(static_cast<const ui::Grid&>(control),
                             static_cast<const QTableView&>(widget));
        default:
            return std::nullopt;
    }
}

// Where the window stands: the screen for a window of its own, the main
// window's area for a child window.
std::optional<std::string> windowFault(const QWidget& window) {
    if (const auto* child = qobject_cast<const QMdiSubWindow*>(&window)) {
        const QWidget* area = child->mdiArea() != nullptr ? child->mdiArea()->viewport() : nullptr;
        // The child's geometry is relative to the area's viewport, so the two rectangles can be
        // compared directly. A child that belongs to no area has nothing to be measured against
        // and passes.
        if (area == nullptr || area->rect().contains(child->geometry())) {
            return std::nullopt;
        }
        return "child window " + rectText(child->geometry()) + " in an area of " +
               sizeText(area->size());
    }
    const QScreen* screen = window.screen();
    // The frame geometry includes the title bar and borders, so a window whose title bar is off
    // the screen fails even if its client area is in view.
    if (screen == nullptr || screen->geometry().contains(window.frameGeometry())) {
        return std::nullopt;
    }
    return "window " + rectText(window.frameGeometry()) + " on a screen of " +
           sizeText(screen->geometry().size());
}

// How far short of the client area's right and bottom edges its controls
// end (a control beyond an edge counts as reaching it).
QSize marginsLeft(const ui::Form& form, const qt::Renderer& renderer, const QWidget& client) {
    int right = 0;
    int bottom = 0;
    // Only controls standing directly on the form are asked for. Those in a container have
    // geometry relative to that container, which could not be compared with the client's edges.
    for (const auto* control : form.controlsIn(nullptr)) {
        const QWidget* widget = renderer.controlWidget(*control);
        if (widget != nullptr && widget->isVisibleTo(&client) && widget->width() > 0 &&
            widget->height() > 0) {
            // QRect::right() is the last pixel inside, hence the 1. A control whose last pixel is
            // 389 ends at 390 and leaves 10 in a client 400 wide.
            right = std::max(right, widget->geometry().right() + 1);
            bottom = std::max(bottom, widget->geometry().bottom() + 1);
        }
    }
    return QSize(std::max(0, client.width() - right), std::max(0, client.height() - bottom));
}

}  // namespace

// The switch has no default, which lets a compiler warn about a rule without a name. A value
// outside the enumeration gives "?".
const char* ruleName(Rule rule) {
    switch (rule) {
        case Rule::Inside:
            return "outside its container";
        case Rule::Caption:
            return "text cut";
        case Rule::Overlap:
            return "overlaps";
        case Rule::Across:
            return "lies across the edge of";
        case Rule::ClientSize:
            return "form size is not the client area";
        case Rule::OnScreen:
            return "window off screen";
        case Rule::Follows:
            return "controls left behind in a grown window";
    }
    return "?";
}

std::vector<LayoutFault> layoutFaults(const ui::Form& form, const qt::Renderer& renderer) {
    std::vector<LayoutFault> faults;
    QWidget* window = renderer.formWindow(form);
    QWidget* client = renderer.formClientArea(form);
    // Without a visible window the geometry means nothing, so this single fault is returned and
    // the other checks are not run.
    if (window == nullptr || client == nullptr || !window->isVisible()) {
        faults.push_back({Rule::OnScreen, "", "", "the form has no window on the screen"});
        return faults;
    }
    if (auto fault = windowFault(*window)) {
        faults.push_back({Rule::OnScreen, "", "", *fault});
    }
    const QSize formClient(qt::twipsToPixels(form.scaleWidth()),
                           qt::twipsToPixels(form.scaleHeight()));
    // The main window's size for its form is the area its child windows
    // share, beside the strip its own aligned controls (the side bar) fill.
    const QWidget* sized = client;
    if (form.kind() == ui::FormKind::MdiMain) {
        sized = window->findChild<QMdiArea*>();
    }
    // One pixel of difference is allowed each way, since turning twips into pixels rounds. A main
    // window with no child area is reported here too, through the null test.
    if (sized == nullptr || std::abs(formClient.width() - sized->width()) > 1 ||
        std::abs(formClient.height() - sized->height()) > 1) {
        faults.push_back(
            {Rule::ClientSize, "", "",
             "form " + sizeText(formClient) + ", window " +
                 (sized == nullptr ? "without a child area" : sizeText(sized->size()))});
    }

    // The shown controls by the widget they stand in.
    std::map<const QWidget*, std::vector<std::pair<const ui::Control*, QWidget*>>> byArea;
    // Skips controls that are hidden, stand in a hidden parent or have no area, so controls on a
    // page not in view are not reported.
    for (const auto* control : form.controls()) {
        QWidget* widget = renderer.controlWidget(*control);
        if (widget == nullptr || !widget->isVisibleTo(window) || widget->width() <= 0 ||
            widget->height() <= 0) {
            continue;
        }
        // Grouping by parent gives the controls of a group one coordinate system. It also keeps a
        // container apart from the controls standing in it, so a frame is not reported as
        // overlapping its own contents.
        byArea[widget->parentWidget()].emplace_back(control, widget);
        const QRect area = widget->parentWidget()->rect();
        if (!area.contains(widget->geometry()) && !isScrolledPicture(*control)) {
            faults.push_back({Rule::Inside, nameOf(*control), "",
                              rectText(widget->geometry()) + " in " + sizeText(area.size())});
        }
        if (auto fault = captionFault(*control, *widget)) {
            faults.push_back({Rule::Caption, nameOf(*control), "", *fault});
        }
    }
    // The map is ordered by widget address, so the order of faults between areas can differ from
    // run to run. Tests should not depend on it.
    for (const auto& [area, shown] : byArea) {
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto& [first, firstWidget] = shown[i];
            if (!carriesText(*first, *firstWidget)) {
                continue;
            }
            const QRect text = firstWidget->geometry();
            // Starts from 0 rather than i + 1 because a label and its drawing may come in either
            // order, and the label has to be the first of the pair.
            for (std::size_t j = 0; j < shown.size(); ++j) {
                const auto& [second, secondWidget] = shown[j];
                const QRect other = secondWidget->geometry();
                // Controls that merely touch do not intersect: one ending at pixel 9 and one
                // starting at pixel 10 pass.
                if (j == i || !text.intersects(other)) {
                    continue;
                }
                // An overlap is the same seen from both sides, so it is reported only when j > i.
                // A picture box with words in it is handled here as well, even when the label lies
                // wholly inside it.
                if (carriesText(*second, *secondWidget)) {
                    if (j > i) {
                        faults.push_back({Rule::Overlap, nameOf(*first), nameOf(*second),
                                          rectText(text) + " and " + rectText(other)});
                    }
                } else if (writesOn(*first, *second) && !other.contains(text)) {
                    faults.push_back({Rule::Across, nameOf(*first), nameOf(*second),
                                      rectText(text) + " and " + rectText(other)});
                }
            }
        }
    }
    return faults;
}

// Returns no value when the window cannot be tried maximised, and an empty list when it was tried
// and nothing was wrong. The window is left maximised afterwards, so checks of its normal size
// have to come first.
std::optional<std::vector<LayoutFault>> maximisedFaults(const ui::Form& form,
                                                        const qt::Renderer& renderer) {
    QWidget* window = renderer.formWindow(form);
    QWidget* client = renderer.formClientArea(form);
    // Leaves out child windows, which are not windows of their own, the main window, and windows
    // whose equal minimum and maximum sizes fix them.
    if (window == nullptr || client == nullptr || !window->isWindow() ||
        form.kind() == ui::FormKind::MdiMain || window->minimumSize() == window->maximumSize()) {
        return std::nullopt;
    }
    // Both values must be taken before the window is maximised, as they are what the grown layout
    // and the wait below are compared with.
    const QSize before = marginsLeft(form, renderer, *client);
    const QSize normal = client->size();
    window->showMaximized();
    // The window grows as the window system answers; the form has its new
    // size once the window told it.
    const bool grown = QTest::qWaitFor(
        [&] {
            // All three must hold: the window state, a client size that has really changed, and a
            // form that has taken that size over. Measuring earlier could catch controls that have
            // not been moved yet. The wait runs the event loop for up to 60 seconds.
            return window->isMaximized() && client->size() != normal &&
                   QSize(qt::twipsToPixels(form.scaleWidth()),
                         qt::twipsToPixels(form.scaleHeight())) == client->size();
        },
        60000);
    std::vector<LayoutFault> faults;
    if (!grown) {
        faults.push_back({Rule::Follows, "", "", "the window was not maximised"});
        return faults;
    }
    const QSize after = marginsLeft(form, renderer, *client);
    // A few pixels: rounding, and a margin of the design that a control
    // reaching beyond the edge hid before.
    constexpr int kSlack = 8;
    // Only a margin that grew is a fault, for it means the controls did not follow the edge. With
    // 12 pixels before, 20 after still passes and 21 is reported.
    if (after.width() > before.width() + kSlack || after.height() > before.height() + kSlack) {
        faults.push_back({Rule::Follows, "", "",
                          "window " + sizeText(client->size()) + " leaves " + sizeText(after) +
                              " at its right and bottom, " + sizeText(before) + " before"});
    }
    // The ordinary rules are run again at the new size, so text cut or controls overlapping only
    // in the grown window are found too.
    for (auto& fault : layoutFaults(form, renderer)) {
        faults.push_back(std::move(fault));
    }
    return faults;
}

}  // namespace tavora::app::testing
