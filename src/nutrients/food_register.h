#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/basic/variant.h"
#include "platform/ui/containers.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/range_controls.h"

namespace tavora::nutrients {

// The screens that carry a food register, each with its own copy.
enum class RegisterMember { Intake, Recipe, Comparison, Pantry };

// The food a register shows: the picked food's row, or the pantry's grid row.
struct ShownFood {
    basic::Variant Weight_gm;
    basic::Variant FoodName;
    basic::Variant FoodCode;
    basic::Variant Serving_sz;
};

// The single-food Quorlin bar panel: a header line with the serving weight,
// name, code and serving size, the energy figure, one strip of bar glyphs
// coloured nutrient by nutrient, and (but in the pantry) the grams of fat,
// carbohydrate, protein and alcohol in labels below.  A left press shows
// the Nutrition Listing.  The controls are added to the screen under their
// usual names; the screen places the holder and strip with place().
class FoodRegister {
  private:
    ui::Form& form_;
    const RegisterMember member_;

  public:
    FoodRegister(ui::Form& form, RegisterMember member);
    FoodRegister(const FoodRegister&) = delete;
    FoodRegister& operator=(const FoodRegister&) = delete;

    // The food to show; nullopt while the screen has none.
    std::function<std::optional<ShownFood>()> shownFood;
    // Presses ignored besides while gRegisterActive is False (the intake
    // screen's speed-recording).
    std::function<bool()> pressesIgnored;
    // A right-button press (the comparison screen brings itself to the front).
    std::function<void()> onRightPress;

    RegisterMember member() const { return member_; }
    const std::string& screenName() const { return form_.name(); }

    // Puts the holder at (left, top) and the gram strip under it, the holder
    // `width` wide (the comparison screen widens it with the screen).
    void place(double left, double top, double width = kHolderWidth);
    static constexpr double kHolderWidth = 9435;

    void subGetData();
    void subRegisterShowBars();
    void subShowNutrients();
    void picRegister_MouseDown(const ui::MouseEventArgs& event);
    void Picture1_Click();
    void scrollBar_Change();
    // The register back at its home position, the scroll bar left as it is.
    void moveHome();
    void hideListing() { fraNutrList.setVisible(false); }

    ui::PictureBox& pctQuorlinHolder;
    ui::PictureBox& picRegister;
    ui::VScrollBar& scrollBar;  // VScroll2 on the comparison screen, else VScroll1
    ui::Frame& fraNutrList;
    ui::PictureBox& Picture1;
    // The gram strip; null in the pantry.
    ui::PictureBox* pctGramInfoBack = nullptr;
    ui::Label* lblFatGrams = nullptr;
    ui::Label* lblCarbGrams = nullptr;
    ui::Label* lblProteinGrams = nullptr;
    ui::Label* lblAlcoholGrams = nullptr;

  private:
    void addGramStrip();
    void drawHeader(const ShownFood& food);
    void drawEnergy();
    void fillGramLabels();
    void trapped(const std::function<void()>& step, const char* place);
};

}  // namespace tavora::nutrients
