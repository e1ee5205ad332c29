#pragma once

#include <QTextDocument>

class QTextEdit;

#include "platform/sys/rich_text.h"

namespace tavora::qt {

// Fills `target` with a read rich-text document: runs keep their font, size,
// weight, slant, underline and colour; bullet paragraphs become a bulleted
// list; indents and alignment are kept.
void fillTextDocument(QTextDocument& target, const sys::RichDocument& source);

// Fills the view's document and shows it from its top, the caret at the start.
void showTextDocument(QTextEdit& view, const sys::RichDocument& source);

}  // namespace tavora::qt
