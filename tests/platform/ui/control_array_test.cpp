/*
 * Checks that the elements of a control array share one handler that is told their index, and that
 * lookup, bounds and errors follow the elements as they come and go. A small form sets up two
 * arrays and records the events; the scripted host plays the mouse, while setValue acts from code.
 */
#include <gtest/gtest.h>

#include "platform/basic/error.h"
#include "platform/ui/testing/scripted_host.h"
#include "platform/ui/ui.h"

namespace tavora::ui {
namespace {

class frmMeals : public Form {
  public:
    frmMeals() : Form("frmMeals") {
        for (int i = 0; i < 3; ++i) {
            optMeal.add(i).setCaption("Meal " + std::to_string(i));
        }
        optMeal.handle(&OptionButton::onClick, [this](int index) { clicked.push_back(index); });
        lblBar.handle(&Label::onMouseDown, [this](int index, const MouseEventArgs& args) {
            // Packs index and button into one number: element 4 with the right button gives 4 * 10
            // + 2 = 42.
            pressed.push_back(index * 10 + args.button);
        });
    }
    // Both references are bound before the constructor body runs, which is why the body can fill
    // the arrays and set their handlers.
    ControlArray<OptionButton>& optMeal = addArray<OptionButton>("optMeal");
    ControlArray<Label>& lblBar = addArray<Label>("lblBar");
    std::vector<int> clicked;
    std::vector<int> pressed;
};

TEST(ControlArray, EventsReceiveTheIndexIncludingElementsAddedLater) {
    testing::ScriptedHost host;
    frmMeals f;
    f.optMeal[2].setValue(true);
    host.click(f.optMeal[0]);
    f.optMeal.add(7);
    f.optMeal[7].setValue(true);
    f.lblBar.add(4);
    host.mouseDown(f.lblBar[4], mouse::Right);

    EXPECT_EQ(f.clicked, (std::vector<int>{2, 0, 7}));
    EXPECT_EQ(f.pressed, std::vector<int>{42});
    EXPECT_FALSE(f.optMeal[0].value()) << "elements of one container form one group";
}

TEST(ControlArray, ElementsAreFoundByNameAndIndexAndBoundsFollowThem) {
    frmMeals f;
    f.optMeal.add(9);
    EXPECT_EQ(f.control("optMeal", 9), &f.optMeal[9]);
    EXPECT_EQ(f.control("optMeal"), nullptr) << "an array element needs its index";
    EXPECT_EQ(f.optMeal.lbound(), 0);
    // The upper bound is the highest index, not the count less one: indexes 0, 1, 2 and 9 give 9
    // with a count of 4.
    EXPECT_EQ(f.optMeal.ubound(), 9);
    EXPECT_EQ(f.optMeal.count(), 4);

    f.optMeal.remove(9);
    EXPECT_EQ(f.control("optMeal", 9), nullptr);
    EXPECT_EQ(f.optMeal.ubound(), 2);
}

TEST(ControlArray, MissingOrDuplicateElementsRaise) {
    frmMeals f;
    const std::pair<std::function<void()>, int> cases[] = {
        {[&] { (void)f.optMeal[5]; }, 340},
        {[&] { f.optMeal.remove(5); }, 340},
        {[&] { f.optMeal.add(1); }, 360},
    };
    for (const auto& [call, number] : cases) {
        try {
            call();
            ADD_FAILURE() << "no error, expected " << number;
        } catch (const basic::Error& e) {
            EXPECT_EQ(e.number(), number);
        }
    }
}

}  // namespace
}  // namespace tavora::ui
