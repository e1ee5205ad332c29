/*
 * Draws the picture of one food's nutrients, fills the gram labels and, on a left press, lists the
 * nutrients in numbers. The food comes from the shownFood hook, and its rows go through the shared
 * gHopNutRs, which subMakeHopNut has to fill before the energy figure, the bars or the listing
 * read it. The drawing steps run under trapped, so a failed part is reported and later parts can
 * still be drawn. The gram labels depend on gFoodCode and gIsNewFood instead. The Pantry has its
 * own layout, has no gram strip and draws even while gRegisterActive is false.
 */
#include "nutrients/food_register.h"

#include <algorithm>
#include <string>

#include "nutrients/bar_glyphs.h"
#include "nutrients/food_nutrients.h"
#include "nutrients/food_strip.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/ui/host.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::nutrients {

namespace {

constexpr double kHolderHeight = 645;
constexpr double kPantryHolderHeight = 795;
constexpr double kRegisterHeight = 1650;
constexpr double kPantryRegisterHeight = 1605;
constexpr double kScrollBarWidth = 255;
// Outside the Pantry the picture rests 30 above the holder's top edge, so its first 30 are hidden
// and subGetData starts the header below them.
constexpr double kHomeTop = -30;
constexpr double kScrollStep = 535;
constexpr double kStripStart = 600;
// Nutrients with a higher NutrOrder are left out of the number listing.
constexpr int kLastListedOrder = 21;

bool hasValue(const basic::Variant& value) {
    return !value.isNull() && !value.toTextOrEmpty().empty();
}

const char* registerToolTip(RegisterMember member) {
    switch (member) {
        case RegisterMember::Recipe:
            return "Displays the Quorlin for the ingredient selected above.";
        case RegisterMember::Pantry:
            return "Displays the Quorlin for the selected food in the pantry.";
        default:
            return "Displays the Quorlin for the food selected above.";
    }
}

const char* listingToolTip(RegisterMember member) {
    switch (member) {
        case RegisterMember::Recipe:
            return "Click on me to hide.";
        case RegisterMember::Comparison:
            return "Displays the nutrition listing in numbers for the food you have selected.  "
                   "Click here again to hide this list.";
        case RegisterMember::Pantry:
            return "Click on me to hide me.";
        default:
            return "";
    }
}

// One gram label and the caption before it on the strip.
struct GramLabel {
    const char* caption;
    const char* name;
    draw::Color captionColor;
    draw::Color valueColor;
    double left;
};
// The order must match the `values` array in addGramStrip, which pairs the two by index.
constexpr GramLabel kGramLabels[] = {
    {"Fat:", "lblFatGrams", draw::rgb(153, 0, 0), draw::rgb(128, 0, 0), 120},
    {"Carbohydrate:", "lblCarbGrams", draw::rgb(0, 170, 0), draw::rgb(0, 128, 0), 1900},
    {"Protein:", "lblProteinGrams", draw::rgb(0, 51, 255), draw::rgb(0, 0, 255), 4300},
    {"Alcohol:", "lblAlcoholGrams", draw::rgb(255, 102, 255), draw::rgb(255, 0, 255), 6300},
};

}  // namespace

// A parent has to exist before the controls placed in it: the holder before the picture, the frame
// before Picture1. In the Pantry the scroll bar is a child of the picture itself, which place,
// drawHeader and scrollBar_Change allow for.
FoodRegister::FoodRegister(ui::Form& form, RegisterMember member)
    : form_(form),
      member_(member),
      pctQuorlinHolder(form.add<ui::PictureBox>("pctQuorlinHolder")),
      picRegister(form.add<ui::PictureBox>("picRegister", &pctQuorlinHolder)),
      scrollBar(form.add<ui::VScrollBar>(
          member == RegisterMember::Comparison ? "VScroll2" : "VScroll1",
          member == RegisterMember::Pantry ? static_cast<ui::Control*>(&picRegister)
                                           : &pctQuorlinHolder)),
      fraNutrList(form.add<ui::Frame>("fraNutrList")),
      Picture1(form.add<ui::PictureBox>("Picture1", &fraNutrList)) {
    const bool pantry = member == RegisterMember::Pantry;
    pctQuorlinHolder.setBackColor(draw::rgb(192, 192, 192));
    pctQuorlinHolder.setBordered(false);
    picRegister.setBackColor(draw::colors::White);
    picRegister.setAutoRedraw(true);
    picRegister.setBordered(false);
    picRegister.setFont(arialFont(7.5));
    picRegister.setToolTipText(registerToolTip(member));
    scrollBar.setMax(3);
    scrollBar.setSmallChange(1);
    scrollBar.setLargeChange(1);
    fraNutrList.setCaption("Nutrition Listing");
    fraNutrList.setFont(arialFont(7.5, true));
    fraNutrList.setVisible(false);
    fraNutrList.setToolTipText(member == RegisterMember::Comparison ? listingToolTip(member) : "");
    fraNutrList.move(0, 0, 3216, 6300);
    Picture1.move(108, 240, 3000, 6000);
    Picture1.setBackColor(draw::colors::White);
    Picture1.setAutoRedraw(true);
    Picture1.setFont(arialFont(7.5, true));
    Picture1.setToolTipText(listingToolTip(member));
    // The strip must exist before place, which moves it only when there is one. In the Pantry
    // pctGramInfoBack stays null, and the later tests of it skip the labels.
    if (!pantry)
        addGramStrip();
    place(0, 0);

    picRegister.onMouseDown = [this](const ui::MouseEventArgs& event) {
        picRegister_MouseDown(event);
    };
    Picture1.onClick = [this] { Picture1_Click(); };
    scrollBar.onChange = [this] { scrollBar_Change(); };
}

