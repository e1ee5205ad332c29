#pragma once

#include <QDialog>
#include <string>

class QPushButton;
class QTextBrowser;

namespace tavora::qt {

// The document viewer: a rich-text document of the program folder beside a
// narrow panel whose one button closes the window.  It has no control box;
// that button, or Esc which presses it, is the only way out.  A document
// that cannot be read shows a line saying so.
class MessageBanner : public QDialog {
  public:
    MessageBanner(const std::string& path, const std::string& caption, QWidget* parent = nullptr);

    QTextBrowser* document() const { return text_; }

    void reject() override;  // Esc: the button

  private:
    QTextBrowser* text_;
    QPushButton* close_;
};

}  // namespace tavora::qt
