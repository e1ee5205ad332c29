#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <functional>

namespace tavora::qt {

// A combo box that tells when its list opens and closes.
class ModelComboBox : public QComboBox {
  public:
    using QComboBox::QComboBox;

    // The user's opening and closing of the list reach the model (its
    // DroppedDown, userDropDown, userCloseUp) through `fromUser`.
    template <class Model>
    void reportPopups(Model& model, std::function<void(const std::function<void()>&)> fromUser) {
        onPopup_ = [&model, fromUser = std::move(fromUser)](bool open) {
            if (open != model.droppedDown()) {
                fromUser([&] { open ? model.userDropDown() : model.userCloseUp(); });
            }
        };
    }

    // Opens or closes the list as the model says (a hidden box opens none).
    void showDroppedDown(bool open) {
        if (open && isVisible() && !view()->isVisible()) {
            showPopup();
        } else if (!open && view()->isVisible()) {
            hidePopup();
        }
    }

    void showPopup() override {
        if (onPopup_) {
            onPopup_(true);
        }
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        if (onPopup_) {
            onPopup_(false);
        }
    }

  private:
    std::function<void(bool open)> onPopup_;
};

}  // namespace tavora::qt
