// Views of the grid, data-bound lists, list views, rich-text boxes and charts.
#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTextEdit>
#include <QTreeWidget>
#include <optional>
#include <vector>

#include "platform/draw/canvas.h"
#include "platform/qt/canvas_painter.h"
#include "platform/qt/control_views.h"
#include "platform/qt/convert.h"
#include "platform/qt/edit_field_view.h"
#include "platform/qt/event_delivery.h"
#include "platform/qt/grid_table.h"
#include "platform/qt/key_handed_on.h"
#include "platform/qt/key_interval.h"
#include "platform/qt/model_combo_box.h"
#include "platform/qt/renderer.h"
#include "platform/qt/rich_text_document.h"
#include "platform/ui/chart.h"
#include "platform/ui/data_combo.h"
#include "platform/ui/grid.h"
#include "platform/ui/images.h"
#include "platform/ui/list_view.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/type_ahead.h"

namespace tavora::qt {

namespace {

// The column headers with the grid's caption in a band above them, as wide
// as the grid's cells; without a caption only the headers.
class CaptionedHeader : public QHeaderView {
  public:
    explicit CaptionedHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    void setCaption(const QString& caption) {
        if (caption == caption_) {
            return;
        }
        caption_ = caption;
        // The table sets its cells below the header's new height.
        emit geometriesChanged();
        viewport()->update();
    }

    QSize sizeHint() const override {
        QSize size = QHeaderView::sizeHint();
        size.rheight() += captionHeight();
        return size;
    }

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        QHeaderView::paintSection(painter, rect.adjusted(0, captionHeight(), 0, 0), logicalIndex);
    }
    void paintEvent(QPaintEvent* event) override {
        QHeaderView::paintEvent(event);
        if (caption_.isEmpty()) {
            return;
        }
        QPainter painter(viewport());
        QStyleOptionHeader band;
        band.initFrom(this);
        band.rect = QRect(0, 0, viewport()->width(), captionHeight());
        band.text = caption_;
        band.textAlignment = Qt::AlignCenter;
        band.position = QStyleOptionHeader::OnlyOneSection;
        style()->drawControl(QStyle::CE_Header, &band, &painter, this);
    }

  private:
    int captionHeight() const { return caption_.isEmpty() ? 0 : fontMetrics().height() + 6; }

    QString caption_;
};

// The boxes at the left of the rows: a click on one picks its row, and the
// current row's box carries a pointer.  Rows keep the grid's height.
class RowSelectors : public QHeaderView {
  public:
    explicit RowSelectors(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
        setSectionsClickable(true);
        setHighlightSections(true);
        setSectionResizeMode(QHeaderView::Fixed);
    }

    void showCurrentRow(int row) {
        current_ = row;
        viewport()->update();
    }

  protected:
    // A drag over the selectors picks no other row than the press did.
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() == Qt::NoButton) {
            QHeaderView::mouseMoveEvent(event);
        }
    }
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        if (logicalIndex != current_) {
            return;
        }
        const int half = std::max(2, std::min(rect.width(), rect.height()) / 3);
        const QPoint middle = rect.center();
        const QPoint pointer[] = {{middle.x() - half / 2, middle.y() - half},
                                  {middle.x() - half / 2, middle.y() + half},
                                  {middle.x() + half / 2 + 1, middle.y()}};
        painter->save();
        // The section's painting leaves the painter clipped to nothing.
        painter->setClipRect(rect);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::ButtonText));
        painter->drawPolygon(pointer, 3);
        painter->restore();
    }

  private:
    int current_ = -1;
};

class GridView : public ControlView {
    // The height of a row when the grid leaves it to the view.
    static constexpr int kRowPixels = 18;