void FoodRegister::addGramStrip() {
    pctGramInfoBack = &form_.add<ui::PictureBox>("pctGramInfoBack");
    pctGramInfoBack->setBackColor(draw::colors::White);
    pctGramInfoBack->setBordered(false);
    ui::Label** values[] = {&lblFatGrams, &lblCarbGrams, &lblProteinGrams, &lblAlcoholGrams};
    for (std::size_t i = 0; i < std::size(kGramLabels); ++i) {
        const auto& gram = kGramLabels[i];
        auto& caption = form_.add<ui::Label>(std::string(gram.name) + "Caption", pctGramInfoBack);
        caption.setCaption(gram.caption);
        caption.setForeColor(gram.captionColor);
        caption.setBackColor(draw::colors::White);
        caption.move(gram.left, 30, 1100, 225);
        auto& value = form_.add<ui::Label>(gram.name, pctGramInfoBack);
        value.setFont(ui::Font{"MS Sans Serif", 8.25, true});
        value.setForeColor(gram.valueColor);
        value.setBackColor(draw::colors::White);
        // Index 1 is the carbohydrate, whose longer caption pushes its value further right: 1900 +
        // 1100 = 3000, against 120 + 650 = 770 for the fat.
        value.move(gram.left + (i == 1 ? 1100 : 650), 30, 900, 225);
        *values[i] = &value;
    }
}

void FoodRegister::place(double left, double top, double width) {
    const bool pantry = member_ == RegisterMember::Pantry;
    pctQuorlinHolder.move(left, top, width, pantry ? kPantryHolderHeight : kHolderHeight);
    picRegister.move(0, pantry ? 0 : kHomeTop, width - 105,
                     pantry ? kPantryRegisterHeight : kRegisterHeight);
    // The Pantry's bar is placed in the picture's coordinates and so needs the picture moved
    // first. With a width of 7105 the picture is 7000 wide and the bar starts at 6745.
    if (pantry)
        scrollBar.move(picRegister.width() - kScrollBarWidth, 0, kScrollBarWidth, 699);
    else
        scrollBar.move(width - 315, 0, kScrollBarWidth, 615);
    if (pctGramInfoBack != nullptr)
        pctGramInfoBack->move(left, top + 720, width - 60, 285);
}

// Runs one step and keeps its exception from the caller, so the steps after it still run. What the
// step had drawn before it failed stays on the picture.
void FoodRegister::trapped(const std::function<void()>& step, const char* place) {
    try {
        step();
    } catch (const std::exception&) {
        const basic::Error error = shell::currentError();
        // A step that finds no current record ends without a message, leaving its part blank.
        if (error.number() == basic::err::NoCurrentRecord)
            return;
        ui::msgBox(
            "Error # " + std::to_string(error.number()) + error.description() + " in " + place,
            ui::Buttons::OK, ui::Icon::None, "Error in " + form_.name());
    }
}

