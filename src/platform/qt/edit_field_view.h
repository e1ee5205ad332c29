#pragma once

#include <QString>
#include <optional>
#include <string>
#include <utility>

#include "platform/qt/control_view.h"
#include "platform/ui/text_editing.h"

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;

namespace tavora::qt {

// The view of a control with an edit field (text box, combo box, rich-text
// box), shown in a line edit or a plain or rich text edit.  Keys that type
// go to the model (KeyPress, the edit, Change), never to the widget; edits
// the widget makes itself (deleting, pasting, undoing) and the caret the
// user moves reach the model as they happen.  Whatever text and selection
// the model then holds is shown, changing only what differs: the caret stays
// where the typing left it unless the model itself moved it.
class EditFieldView : public ControlView {
  public:
    EditFieldView(ui::Control& control, ui::EditField& field, Renderer& renderer)
        : ControlView(control, renderer), field_(field) {}

    void update(ui::Property property, ui::Origin origin) override;

  protected:
    // The widget that shows the edit field (a combo box attaches its edit
    // part once it has one).
    void attach(QLineEdit* edit);
    void attach(QPlainTextEdit* edit);
    void attach(QTextEdit* edit);
    bool hasEditWidget() const { return editWidget() != nullptr; }

    bool takeKey(const QKeyEvent& key) override;
    bool takesReturn() const override { return !field_.lineBreak().empty(); }
    // The selection a box makes on getting the focus (a combo box selects
    // its text, a GotFocus handler may select it) is there for typing to
    // replace it: the first click in the box keeps it, whether that click
    // brought the focus or the box had it already, as long as neither keys
    // nor the widget itself moved the caret meanwhile.  The widget alone
    // would put the caret under the pointer, in the middle of a starting
    // text.  Later clicks place the caret.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Brings the widget's text and selection to the model's.
    void showField();
    // The widget was filled from the model some other way (a rich-text
    // document): its text now stands for the model's.
    void markInStep();

    // While the view applies the model, the widget's signals are no input.
    class Applying {
      public:
        explicit Applying(EditFieldView& view) : view_(view), outer_(view.applying_) {
            view_.applying_ = true;
        }
        ~Applying() { view_.applying_ = outer_; }
        Applying(const Applying&) = delete;
        Applying& operator=(const Applying&) = delete;

      private:
        EditFieldView& view_;
        bool outer_;
    };

  private:
    // Listens to the widget's own edits and caret.
    template <class Edit, class Edited>
    void follow(Edit* edit, Edited edited);
    // What a key types: its characters, Backspace, and Return in a field
    // of several lines; nothing for keys the widget handles itself.
    std::optional<std::string> typedKeys(const QKeyEvent& key) const;
    QWidget* editWidget() const;
    // The widget that takes the mouse: the edit, or the viewport of a box of
    // lines.
    QWidget* mouseSurface() const;
    QString widgetText() const;
    std::pair<int, int> widgetSelection() const;  // start and end
    void setWidgetSelection(int start, int end);
    void replaceWidgetText(const QString& text);
    bool inStep() const;
    void widgetEdited();
    void caretMoved();
    void reportSelection();

    ui::EditField& field_;
    // One of them: the widget or, in a combo box, its edit part.
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* plain_ = nullptr;
    QTextEdit* rich_ = nullptr;
    // The last texts known to stand for each other.
    std::string shownModelText_;
    QString shownWidgetText_;
    bool applying_ = false;
    // The box holds the selection it made on getting the focus (if any),
    // untouched.
    bool untouchedSelection_ = false;
    // The first click's press, until its release, is kept from the widget.
    bool holdingFirstClick_ = false;
};

}  // namespace tavora::qt
