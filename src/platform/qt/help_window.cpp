/*
 * Renders the topics of a loaded help file as HTML in a text browser, with a contents tree and a
 * word search beside it. A request enters through open, which loads the file if needed and then
 * picks the page. Links, tree rows, search hits and Back all end in showTopic or showContents, and
 * both finish in showPage, which sets the HTML and records the page in history_. help_ is null
 * until a load succeeds and again after one fails, so the page builders check it first.
 */
#include "platform/qt/help_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/basic/error.h"
#include "platform/qt/convert.h"

namespace tavora::qt {

namespace {

// Stands for the contents page in history_ and marks heading rows in the tree. It must stay
// negative, since the tree handlers take ids from 0 up as topics.
constexpr int kContentsPage = -1;

// Text from the help file goes through here before it is put into a page, so a "<" or "&" in it
// shows as typed instead of being read as markup.
QString escaped(const std::string& text) {
    return toQString(text).toHtmlEscaped();
}

// The title is put in last, so a "%1" inside a title is not taken for a placeholder. Topic 12
// gives the address "topic:12", which the anchorClicked handler takes apart again.
QString link(const sys::HelpTopic& topic) {
    return QString("<a href=\"topic:%1\">%2</a>").arg(topic.contextId).arg(escaped(topic.title));
}

}  // namespace

// The widgets start without a parent. The tabs, layouts and splitter they are added to adopt them,
// so they are deleted with the window.
HelpWindow::HelpWindow()
    : tabs_(new QTabWidget),
      contents_(new QTreeWidget),
      query_(new QLineEdit),
      results_(new QListWidget),
      page_(new QTextBrowser) {
    setWindowTitle("Tavora Help");
    setObjectName("HelpWindow");
    resize(760, 520);

    contents_->setHeaderHidden(true);
    connect(contents_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const int id = item->data(0, Qt::UserRole).toInt();
        // Heading rows carry kContentsPage, so choosing one leaves the page as it is.
        if (id >= 0) {
            showTopic(id);
        }
    });
    connect(contents_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const int id = item->data(0, Qt::UserRole).toInt();
        if (id >= 0) {
            showTopic(id);
        }
    });

    auto* searchTab = new QWidget;
    auto* searchLayout = new QVBoxLayout(searchTab);
    auto* find = new QPushButton("Find");
    auto* row = new QHBoxLayout;
    query_->setPlaceholderText("Words to find");
    row->addWidget(query_, 1);
    row->addWidget(find);
    searchLayout->addLayout(row);
    searchLayout->addWidget(results_, 1);
    connect(find, &QPushButton::clicked, this, [this] { search(query_->text()); });
    connect(query_, &QLineEdit::returnPressed, this, [this] { search(query_->text()); });
    connect(results_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showTopic(item->data(Qt::UserRole).toInt()); });
    connect(results_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showTopic(item->data(Qt::UserRole).toInt()); });

    tabs_->addTab(contents_, "Contents");
    tabs_->addTab(searchTab, "Search");

    // With its own link handling on, the browser would try to load "topic:12" as a document.
    // Switched off, it still emits anchorClicked, and the handler below reads scheme "topic" and
    // path "12".
    page_->setOpenLinks(false);
    connect(page_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme() == "topic") {
            showTopic(url.path().toInt());
        } else if (url.scheme() == "contents") {
            showContents();
        }
    });

    auto* back = new QPushButton("Back");
    auto* contentsButton = new QPushButton("Contents");
    connect(back, &QPushButton::clicked, this, [this] {
        // The last entry is the page on show, so going back needs at least two. Both are popped
        // because showing the earlier page pushes it again: from -1, 3, 7 the pops leave -1, and
        // showTopic(3) makes it -1, 3.
        if (history_.size() > 1) {
            history_.pop_back();
            const int previous = history_.back();
            history_.pop_back();
            previous == kContentsPage ? showContents() : showTopic(previous);
        }
    });
    connect(contentsButton, &QPushButton::clicked, this, [this] { showContents(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contentsButton);
    buttons->addWidget(back);
    buttons->addStretch(1);

    auto* splitter = new QSplitter;
    splitter->addWidget(tabs_);
    splitter->addWidget(page_);
    // The page, at index 1, takes the extra width when the window grows. The starting sizes add up
    // to the window's 760.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 520});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool HelpWindow::loadFile(const std::string& file) {
    // The same file keeps its tree and history. Testing help_ as well makes a file that failed to
    // load be tried again, even if its name is still in fileName_.
    if (help_ && file == fileName_) {
        return true;
    }
    try {
        help_ = std::make_unique<sys::HelpFile>(sys::HelpFile::load(file));
    } catch (const basic::Error& e) {
        // A throwing load leaves the former file in help_, so it is dropped here; otherwise its
        // topics could still be opened under the error text.
        help_.reset();
        contents_->clear();
        page_->setHtml("<p>The help file <b>" + escaped(file) + "</b> could not be opened.</p><p>" +
                       escaped(e.description()) + "</p>");
        return false;
    }
    fileName_ = file;
    // Context ids belong to one file, so Back must not carry them over into the next.
    history_.clear();
    contents_->clear();
    for (const auto& section : help_->contents()) {
        QTreeWidgetItem* parent = nullptr;
        if (!section.heading.empty()) {
            parent = new QTreeWidgetItem(contents_, {toQString(section.heading)});
            parent->setData(0, Qt::UserRole, kContentsPage);
            parent->setExpanded(true);
        }
        for (const int id : section.contextIds) {
            const auto* topic = help_->topic(id);
            auto* item = parent != nullptr
                             ? new QTreeWidgetItem(parent, {toQString(topic->title)})
                             : new QTreeWidgetItem(contents_, {toQString(topic->title)});
            item->setData(0, Qt::UserRole, id);
        }
    }
    contents_->expandAll();
    return true;
}

void HelpWindow::open(const ui::HelpRequest& request) {
    // Handled before show(), so that a request to quit does not first bring the window up.
    if (request.command == ui::HelpCommand::Quit) {
        close();
        return;
    }
    // The window comes up before the file is read, because a failed load is reported in its page.
    show();
    raise();
    activateWindow();
    if (!loadFile(request.file)) {
        return;
    }
    switch (request.command) {
        case ui::HelpCommand::Context:
            showTopic(request.contextId);
            break;
        case ui::HelpCommand::Contents:
            showContents();
            break;
        case ui::HelpCommand::Search:
            tabs_->setCurrentIndex(1);
            query_->setFocus();
            if (history_.empty()) {
                showContents();
            }
            break;
        case ui::HelpCommand::Quit:
            break;
    }
}

void HelpWindow::showPage(const QString& html, int contextId) {
    page_->setHtml(html);
    history_.push_back(contextId);
}

// Without a loaded file this changes nothing, since showContents returns at once too.
void HelpWindow::showTopic(int contextId) {
    const auto* topic = help_ ? help_->topic(contextId) : nullptr;
    if (topic == nullptr) {
        showContents();
        return;
    }
    QString html = "<h2>" + escaped(topic->title) + "</h2>";
    // Tracks whether a <ul> is open, so neighbouring bullets share one list. "Intro", "- a", "-
    // b", "End" gives a paragraph, one list of a and b, and a paragraph; substr(2) cuts off the "-
    // ".
    bool inList = false;
    for (const auto& paragraph : topic->paragraphs) {
        const bool bullet = paragraph.starts_with("- ");
        if (bullet && !inList) {
            html += "<ul>";
        } else if (!bullet && inList) {
            html += "</ul>";
        }
        inList = bullet;
        html += bullet ? "<li>" + escaped(paragraph.substr(2)) + "</li>"
                       : "<p>" + escaped(paragraph) + "</p>";
    }
    // A topic that ends in a bullet has no later paragraph to close its list.
    if (inList) {
        html += "</ul>";
    }
    if (!topic->seeAlso.empty()) {
        html += "<p><b>See also:</b> ";
        QStringList links;
        for (const int id : topic->seeAlso) {
            links << link(*help_->topic(id));
        }
        html += links.join(", ") + "</p>";
    }
    showPage(html, contextId);
}

void HelpWindow::showContents() {
    if (!help_) {
        return;
    }
    QString html = "<h2>Contents</h2>";
    for (const auto& section : help_->contents()) {
        if (!section.heading.empty()) {
            html += "<h3>" + escaped(section.heading) + "</h3>";
        }
        html += "<ul>";
        for (const int id : section.contextIds) {
            html += "<li>" + link(*help_->topic(id)) + "</li>";
        }
        html += "</ul>";
    }
    tabs_->setCurrentIndex(0);
    showPage(html, kContentsPage);
}

void HelpWindow::search(const QString& words) {
    tabs_->setCurrentIndex(1);
    // Shows the words in the field also when a caller other than the field passes them in.
    query_->setText(words);
    results_->clear();
    if (!help_) {
        return;
    }
    const auto hits = help_->search(fromQString(words));
    for (const auto& hit : hits) {
        auto* item = new QListWidgetItem(toQString(hit.title), results_);
        item->setData(Qt::UserRole, hit.contextId);
        item->setToolTip(toQString(hit.excerpt));
    }
    if (hits.empty()) {
        // Set directly rather than through showPage, so this message does not become an entry in
        // history_.
        page_->setHtml("<p>No topic contains all of: <b>" + words.toHtmlEscaped() + "</b></p>");
    } else {
        // The first hit opens at once, while the others wait in the list.
        showTopic(hits.front().contextId);
    }
}

}  // namespace tavora::qt