// Redraws everything for the food that shownFood names. Outside the Pantry a call without a food,
// or with the register inactive, leaves the last drawing standing.
void FoodRegister::subGetData() {
    if (member_ != RegisterMember::Pantry && !shell::gRegisterActive)
        return;
    const std::optional<ShownFood> food = shownFood ? shownFood() : std::nullopt;
    if (!food) {
        // The Pantry's register is drawn at every call: without a selected
        // food it is left empty.
        if (member_ == RegisterMember::Pantry) {
            picRegister.cls();
            picRegister.refresh();
        }
        return;
    }
    auto& canvas = picRegister.canvas();
    picRegister.cls();
    // The header starts below the strip of the picture that its home place
    // above the holder's top hides.
    canvas.setCurrentY(member_ == RegisterMember::Pantry ? 0 : -kHomeTop);
    canvas.setFont(arialFont(7));
    trapped([&] { drawHeader(*food); }, "subGetData");
    // Set again because drawHeader changes to bold 8 for the serving size and may also stop
    // halfway.
    canvas.setFont(arialFont(7));
    const auto code = static_cast<std::int32_t>(food->FoodCode.toInteger());
    // A failed open leaves the previous food's rows in gHopNutRs; this flag keeps them from being
    // drawn under the new food's header.
    bool opened = false;
    trapped(
        [&] {
            StandardLib::subMakeHopNut(code);
            opened = true;
        },
        "subGetData");
    if (opened) {
        trapped([&] { drawEnergy(); }, "subGetData");
        subRegisterShowBars();
    }
    // Runs even when the open failed, since the labels have a query of their own.
    if (pctGramInfoBack != nullptr)
        trapped([&] { fillGramLabels(); }, "subGetData");
    picRegister.refresh();
}

// Puts weight, name and serving size on one line at fixed places. The semicolon keeps the pen on
// the line, and a missing value leaves its place blank without shifting the others.
void FoodRegister::drawHeader(const ShownFood& food) {
    auto& canvas = picRegister.canvas();
    if (hasValue(food.Weight_gm)) {
        canvas.setForeColor(draw::rgb(0, 0, 255));
        canvas.setCurrentX(150);
        canvas.print(basic::format(food.Weight_gm.toDouble(), "###"), draw::semicolon);
    }
    if (hasValue(food.FoodName)) {
        canvas.setForeColor(draw::rgb(0, 64, 0));
        canvas.setCurrentX(1450);
        canvas.print(food.FoodName.toTextOrEmpty() + " [" + food.FoodCode.toTextOrEmpty() + "]",
                     draw::semicolon);
    }
    if (hasValue(food.Serving_sz)) {
        canvas.setFont(arialFont(8, true));
        canvas.setForeColor(draw::rgb(192, 0, 192));
        // At three quarters of the width, but clear of the scroll bar beside it.
        const std::string serving = food.Serving_sz.toTextOrEmpty();
        // The Pantry's bar lies inside the picture, so its left edge is already in picture
        // coordinates; elsewhere the bar is the picture's sibling and the picture's own offset
        // comes off. With a picture 7000 wide and a Pantry bar at 6745, a text 2000 wide starts at
        // 4715 instead of 5250, while one 1000 wide keeps 5250.
        const double visibleRight = member_ == RegisterMember::Pantry
                                        ? scrollBar.left()
                                        : scrollBar.left() - picRegister.left();
        canvas.setCurrentX(
            std::min(0.75 * picRegister.width(), visibleRight - canvas.textWidth(serving) - 30));
        canvas.print(serving);
    }
}

void FoodRegister::drawEnergy() {
    drawEnergyFigure(picRegister.canvas(), *shell::gHopNutRs, 1, EnergyFigure{});
}

void FoodRegister::subRegisterShowBars() {
    auto& canvas = picRegister.canvas();
    StripStyle style;
    style.layout = GlyphRunLayout{kStripStart, 0.9 * canvas.scaleWidth()};
    // Read at every draw, so after a change of gBarMode a call of subGetData is enough.
    style.barMode = shell::gBarMode;
    // The energy has its own figure from drawEnergy and would otherwise appear twice.
    style.skipEnergy = true;
    trapped([&] { drawNutrientStrip(canvas, *shell::gHopNutRs, style); }, "subRegisterShowBars");
    // Outside the trap, so the line is ended and the font restored after a failed strip too.
    canvas.endLine();
    canvas.setFont(arialFont(7));
}

// Reads the shared gFoodCode and gIsNewFood, not the ShownFood of the header, so a pick must set
// both before it calls subGetData.
void FoodRegister::fillGramLabels() {
    const MacroGrams grams = macroGramsOf(shell::gFoodCode, shell::gIsNewFood);
    // Amounts below 1 keep two decimals: 0.25 shows as "0.25g." on the intake screen and ".25g."
    // elsewhere. From 1 up whole grams are shown, so 12.4 gives "12g.", and a missing nutrient
    // gives "0g.".
    const char* belowOne = member_ == RegisterMember::Intake ? "##0.00" : "###.00";
    const std::pair<ui::Label*, const std::optional<double>*> labels[] = {
        {lblProteinGrams, &grams.protein},
        {lblFatGrams, &grams.fat},
        {lblCarbGrams, &grams.carb},
        {lblAlcoholGrams, &grams.alcohol}};
    for (const auto& [label, value] : labels)
        label->setCaption(*value ? basic::format(**value, **value < 1 ? belowOne : "###") + "g."
                                 : "0g.");
}

