/*
 * Checks what each drawing call puts in the display list and where it leaves the pen. A shape
 * takes its colour, draw width and style from the canvas at the moment of the call, so later
 * settings do not reach back to it. The first entry of a list is the scale, and the drawings
 * follow in the order of the calls. A last test checks the colour numbers.
 */
#include <gtest/gtest.h>

#include "draw_test_support.h"
#include "platform/basic/error.h"
#include "platform/draw/canvas.h"
#include "platform/draw/fonts.h"

namespace tavora::draw {
namespace {

class CanvasShapesTest : public ::testing::Test {
  protected:
    CanvasShapesTest() : canvas(9330, 1650, 15, fonts) {
        canvas.setForeColor(colors::Red);
        canvas.setDrawWidth(4);
    }

    Fonts fonts;
    Canvas canvas;
};

TEST_F(CanvasShapesTest, LinesTakeThePenAndLeaveItAtTheirEnd) {
    canvas.line(57, 9, 737, 9);
    // lineTo starts at the end of the line before, (737, 9). A colour argument takes the place of
    // the fore colour, while width and style still come from the canvas.
    canvas.lineTo(737, 50, colors::Blue);
    canvas.setDrawStyle(DrawStyle::Dot);
    canvas.line(0, 100, 2000, 100, colors::Black);

    const auto lines = itemsOf<Line>(canvas.displayList());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].pen, (Pen{colors::Red, 4, DrawStyle::Solid}));
    EXPECT_DOUBLE_EQ(lines[1].x1, 737);
    EXPECT_DOUBLE_EQ(lines[1].y1, 9);
    EXPECT_DOUBLE_EQ(lines[1].y2, 50);
    EXPECT_EQ(lines[1].pen.color, colors::Blue);
    EXPECT_EQ(lines[2].pen, (Pen{colors::Black, 4, DrawStyle::Dot}));
    EXPECT_DOUBLE_EQ(canvas.currentX(), 2000);
    EXPECT_DOUBLE_EQ(canvas.currentY(), 100);
}

TEST_F(CanvasShapesTest, BoxesCarryTheFillOfTheCanvasAndFilledBoxesTheirColour) {
    canvas.setFillStyle(FillStyle::Solid);
    canvas.setFillColor(colors::Grey);
    canvas.box(100, 100, 8400, 900);
    // A filled box is listed as a type of its own with the colour passed in, whatever fill the
    // canvas has, and leaves the pen at its second corner.
    canvas.filledBox(200, 200, 300, 300, colors::Green);

    const auto boxes = itemsOf<Box>(canvas.displayList());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].pen.color, colors::Red);
    EXPECT_EQ(boxes[0].fill, (Fill{FillStyle::Solid, colors::Grey}));
    EXPECT_DOUBLE_EQ(boxes[0].x2, 8400);
    const auto filled = itemsOf<FilledBox>(canvas.displayList());
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_EQ(filled[0].color, colors::Green);
    EXPECT_DOUBLE_EQ(canvas.currentX(), 300);
}

TEST_F(CanvasShapesTest, PointsCirclesAndPicturesAreListedInDrawingOrder) {
    canvas.moveTo(600, 0);
    // A point at y -7 lies above the surface and is listed as given, without clipping. Its size is
    // the draw width of 4.
    canvas.pset(canvas.currentX() - 10, canvas.currentY() - 7);
    canvas.circle(500, 500, 40, colors::Blue);
    canvas.paintPicture("Graphics/SilMan2.bmp", 10, 20, 300, 400);

    const DisplayList& list = canvas.displayList();
    ASSERT_EQ(list.size(), 4u);  // the scale, then the three drawings
    const auto& point = std::get<Point>(list[1]);
    EXPECT_DOUBLE_EQ(point.x, 590);
    EXPECT_DOUBLE_EQ(point.y, -7);
    EXPECT_EQ(point.size, 4);
    EXPECT_EQ(point.color, colors::Red);
    const auto& circle = std::get<Circle>(list[2]);
    EXPECT_DOUBLE_EQ(circle.radius, 40);
    EXPECT_EQ(circle.pen.color, colors::Blue);
    const auto& picture = std::get<Picture>(list[3]);
    EXPECT_EQ(picture.path, "Graphics/SilMan2.bmp");
    EXPECT_DOUBLE_EQ(picture.height, 400);
    // The circle leaves the pen at its centre; the picture does not move it.
    EXPECT_DOUBLE_EQ(canvas.currentX(), 500);
}

TEST_F(CanvasShapesTest, ClsEmptiesTheListAndHomesThePen) {
    canvas.setFont({"Arial", 7});
    canvas.print("text", semicolon);
    canvas.line(0, 0, 10, 10);
    canvas.cls();
    EXPECT_TRUE(canvas.displayList().empty());
    EXPECT_DOUBLE_EQ(canvas.currentX(), 0);
    EXPECT_DOUBLE_EQ(canvas.currentY(), 0);
    canvas.pset(1, 1);
    // cls drops the recorded scale with the drawings, so the next drawing has to list it again or
    // it would stand in no known scale.
    EXPECT_TRUE(std::holds_alternative<ScaleChange>(canvas.displayList().front()));
}

TEST_F(CanvasShapesTest, DrawWidthBelowOnePixelIsRefused) {
    EXPECT_THROW(canvas.setDrawWidth(0), basic::Error);
    // A refused width leaves the one before in force.
    EXPECT_EQ(canvas.drawWidth(), 4);
}

TEST(ColorTest, ColoursKeepRedInTheLowByteAndTheOldPaletteByNumber) {
    // Red counts 1, green 256 and blue 65536: 64 green is 16384 and 255 blue is 16711680.
    EXPECT_EQ(rgb(255, 0, 0), 255u);
    EXPECT_EQ(rgb(0, 0, 255), 16711680u);
    EXPECT_EQ(rgb(0, 64, 0), 16384u);
    const std::pair<int, Color> palette[] = {
        {0, rgb(0, 0, 0)}, {12, rgb(255, 0, 0)}, {8, rgb(128, 128, 128)}, {15, rgb(255, 255, 255)}};
    for (const auto& [number, color] : palette) {
        EXPECT_EQ(qbColor(number), color) << number;
    }
    // The palette runs from 0 to 15; a number on either side throws.
    EXPECT_THROW(qbColor(16), basic::Error);
    EXPECT_THROW(qbColor(-1), basic::Error);
}

}  // namespace
}  // namespace tavora::draw
