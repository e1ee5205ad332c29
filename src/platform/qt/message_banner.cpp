/*
 * Builds a modal window showing one rich-text document beside a strip with a single button. The
 * constructor does nearly all the work: it loads the document, or puts the error's description in
 * its place, joins the two halves and centres the result on the primary screen. Closing runs
 * through the button's click handler, which empties the text and accepts the dialog.
 */
#include "platform/qt/message_banner.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/basic/error.h"
#include "platform/qt/convert.h"
#include "platform/qt/rich_text_document.h"
#include "platform/sys/rich_text.h"
#include "platform/ui/types.h"

namespace tavora::qt {

MessageBanner::MessageBanner(const std::string& path, const std::string& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      text_(new QTextBrowser),
      close_(new QPushButton) {
    setWindowTitle(toQString(caption));
    setModal(true);
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, toQColor(0x00E6A584));
    setPalette(back);

    text_->setFixedSize(twipsToPixels(6510), twipsToPixels(4680));
    text_->setOpenExternalLinks(false);
    try {
        showTextDocument(*text_, sys::loadRichText(path));
    } catch (const basic::Error& e) {
        text_->setPlainText("The document could not be shown: " + toQString(e.description()));
    }

    auto* side = new QWidget;
    side->setAutoFillBackground(true);
    QPalette sideBack = side->palette();
    sideBack.setColor(QPalette::Window, toQColor(0x00DAEDF2));
    side->setPalette(sideBack);
    close_->setObjectName("Command2");
    close_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    close_->setIconSize(QSize(32, 32));
    close_->setToolTip("Click here to return to the previous screen.");
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->addWidget(close_);
    sideLayout->addStretch(1);
    connect(close_, &QPushButton::clicked, this, [this] {
        text_->clear();
        accept();
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // The layout hands both parentless widgets to the dialog, which then deletes them with itself.
    layout->addWidget(text_);
    layout->addWidget(side);
    resize(twipsToPixels(8175), twipsToPixels(4815));
    if (const auto* screen = QGuiApplication::primaryScreen()) {
        // The size must be set before this, since rect() is read here: a 600 by 400 window on a
        // 1920 by 1080 screen goes to (959 - 299, 539 - 199) = (660, 340).
        move(screen->geometry().center() - rect().center());
    }
}

// Not passing the call on to QDialog means that Esc, too, ends the dialog as accepted.
void MessageBanner::reject() {
    close_->click();
}

}  // namespace tavora::qt
