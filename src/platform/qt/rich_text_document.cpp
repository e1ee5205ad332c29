/*
 * Turns a read rich-text document into the blocks, lists and character formats of a Qt text
 * document. One cursor goes down the paragraphs in order: it sets or inserts the block, joins it
 * to a list when it is a bullet, then writes the runs into it. The target is cleared first, so
 * filling it twice does not append. A view is shown through the same filling and then put back to
 * its start.
 */
#include "platform/qt/rich_text_document.h"

#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

#include "platform/qt/convert.h"

namespace tavora::qt {

namespace {

Qt::Alignment paragraphAlignment(sys::ParagraphAlignment alignment) {
    switch (alignment) {
        case sys::ParagraphAlignment::Center:
            return Qt::AlignHCenter;
        case sys::ParagraphAlignment::Right:
            return Qt::AlignRight;
        case sys::ParagraphAlignment::Justify:
            return Qt::AlignJustify;
        case sys::ParagraphAlignment::Left:
            break;
    }
    return Qt::AlignLeft;
}

QTextCharFormat charFormat(const sys::TextStyle& style) {
    draw::FontSpec font;
    font.name = style.fontName;
    font.size = style.pointSize;
    font.bold = style.bold;
    font.italic = style.italic;
    font.underline = style.underline;
    QTextCharFormat format;
    format.setFont(toQFont(font));
    format.setForeground(QColor(style.color.red, style.color.green, style.color.blue));
    return format;
}

}  // namespace

void fillTextDocument(QTextDocument& target, const sys::RichDocument& source) {
    target.clear();
    QTextCursor cursor(&target);
    QTextList* list = nullptr;
    bool first = true;
    // A twip is 1/1440 inch, so at 96 pixels to the inch 15 twips make a pixel: an indent of 720
    // twips becomes 48 pixels.
    constexpr double kPixelsPerTwip = 1.0 / 15;
    for (const auto& paragraph : source.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(paragraphAlignment(paragraph.alignment));
        // A bullet's own indents are passed over, since the list format indents its items.
        if (!paragraph.bullet) {
            block.setLeftMargin(paragraph.leftIndentTwips * kPixelsPerTwip);
            block.setTextIndent(paragraph.firstLineIndentTwips * kPixelsPerTwip);
        }
        // A cleared document still holds one empty block. The first paragraph takes it over;
        // inserting a block there would leave a blank line on top.
        if (first) {
            cursor.setBlockFormat(block);
            first = false;
        } else {
            cursor.insertBlock(block);
        }
        if (paragraph.bullet) {
            // Bullets that follow each other share one list; a plain paragraph between them resets
            // the pointer, so the next bullet opens a new list.
            if (list == nullptr) {
                QTextListFormat listFormat;
                listFormat.setStyle(QTextListFormat::ListDisc);
                list = cursor.createList(listFormat);
            } else {
                list->add(cursor.block());
            }
        } else {
            list = nullptr;
        }
        for (const auto& run : paragraph.runs) {
            QString text = toQString(run.text);
            // insertText starts a new block at a newline, which would split the paragraph; a line
            // separator breaks the line inside it.
            text.replace('\n', QChar::LineSeparator);
            cursor.insertText(text, charFormat(run.style));
        }
    }
}

void showTextDocument(QTextEdit& view, const sys::RichDocument& source) {
    fillTextDocument(*view.document(), source);
    view.moveCursor(QTextCursor::Start);
    view.verticalScrollBar()->setValue(0);
}

}  // namespace tavora::qt
