// Views of tab strips and the side bar.
#include <QAbstractButton>
#include <QFontMetrics>
#include <QListWidget>
#include <QTabBar>
#include <QToolBox>
#include <algorithm>

#include "platform/qt/control_views.h"
#include "platform/qt/convert.h"
#include "platform/qt/tab_rows.h"
#include "platform/ui/images.h"
#include "platform/ui/side_bar.h"
#include "platform/ui/tab_strip.h"

namespace tavora::qt {

namespace {

class TabStripView : public ControlView {
  public:
    TabStripView(ui::TabStrip& tabs, Renderer& renderer)
        : ControlView(tabs, renderer), tabs_(tabs) {}

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        auto* w = static_cast<TabRows*>(widget());
        const QSignalBlocker block(w);
        if (property == ui::Property::Style) {
            w->setTabsPerRow(tabs_.tabsPerRow());
        }
        if (property == ui::Property::List) {
            while (w->count() > 0) {
                w->removeTab(0);
            }
            for (int i = 0; i < tabs_.tabCount(); ++i) {
                w->addTab(toQString(tabs_.tab(i).caption));
                w->setTabToolTip(i, toQString(tabs_.tab(i).toolTipText));
            }
        }
        if (property == ui::Property::List || property == ui::Property::Value ||
            property == ui::Property::ListIndex) {
            w->setCurrentIndex(tabs_.selectedIndex());
        }
    }

  protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* w = new TabRows(parent);
        QObject::connect(w, &QTabBar::currentChanged, this,
                         [this](int index) { fromUser([&] { tabs_.userSelect(index); }); });
        return w;
    }

  private:
    ui::TabStrip& tabs_;
};

// Groups of icon items, one open at a time.
class SideBarView : public ControlView {
  public:
    SideBarView(ui::SideBar& bar, Renderer& renderer) : ControlView(bar, renderer), bar_(bar) {}

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        auto* w = static_cast<QToolBox*>(widget());
        const QSignalBlocker block(w);
        if (property == ui::Property::List || property == ui::Property::Groups ||
            property == ui::Property::Picture) {
            rebuild(*w);
        }
        if (bar_.currentGroup() >= 0 && bar_.currentGroup() < w->count()) {
            w->setCurrentIndex(bar_.currentGroup());
        }
    }

  protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* w = new QToolBox(parent);
        QObject::connect(w, &QToolBox::currentChanged, this,
                         [this](int group) { fromUser([&] { bar_.userOpenGroup(group); }); });
        return w;
    }

  private:
    // A tile's click takes no keys, as a menu takes none: the control that
    // has them (a cell's editor) keeps them and its text, and meets the
    // tile's command as it meets the menu's.  Tab still reaches the list
    // (and the scroll area QToolBox puts around it), and the arrows move in
    // it.
    static void keysByTabOnly(QListWidget& list, QToolBox& box) {
        for (QWidget* w = &list; w != nullptr && w != &box; w = w->parentWidget()) {
            if ((w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
                w->setFocusPolicy(Qt::TabFocus);
            }
        }
    }

    void rebuild(QToolBox& box) {
        while (box.count() > 0) {
            auto* page = box.widget(0);
            box.removeItem(0);
            page->deleteLater();
        }
        const auto* images = bar_.imageList();
        const auto& groups = bar_.groups();
        for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
            auto* list = new QListWidget;
            list->setViewMode(QListView::IconMode);
            list->setFlow(QListView::TopToBottom);
            list->setMovement(QListView::Static);
            list->setWrapping(false);
            list->setIconSize(QSize(32, 32));
            list->setSpacing(6);
            // An entry opens a screen and is no state of its own: it is never
            // left marked, so no entry names a screen that is not shown.
            list->setSelectionMode(QAbstractItemView::NoSelection);
            QPalette palette = widget()->palette();
            palette.setColor(QPalette::Disabled, QPalette::Text, QColor(150, 150, 150));
            list->setPalette(palette);
            // Every entry is as wide as the widest caption, so the pictures
            // stand centred in one column.
            const auto& items = groups[static_cast<std::size_t>(g)].items;
            const QFontMetrics metrics(list->font());
            int cellWidth = 32;
            for (const auto& item : items) {
                cellWidth = std::max(cellWidth, metrics.horizontalAdvance(toQString(item.caption)));
            }
            const QSize cell(cellWidth + 12, 32 + metrics.height() + 12);
            for (const auto& item : items) {
                QIcon icon;
                if (images != nullptr && item.image >= 0 && item.image < images->count()) {
                    icon = QIcon(toQString(images->picture(item.image).path));
                }
                auto* entry = new QListWidgetItem(icon, toQString(item.caption), list);
                entry->setTextAlignment(Qt::AlignHCenter);
                entry->setSizeHint(cell);
                if (!item.enabled) {
                    entry->setFlags(entry->flags() & ~Qt::ItemIsEnabled);
                }
            }
            QObject::connect(list, &QListWidget::itemClicked, this,
                             [this, g, list](QListWidgetItem* it) {
                                 const int row = list->row(it);
                                 fromUser([&] { bar_.userItemClick(g, row); });
                             });
            box.addItem(list, toQString(groups[static_cast<std::size_t>(g)].caption));
            keysByTabOnly(*list, box);
        }
        // A bar of one group needs no group headers to switch between.
        const bool single = groups.size() == 1;
        for (auto* header : box.findChildren<QAbstractButton*>("qt_toolbox_toolboxbutton")) {
            header->setVisible(!single);
        }
    }

    ui::SideBar& bar_;
};

// Controls without a face of their own (timers, image lists, data controls),
// and kinds shown as a plain panel until they get one.
class PlainView : public ControlView {
  public:
    using ControlView::ControlView;

  protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* w = new QFrame(parent);
        w->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        const auto kind = model().kind();
        if (kind == ui::ControlKind::Timer || kind == ui::ControlKind::ImageList ||
            kind == ui::ControlKind::DataControl) {
            w->setFixedSize(0, 0);
        }
        return w;
    }
};

}  // namespace

std::unique_ptr<ControlView> makeNavigationView(ui::Control& control, Renderer& renderer) {
    switch (control.kind()) {
        case ui::ControlKind::TabStrip:
            return std::make_unique<TabStripView>(static_cast<ui::TabStrip&>(control), renderer);
        case ui::ControlKind::SideBar:
            return std::make_unique<SideBarView>(static_cast<ui::SideBar&>(control), renderer);
        default:
            return std::make_unique<PlainView>(control, renderer);
    }
}

std::unique_ptr<ControlView> makeControlView(ui::Control& control, Renderer& renderer) {
    for (auto make : {makeButtonView, makeTextView, makeRangeView, makePictureView, makeDataView}) {
        if (auto view = make(control, renderer)) {
            return view;
        }
    }
    return makeNavigationView(control, renderer);
}

}  // namespace tavora::qt
