/*
 * Checks how a canvas converts between twips and the units of its scale, and what a change of
 * scale leaves alone. A scale is either a fixed unit, whose extent follows from the surface, or a
 * user scale, whose extent is given and stretched over the surface. The pen keeps its spot on the
 * surface through a change, so its coordinates are converted. Drawings are listed after the scale
 * they stand in.
 */
#include <gtest/gtest.h>

#include "draw_test_support.h"
#include "platform/basic/error.h"
#include "platform/draw/canvas.h"
#include "platform/draw/fonts.h"

namespace tavora::draw {
namespace {

// A letter page: 8.5 by 11 inches.
constexpr double pageWidth = 12240;
// In twips, 1440 to the inch: 8.5 * 1440 = 12240 and 11 * 1440 = 15840.
constexpr double pageHeight = 15840;

class CanvasScaleTest : public ::testing::Test {
  protected:
    Fonts fonts;
    Canvas page{pageWidth, pageHeight, 2.4, fonts};
};

TEST_F(CanvasScaleTest, APageScaledTo8500By11000MapsThousandUnitsToTheInch) {
    page.setScale(0, 0, 8500, 11000);
    EXPECT_EQ(page.scaleMode(), ScaleMode::User);
    EXPECT_DOUBLE_EQ(page.scaleWidth(), 8500);
    EXPECT_DOUBLE_EQ(page.scaleHeight(), 11000);

    const Scale& scale = page.scale();
    // One unit is 12240 / 8500 = 1.44 twips, so 250 units are 360 twips, a quarter of an inch.
    const std::pair<double, double> points[] = {{0, 0}, {1000, 1440}, {8500, 12240}, {250, 360}};
    for (const auto& [units, twips] : points) {
        EXPECT_NEAR(scale.toTwipsX(units), twips, 1e-9) << units;
        EXPECT_NEAR(scale.fromTwipsX(twips), units, 1e-9) << units;
    }
    EXPECT_NEAR(scale.toTwipsY(11000), pageHeight, 1e-9);

    page.setFont({"Arial", 10});
    EXPECT_NEAR(page.textHeight(), 223.4375 / 1.44, 1e-9);
    EXPECT_NEAR(page.textWidth("Hello"), 455.76171875 / 1.44, 1e-9);
}

TEST_F(CanvasScaleTest, TheDisplayListRecordsTheScaleEachDrawingStandsIn) {
    page.line(0, 0, 1440, 1440);
    page.setScale(0, 0, 8500, 11000);
    page.line(0, 0, 1000, 1000);
    page.line(1000, 1000, 2000, 1000);
    page.setScaleMode(ScaleMode::Inches);
    page.line(0.5, 1, 8, 1);

    const DisplayList& list = page.displayList();
    // Three scales and four lines: the second and third line share one scale entry, since nothing
    // changed between them. The order is scale, line, scale, line, line, scale, line.
    ASSERT_EQ(list.size(), 7u);
    const auto scales = itemsOf<ScaleChange>(list);
    ASSERT_EQ(scales.size(), 3u);
    EXPECT_DOUBLE_EQ(scales[0].scale.width, pageWidth);
    EXPECT_DOUBLE_EQ(scales[1].scale.width, 8500);
    EXPECT_DOUBLE_EQ(scales[2].scale.width, 8.5);
    EXPECT_DOUBLE_EQ(scales[2].scale.height, 11);
    EXPECT_TRUE(std::holds_alternative<ScaleChange>(list[3]) == false);
    EXPECT_TRUE(std::holds_alternative<ScaleChange>(list[5]));
}

TEST_F(CanvasScaleTest, FixedScaleModesMeasureTheSurfaceInTheirUnit) {
    // Points are 20 twips, so 12240 gives 612. A pixel is the 2.4 twips given to the constructor,
    // so the page is 5100 by 6600 pixels.
    const std::tuple<ScaleMode, double, double> cases[] = {
        {ScaleMode::Twips, pageWidth, pageHeight},
        {ScaleMode::Points, 612, 792},
        {ScaleMode::Inches, 8.5, 11},
        {ScaleMode::Pixels, pageWidth / 2.4, pageHeight / 2.4},
        {ScaleMode::Centimeters, 21.59, 27.94},
        {ScaleMode::Millimeters, 215.9, 279.4},
    };
    for (const auto& [mode, width, height] : cases) {
        page.setScaleMode(mode);
        EXPECT_NEAR(page.scaleWidth(), width, 1e-9) << static_cast<int>(mode);
        EXPECT_NEAR(page.scaleHeight(), height, 1e-9) << static_cast<int>(mode);
        EXPECT_DOUBLE_EQ(page.scaleLeft(), 0);
    }
}

TEST_F(CanvasScaleTest, ChangingTheScaleKeepsThePenOnTheSameSpot) {
    page.setScale(0, 0, 8500, 11000);
    page.moveTo(1000, 2000);
    page.setScaleMode(ScaleMode::Inches);
    EXPECT_NEAR(page.currentX(), 1.0, 1e-9);
    EXPECT_NEAR(page.currentY(), 2.0, 1e-9);
    page.setScale(100, 100, 200, 200);
    // The pen is still one inch from the left: 1440 of 12240 twips, or 11.76 of the 100 units,
    // counted from 100.
    EXPECT_NEAR(page.currentX(), 100 + 100 * 1440 / pageWidth, 1e-9);
    page.resetScale();
    EXPECT_EQ(page.scaleMode(), ScaleMode::Twips);
    EXPECT_DOUBLE_EQ(page.scaleLeft(), 0);
    EXPECT_DOUBLE_EQ(page.scaleWidth(), pageWidth);
    EXPECT_NEAR(page.currentX(), 1440, 1e-9);
}

TEST_F(CanvasScaleTest, ScalePropertiesMakeAUserScaleAndRefuseAZeroExtent) {
    page.setScaleLeft(-100);
    page.setScaleWidth(1000);
    EXPECT_EQ(page.scaleMode(), ScaleMode::User);
    // With the left edge at -100, the value 400 lies 500 units in, half of the width of 1000, so
    // 6120 twips.
    EXPECT_NEAR(page.scale().toTwipsX(400), 500 * pageWidth / 1000, 1e-9);
    // The plus turns each lambda into a plain function pointer; without it the lambdas have
    // different types and the braced list cannot be deduced.
    for (auto zero :
         {+[](Canvas& c) { c.setScaleWidth(0); }, +[](Canvas& c) { c.setScaleHeight(0); },
          +[](Canvas& c) { c.setScale(5, 0, 5, 10); }}) {
        EXPECT_THROW(zero(page), basic::Error);
    }
    EXPECT_DOUBLE_EQ(page.scaleWidth(), 1000);
}

// On half the width, the 8500 user units are squeezed to 0.72 twips each. In inches the unit
// stays, and the width grows from 4.25 back to 8.5.
TEST_F(CanvasScaleTest, AResizedSurfaceKeepsAUserScaleAndRecomputesAFixedOne) {
    page.setScale(0, 0, 8500, 11000);
    page.resize(pageWidth / 2, pageHeight);
    EXPECT_DOUBLE_EQ(page.scaleWidth(), 8500);
    EXPECT_NEAR(page.scale().toTwipsX(8500), pageWidth / 2, 1e-9);
    page.setScaleMode(ScaleMode::Inches);
    page.resize(pageWidth, pageHeight);
    EXPECT_NEAR(page.scaleWidth(), 8.5, 1e-9);
}

TEST_F(CanvasScaleTest, AnInvertedAxisPrintsDownwardsAlongIt) {
    page.setFont({"Arial", 10});
    page.setScale(0, 1000, 1000, 0);  // y grows upwards
    page.moveTo(0, 900);
    page.print("x");
    // The top of the page is 1000 and the bottom 0, so a line down takes about 14.1 units off the
    // 900. textHeight() stays positive all the same: it gives a size, not a direction.
    EXPECT_NEAR(page.currentY(), 900 - 223.4375 * 1000 / pageHeight, 1e-9);
    EXPECT_GT(page.textHeight(), 0);
}

}  // namespace
}  // namespace tavora::draw