  public:
    GridView(ui::Grid& grid, Renderer& renderer)
        : ControlView(grid, renderer), grid_(grid), model_(grid) {
        model_.edit = [this](int row, int column, std::string text) {
            // An editor that hands its text over amid Qt's delivery of an
            // event (the view moving its current cell) has it taken after.
            if (Application::delivering() != QEvent::None) {
                fromUserAfterDelivery([this, row, column, text = std::move(text)] {
                    grid_.userEditCell(row, column, text);
                });
                return true;
            }
            bool taken = false;
            fromUser([&] { taken = grid_.userEditCell(row, column, std::move(text)); });
            return taken;
        };
    }
    // The table is deleted later than this view and its rows: it lets go of
    // them first, so that what it still does meanwhile (the delayed reset Qt
    // starts when a view's model is destroyed) selects in a model it has.
    ~GridView() override {
        if (auto* table = static_cast<QTableView*>(widget())) {
            table->setModel(nullptr);
        }
    }
    GridView(const GridView&) = delete;
    GridView& operator=(const GridView&) = delete;

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        auto* table = static_cast<QTableView*>(widget());
        const QSignalBlocker block(table->selectionModel());
        switch (property) {
            case ui::Property::Caption:
                static_cast<CaptionedHeader*>(table->horizontalHeader())
                    ->setCaption(toQString(grid_.caption()));
                break;
            case ui::Property::Columns:
            case ui::Property::Rows: {
                // The rows shown afresh close a cell's editor: the keys stay
                // with the table that had them.  One open while another
                // window has the keys opens again on its cell, with its text.
                QWidget* focus = QApplication::focusWidget();
                const bool focused =
                    focus != nullptr && (focus == table || table->isAncestorOf(focus));
                static_cast<GridTable*>(table)->inView().beforeRows();
                if (!table->isActiveWindow()) {
                    static_cast<GridTable*>(table)->holdEditor();
                }
                model_.reset();
                if (focused && !table->hasFocus()) {
                    table->setFocus(Qt::OtherFocusReason);
                }
                for (int c = 0; c < grid_.columnCount(); ++c) {
                    table->setColumnHidden(c, !grid_.column(c).visible);
                }
                applyColumnWidths(*table);
                showSelection(*table);
                static_cast<GridTable*>(table)->reopenHeldEditor();
                static_cast<GridTable*>(table)->inView().shown();
                break;
            }
            case ui::Property::CurrentCell:
                showSelection(*table);
                static_cast<GridTable*>(table)->reopenHeldEditor();
                static_cast<GridTable*>(table)->inView().shown();
                break;
            case ui::Property::Selection:
                showSelection(*table);
                break;
            case ui::Property::PendingEdit:
                // A re-read while another window has the keys leaves what
                // is typed to the person's return.
                if (grid_.readingAgain() && !table->isActiveWindow()) {
                    static_cast<GridTable*>(table)->holdEditor();
                } else {
                    static_cast<GridTable*>(table)->commitEditor();
                }
                break;
            case ui::Property::Style:
                table->verticalHeader()->setDefaultSectionSize(
                    grid_.rowHeight() > 0 ? std::max(1, twipsToPixels(grid_.rowHeight()))
                                          : kRowPixels);
                break;
            default:
                break;
        }
    }

  protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* table = new GridTable(grid_, model_, parent);
        table->setHorizontalHeader(new CaptionedHeader(table));
        table->setVerticalHeader(new RowSelectors(table));
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::NoSelection);
        table->verticalHeader()->setDefaultSectionSize(kRowPixels);
        table->verticalHeader()->setFixedWidth(twipsToPixels(ui::kRowSelectorWidth));
        table->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
        // A press on a cell or on a row's selector picks the row (Ctrl adds
        // it to the selection or takes it out); a key moves to a row and
        // picks it.
        QObject::connect(
            table, &QTableView::pressed, this, [this, table](const QModelIndex& index) {
                const bool extend = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
                fromUser([&] {
                    // A row whose save is refused keeps the current cell.
                    if (!grid_.userSetCell(index.row(), index.column()) ||
                        grid_.row() != index.row()) {
                        return;
                    }
                    grid_.userSelectRow(index.row(), extend);
                    if (grid_.column(index.column()).button) {
                        grid_.userButtonClick(index.row(), index.column());
                    }
                });
                showSelection(*table);
            });
        QObject::connect(
            table->verticalHeader(), &QHeaderView::sectionPressed, this, [this](int row) {
                const bool extend = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
                fromUser([&] { grid_.userSelectRow(row, extend); });
            });
        table->onMove = [this, table](const QModelIndex& index) {
            fromUser([&] {
                const bool picked = index.row() == grid_.row() && grid_.isSelected(index.row());
                if (grid_.userSetCell(index.row(), index.column()) && !picked &&
                    grid_.row() == index.row()) {
                    grid_.userSelectRow(index.row());
                }
            });
            showSelection(*table);
        };
        table->onButton = [this](const QModelIndex& index) {
            fromUser([&] { grid_.userButtonClick(index.row(), index.column()); });
        };
        table->onClear = [this](const QModelIndex& index) {
            fromUser([&] { grid_.userEditCell(index.row(), index.column(), {}); });
        };
        table->onLeave = [this](bool backwards) { renderer_.tabFrom(grid_, backwards); };
        table->onEditorLeft = [this, table] {
            renderer_.afterDelivery(this, [table] { table->commitLeftEditor(); });
        };
        table->onCancelRow = [this, table] {
            fromUser([&] { grid_.userCancelRow(); });
            showSelection(*table);
        };
        return table;
    }
    bool typing() const override {
        const auto* table = static_cast<const GridTable*>(widget());
        return table != nullptr && table->editing();
    }
    bool pressEndsTyping(const QWidget& pressed) const override {
        const auto* table = static_cast<const GridTable*>(widget());
        return table != nullptr && table->pressLeavesEditor(pressed);
    }
    bool pressKeepsTyping(const QWidget& pressed) const override {
        const auto* table = static_cast<const GridTable*>(widget());
        return table != nullptr && table->editing() && table->ownScrollBar(pressed);
    }
    bool endTyping() override { return static_cast<GridTable*>(widget())->commitEditor(); }

    // A click on a cell, after the press has chosen its row.
    bool clicksOnRelease() const override { return true; }
    bool tabKey(bool backwards) override {
        return static_cast<GridTable*>(widget())->tabKey(backwards);
    }
    bool takesReturn() const override {
        const auto* table = static_cast<const GridTable*>(widget());
        return table != nullptr && table->returnPressesCell();
    }

    // ControlView watches the table's own widgets, its cells' area too.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* table = static_cast<QTableView*>(widget());
        if (!isRetired() && table != nullptr && watched == table->viewport() &&
            event->type() == QEvent::Resize) {
            applyColumnWidths(*table);
        }
        return ControlView::eventFilter(watched, event);
    }

  private:
    // The columns at the grid's widths; a column group that ends short of
    // the cells' right edge, with the next group's first column cut there,
    // reaches to the edge, so that the next group starts on the next page.
    void applyColumnWidths(QTableView& table) {
        std::vector<int> widths;
        for (int c = 0; c < grid_.columnCount(); ++c) {
            widths.push_back(twipsToPixels(grid_.column(c).width));
        }
        const int page = table.viewport()->width();
        int left = 0;
        int lastShown = -1;
        for (int c = 0; c < grid_.columnCount(); ++c) {
            if (!grid_.column(c).visible) {
                continue;
            }
            const bool groupStart =
                lastShown >= 0 && grid_.column(c).group != grid_.column(lastShown).group;
            if (groupStart && left < page && left + widths[c] > page) {
                widths[lastShown] += page - left;
                break;
            }
            left += widths[c];
            lastShown = c;
        }
        for (int c = 0; c < grid_.columnCount(); ++c) {
            table.setColumnWidth(c, widths[c]);
        }
    }

    void showSelection(QTableView& table) {
        const QSignalBlocker block(table.selectionModel());
        table.clearSelection();
        for (int row = 0; row < grid_.rowCount(); ++row) {
            if (grid_.isSelected(row)) {
                table.selectionModel()->select(
                    model_.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
        }
        const bool current = grid_.row() >= 0 && grid_.row() < grid_.rowCount();
        table.selectionModel()->setCurrentIndex(
            current ? model_.index(grid_.row(), shownColumn(table)) : QModelIndex(),
            QItemSelectionModel::NoUpdate);
        static_cast<RowSelectors*>(table.verticalHeader())
            ->showCurrentRow(current ? grid_.row() : -1);
        // The selection model's signals are blocked meanwhile: the table
        // learns of the change here.
        table.viewport()->update();
    }

    // The grid's current column, or when that is hidden (or none) the first
    // shown one: the keys move the current cell only from a shown column.
    int shownColumn(const QTableView& table) const {
        if (grid_.col() >= 0 && !table.isColumnHidden(grid_.col())) {
            return grid_.col();
        }
        for (int c = 0; c < grid_.columnCount(); ++c) {
            if (!table.isColumnHidden(c)) {
                return c;
            }
        }
        return 0;
    }

    ui::Grid& grid_;
    GridModel model_;
};

class ListViewView : public ControlView {
  public:
    ListViewView(ui::ListView& list, Renderer& renderer)
        : ControlView(list, renderer), list_(list) {}

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        auto* tree = static_cast<QTreeWidget*>(widget());
        const QSignalBlocker block(tree);
        switch (property) {
            case ui::Property::Columns:
            case ui::Property::Style:
            case ui::Property::List:
            case ui::Property::Picture:
                rebuild(*tree);
                [[fallthrough]];
            case ui::Property::ListIndex:
                tree->setCurrentItem(list_.selectedIndex() >= 0
                                         ? tree->topLevelItem(list_.selectedIndex())
                                         : nullptr);
                break;
            default:
                break;
        }
    }

  protected:
    // Return and Space act on the highlighted item as a click on it does;
    // the arrows only move the highlight.
    bool takesReturn() const override { return true; }
    bool takeKey(const QKeyEvent& key) override {
        const bool plain = !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const bool press =
            key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space;
        auto* tree = static_cast<QTreeWidget*>(widget());
        const int index = tree->indexOfTopLevelItem(tree->currentItem());
        if (!plain || !press || index < 0) {
            return false;
        }
        fromUser([&] { list_.userClickItem(index); });
        return true;
    }

    QWidget* makeWidget(QWidget* parent) override {
        auto* tree = new QTreeWidget(parent);
        tree->setRootIsDecorated(false);
        QObject::connect(tree, &QTreeWidget::itemClicked, this,
                         [this, tree](QTreeWidgetItem* item) {
                             const int index = tree->indexOfTopLevelItem(item);
                             fromUser([&] { list_.userSelect(index); });
                         });
        QObject::connect(tree->header(), &QHeaderView::sectionClicked, this,
                         [this](int column) { fromUser([&] { list_.userColumnClick(column); }); });
        return tree;
    }

  private:
    void rebuild(QTreeWidget& tree) {
        tree.clear();
        const bool report = list_.view() == ui::ListViewMode::Report;
        const auto& columns = list_.columns();
        tree.setHeaderHidden(!report || columns.empty());
        tree.setColumnCount(report ? std::max<int>(1, static_cast<int>(columns.size())) : 1);
        QStringList headers;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            headers << toQString(columns[c].text);
            tree.setColumnWidth(static_cast<int>(c), twipsToPixels(columns[c].width));
        }
        tree.setHeaderLabels(headers);
        const auto* images =
            list_.view() == ui::ListViewMode::Icon ? list_.icons() : list_.smallIcons();
        for (int i = 0; i < list_.itemCount(); ++i) {
            const auto& item = list_.item(i);
            QStringList cells{toQString(item.text)};
            if (report) {
                for (const auto& sub : item.subItems) {
                    cells << toQString(sub);
                }
            }
            auto* row = new QTreeWidgetItem(&tree, cells);
            if (!report && item.text.empty()) {
                // A blank line between items: the arrows pass over it.
                row->setFlags(Qt::NoItemFlags);
            }
            if (images != nullptr && item.icon >= 0 && item.icon < images->count()) {
                row->setIcon(0, QIcon(toQString(images->picture(item.icon).path)));
            }
        }
    }

    ui::ListView& list_;
};