// Opens the listing over the screen and fills it from freshly opened rows. The frame is shown
// before the food is checked, so without a food it appears empty.
void FoodRegister::subShowNutrients() {
    const char* place = "subShowNutrients";
    const auto step = [place](const std::function<void()>& body) {
        return shell::runTrappedStep(body, place, place);
    };
    const std::optional<ShownFood> food = shownFood ? shownFood() : std::nullopt;
    fraNutrList.setVisible(true);
    fraNutrList.zOrder();
    if (member_ != RegisterMember::Pantry)
        fraNutrList.setTop(picRegister.top() + 900);
    fraNutrList.setLeft(picRegister.width() - fraNutrList.width() - 50);
    auto& canvas = Picture1.canvas();
    Picture1.cls();
    // Back to full height before printing, because the last listing shrank the picture to its own
    // length.
    Picture1.setHeight(6000);
    if (!food)
        return;
    const bool opened = step(
        [&] { StandardLib::subMakeHopNut(static_cast<std::int32_t>(food->FoodCode.toInteger())); });
    fraNutrList.setCaption(food->FoodName.toTextOrEmpty());
    if (opened)
        step([&] {
            canvas.setForeColor(draw::colors::Black);
            canvas.setFontUnderline(true);
            canvas.print("Item                             Val       UOM");
            canvas.setFontUnderline(false);
            auto& rows = *shell::gHopNutRs;
            for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
                const auto& value = rows.field("NutrVal");
                if (value.isNull() || value.toDouble() == 0 ||
                    rows.field("NutrOrder").toInteger() > kLastListedOrder)
                    continue;
                canvas.setForeColor(static_cast<draw::Color>(rows.field("Color").toInteger()));
                canvas.print(rows.field("NutrDesc").toTextOrEmpty(), draw::Tab{25},
                             basic::format(value.toDouble(), "#####.#"), draw::Tab{34},
                             rows.field("NutrUOM").toTextOrEmpty());
            }
        });
    // Fits picture and frame to the lines printed: a pen at 3000 gives a picture of 3100 and a
    // frame of 3400.
    Picture1.setHeight(canvas.currentY() + 100);
    fraNutrList.setHeight(Picture1.height() + 300);
    if (member_ == RegisterMember::Pantry) {
        // Needs the final height, since the Pantry's listing stands with its lower edge on the
        // holder's top: a holder at 5000 and a frame of 3400 give a top of 1600.
        fraNutrList.setTop(pctQuorlinHolder.top() - fraNutrList.height());
        fraNutrList.zOrder();
    }
    Picture1.refresh();
}

// Presses need gRegisterActive on every screen, the Pantry included, although the Pantry draws
// without it. Both hooks are optional and are tested before they are called.
void FoodRegister::picRegister_MouseDown(const ui::MouseEventArgs& event) {
    if (!shell::gRegisterActive || (pressesIgnored && pressesIgnored()))
        return;
    if (event.button == ui::mouse::Left)
        subShowNutrients();
    else if (event.button == ui::mouse::Right && onRightPress)
        onRightPress();
}

void FoodRegister::Picture1_Click() {
    hideListing();
}

// Moves the picture up 535 for each step of the bar. In the Pantry the bar is carried along by the
// picture, so it moves down by the same amount to stay in view: at value 1 the picture is at -535
// and the bar at 535.
void FoodRegister::scrollBar_Change() {
    const double v = scrollBar.value();
    if (member_ == RegisterMember::Pantry) {
        picRegister.setTop(-kScrollStep * v);
        scrollBar.setTop(kScrollStep * v);
        return;
    }
    // Counted from the home place: value 1 gives -565 and value 0 returns to -30.
    picRegister.setTop(-kScrollStep * v + kHomeTop);
    picRegister.setWidth(pctQuorlinHolder.width() - kScrollBarWidth);
}

// Fits the registers that rest at kHomeTop; the Pantry's picture rests at 0. The value of the
// scroll bar is not changed here.
void FoodRegister::moveHome() {
    picRegister.setTop(kHomeTop);
}

}  // namespace tavora::nutrients
