#include "shell/resolution_class.h"

#include <gtest/gtest.h>

namespace tavora::shell {
namespace {

struct ResolutionCase {
    int twipsPerPixel;
    int widthPixels;
    int expectedClass;
};

TEST(ResolutionClass, TakesTheWidestKnownWidthTheScreenHolds) {
    const ResolutionCase cases[] = {
        // the known widths
        {15, 640, 1},
        {15, 800, 2},
        {15, 1024, 3},
        {15, 1400, 8},
        {15, 1280, 12},
        {12, 800, 4},
        {12, 1024, 5},
        {12, 640, 6},
        {12, 1750, 7},
        {12, 1280, 9},
        {12, 1600, 11},
        // between known widths: the narrower one's class
        {15, 1152, 3},
        {15, 1366, 12},
        {15, 1600, 8},
        {12, 1440, 9},
        {12, 700, 6},
        {15, 799, 1},
        // wider than any known width: the widest class
        {15, 1920, 8},
        {15, 2560, 8},
        {12, 1920, 7},
        {12, 2560, 7},
        {12, 3840, 7},
        // narrower than any known width, or twips per pixel not in the table
        {15, 639, 1},
        {12, 320, 1},
        {10, 1024, 1},
        {10, 1920, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolutionClassOf(c.twipsPerPixel, c.widthPixels * c.twipsPerPixel),
                  c.expectedClass)
            << c.widthPixels << " pixels at " << c.twipsPerPixel << " twips per pixel";
    }
}

TEST(ResolutionClass, NeverGivesTen) {
    for (int tpp : {12, 15}) {
        for (int width = 1; width <= 40000; ++width) {
            ASSERT_NE(resolutionClassOf(tpp, width), 10);
        }
    }
}

}  // namespace
}  // namespace tavora::shell