class RichTextBoxView : public EditFieldView {
  public:
    RichTextBoxView(ui::RichTextBox& box, Renderer& renderer)
        : EditFieldView(box, box, renderer), box_(box) {}

    void update(ui::Property property, ui::Origin origin) override {
        const Applying applying(*this);
        auto* edit = static_cast<QTextEdit*>(widget());
        // A document or a text from code is shown afresh, with its styles.
        if (property == ui::Property::Picture ||
            (property == ui::Property::Text && origin == ui::Origin::Code)) {
            const QSignalBlocker block(edit);
            if (!box_.document().paragraphs.empty()) {
                showTextDocument(*edit, box_.document());
            } else {
                edit->setPlainText(toQString(box_.text()));
            }
            markInStep();
        }
        if (property == ui::Property::Locked) {
            edit->setReadOnly(box_.locked());
        }
        EditFieldView::update(property, origin);
    }

  protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* edit = new QTextEdit(parent);
        attach(edit);
        return edit;
    }
    bool clicksOnRelease() const override { return true; }

  private:
    ui::RichTextBox& box_;
};

// Draws the chart on a canvas the size of the control and replays it.
class ChartWidget : public QWidget {
  public:
    ChartWidget(ui::Chart& chart, QWidget* parent) : QWidget(parent), chart_(chart) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), toQColor(chart_.backColor()));
        const double tpp = screenTwipsPerPixel();
        draw::Canvas canvas(width() * tpp, height() * tpp, tpp);
        chart_.chart().drawAt(canvas, 0, 0, width() * tpp, height() * tpp);
        painter.setRenderHint(QPainter::Antialiasing);
        paintDisplayList(painter, canvas.displayList(), tpp, 1.0 / tpp);
    }

  private:
    ui::Chart& chart_;
};

