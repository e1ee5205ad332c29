/*
 * Shows the wizard and the heart rate calculator in real Qt windows, saves pictures of them and
 * checks a few values on the way. Forms are filled mostly through their own objects, and shoot
 * grabs the window that the renderer keeps for a form, so the tests show a form before they take
 * its picture. Each test unloads its form at the end, and the program state is reset before and
 * after it.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QRadioButton>
#include <QWidget>
#include <vector>

#include "platform/qt/front_end.h"
#include "platform/qt/keyboard_support.h"
#include "platform/qt/qt_test_support.h"
#include "platform/ui/forms.h"
#include "profiles/frm_calc_hr.h"
#include "profiles/frm_new_profile.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"

namespace tavora::profiles {
namespace {

using qt::testing::hasInk;
using qt::testing::screenshotFolder;

class ProfileScreensTest : public qt::testing::FrontEndTest {
  protected:
    void SetUp() override {
        testsupport::resetProgramState();
        shell::gProgramFolder = std::filesystem::path(TAVORA_BINARY_DIR) / "bin";
    }
    void TearDown() override { testsupport::resetProgramState(); }

    QImage shoot(ui::Form& form, const std::string& file) {
        QWidget* window = frontEnd.renderer().formWindow(form);
        EXPECT_NE(window, nullptr);
        // The function returns a picture, so an ASSERT can't be used here; the failure is noted
        // above and the empty image keeps the null window from being read.
        if (window == nullptr) {
            return {};
        }
        const QImage shot = window->grab().toImage();
        EXPECT_TRUE(hasInk(shot)) << file;
        EXPECT_TRUE(shot.save(QString::fromStdString((screenshotFolder() / file).string())));
        return shot;
    }
};

TEST_F(ProfileScreensTest, ThreeWizardPages) {
    auto& w = ui::forms().get<frmNewProfile>();
    w.show();
    w.showPage(w.pctID, "Identification Information");
    w.txtFirstname.setText("Ann");
    w.txtLastname.setText("Lee");
    w.txtAge.setText("30");
    w.ssoGender[1].setValue(true);
    shoot(w, "new_profile_identification.png");

    w.showPage(w.pctCustomNutrition, "Custom Nutrition");
    w.txtTarget[0].setText("2000");
    w.optDiet[2].setValue(true);
    // Program 2 is 25 / 55 / 20, so the total is 100 and protein gets 20 % of 2000 = 400 calories.
    EXPECT_EQ(w.txtTotalPercent.text(), "100");
    EXPECT_EQ(w.txtProCal.text(), "400");
    shoot(w, "new_profile_custom_nutrition.png");

    w.showPage(w.pctMeasurements, "Measurements");
    w.txtMeasure[9].setText("30");
    w.txtMeasure[15].setText("65");
    EXPECT_TRUE(w.Image1.picture().ends_with("wmnsma2.bmp"));
    shoot(w, "new_profile_measurements.png");
    w.unload();
}

// The Nutritional Defaults page opens with no program chosen; the focus on
// the first program only marks it, and Space or an arrow chooses one.
TEST_F(ProfileScreensTest, ProgramsAreChosenByKeys) {
    auto& w = ui::forms().get<frmNewProfile>();
    w.show();
    w.txtTarget[0].setText("2000");  // the bars a program gives follow the target
    w.showPage(w.pctDefaultNutrition, "Nutritional Defaults");
    auto* first = widgetOf<QRadioButton>(w.optDiet[0]);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(qt::testing::focusOn(first));
    // Collects all chosen programs rather than the first, so two marked at once would fail the
    // comparisons.
    const auto chosen = [&w] {
        std::vector<int> on;
        for (int i = 0; i < 5; ++i) {
            if (w.optDiet[i].value()) {
                on.push_back(i);
            }
        }
        return on;
    };
    EXPECT_EQ(chosen(), std::vector<int>{});
    EXPECT_FALSE(first->isChecked()) << "the focus alone draws no chosen mark";
    shoot(w, "new_profile_defaults_focused.png");
    qt::testing::typeKeys(" ");
    EXPECT_EQ(chosen(), std::vector<int>{0});
    EXPECT_TRUE(first->isChecked());
    // An arrow moves the focus and the choice together, and the program chosen before goes off.
    qt::testing::typeKeys("{Down}");
    EXPECT_EQ(chosen(), std::vector<int>{1});
    w.unload();
}

TEST_F(ProfileScreensTest, HeartRateCalculator) {
    auto& calculator = ui::forms().get<frmCalcHR>();
    calculator.txtName.setText("AnnLee");
    calculator.txtAge.setText("40");
    calculator.hscPercent.setValue(70);
    // (220 - 40) x 0.7 in binary floating point falls just short of 126, and the fraction is cut,
    // which gives 125.
    EXPECT_EQ(calculator.txtTargetHR.text(), "125");
    calculator.show();
    shoot(calculator, "heart_rate_calculator.png");
    calculator.unload();
}

}  // namespace
}  // namespace tavora::profiles