class ChartView : public ControlView {
  public:
    ChartView(ui::Chart& chart, Renderer& renderer) : ControlView(chart, renderer), chart_(chart) {}

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        if (property == ui::Property::Drawing || property == ui::Property::BackColor) {
            widget()->update();
        }
    }

  protected:
    QWidget* makeWidget(QWidget* parent) override { return new ChartWidget(chart_, parent); }
    bool clicksOnRelease() const override { return true; }

  private:
    ui::Chart& chart_;
};

// A data-bound list: the list field of every row as an item, the chosen
// row as the current item.  The program's data-bound lists take no typed
// text, so the view is a drop-down list whatever the style.
class DataComboView : public ControlView {
  public:
    DataComboView(ui::DataCombo& combo, Renderer& renderer)
        : ControlView(combo, renderer), combo_(combo) {}

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        auto* w = static_cast<ModelComboBox*>(widget());
        const QSignalBlocker block(w);
        switch (property) {
            case ui::Property::Data:
            case ui::Property::Rows:
                w->clear();
                for (int r = 0; r < combo_.rowCount(); ++r) {
                    w->addItem(
                        combo_.listField().empty()
                            ? QString()
                            : toQString(combo_.rowField(r, combo_.listField()).toTextOrEmpty()));
                }
                [[fallthrough]];
            case ui::Property::CurrentCell:
                w->setCurrentIndex(combo_.listIndex());
                break;
            case ui::Property::VisibleRows:
                w->setMaxVisibleItems(std::max(1, combo_.visibleRows()));
                break;
            case ui::Property::DroppedDown:
                w->showDroppedDown(combo_.droppedDown());
                break;
            default:
                break;
        }
    }

  protected:
    // Letters typed into a drop-down list pick a row; those typed soon after
    // the last go on with its word.
    bool takeKey(const QKeyEvent& key) override {
        const std::string letters = typedLetters(key);
        if (combo_.style() != ui::ComboStyle::DropDownList || letters.empty()) {
            return false;
        }
        const bool goesOn = interval_.goesOn();
        fromUser([&] { goesOn ? combo_.userTypeOn(letters) : combo_.userType(letters); });
        return true;
    }

    QWidget* makeWidget(QWidget* parent) override {
        auto* w = new ModelComboBox(parent);
        w->reportPopups(combo_, [this](const std::function<void()>& input) { fromUser(input); });
        QObject::connect(w, &QComboBox::activated, this,
                         [this](int index) { fromUser([&] { combo_.userChoose(index); }); });
        return w;
    }

  private:
    ui::DataCombo& combo_;
    KeyInterval interval_;
};

}  // namespace

std::unique_ptr<ControlView> makeDataView(ui::Control& control, Renderer& renderer) {
    switch (control.kind()) {
        case ui::ControlKind::Grid:
            return std::make_unique<GridView>(static_cast<ui::Grid&>(control), renderer);
        case ui::ControlKind::ListView:
            return std::make_unique<ListViewView>(static_cast<ui::ListView&>(control), renderer);
        case ui::ControlKind::RichTextBox:
            return std::make_unique<RichTextBoxView>(static_cast<ui::RichTextBox&>(control),
                                                     renderer);
        case ui::ControlKind::Chart:
            return std::make_unique<ChartView>(static_cast<ui::Chart&>(control), renderer);
        case ui::ControlKind::DataCombo:
            return std::make_unique<DataComboView>(static_cast<ui::DataCombo&>(control), renderer);
        default:
            return nullptr;
    }
}

}  // namespace tavora::qt
