// The design-area mapping: exact fit and letterbox, both directions, odd window sizes.
#include "platform/sdl/DesignFit.h"

#include <gtest/gtest.h>

#include <cmath>

using zb::DesignFit;

namespace {

// Checks how DesignFit maps between the 512 x 911 design area, whose y runs up from the lower
// left, and a target whose y runs down from the upper left. The table drives each point to the
// target and back, so one row tests both directions. The other tests cover the scales and offsets
// behind the mapping, a change of policy on a live object, and target sizes that must be ignored.
struct FitCase {
    const char* what;
    DesignFit::Policy policy;
    float targetW, targetH;
    float designX, designY; // a design point
    float expectX, expectY; // where it lands on the target
};

// Exact fit scales each axis by itself: at 1024 x 911, x = 256 * 2 = 512 and y = 911 - 100 = 811.
// Letterbox uses the smaller scale for both axes and splits the rest into two equal bars: at 1024
// x 911 the scale is 1 and each bar is (1024 - 512) / 2 = 256 wide.
const FitCase kFitCases[] = {
    {"design size, origin is the lower left", DesignFit::Policy::ExactFit, 512, 911, 0, 0, 0, 911},
    {"design size, top right", DesignFit::Policy::ExactFit, 512, 911, 512, 911, 512, 0},
    {"double size", DesignFit::Policy::ExactFit, 1024, 1822, 256, 455.5f, 512, 911},
    {"wide window stretches x only", DesignFit::Policy::ExactFit, 1024, 911, 256, 100, 512, 811},
    {"short window squeezes y only", DesignFit::Policy::ExactFit, 512, 455.5f, 100, 911, 100, 0},
    {"landscape window, exact fit", DesignFit::Policy::ExactFit, 1920, 1080, 512, 0, 1920, 1080},
    {"letterbox, wide window: bars left and right", DesignFit::Policy::Letterbox, 1024, 911, 0, 0, 256, 911},
    {"letterbox, wide window, right edge", DesignFit::Policy::Letterbox, 1024, 911, 512, 911, 768, 0},
    {"letterbox, tall window: bars above and below", DesignFit::Policy::Letterbox, 512, 1111, 0, 911, 0, 100},
    {"letterbox, tall window, bottom", DesignFit::Policy::Letterbox, 512, 1111, 512, 0, 512, 1011},
    {"letterbox at the design size has no bars", DesignFit::Policy::Letterbox, 512, 911, 256, 455.5f, 256,
     455.5f},
};

} // namespace

TEST(DesignFit, MapsDesignPointsOntoTheTargetAndBack) {
    for (const FitCase& c : kFitCases) {
        SCOPED_TRACE(c.what);
        DesignFit fit(c.targetW, c.targetH, c.policy);
        float x = 0, y = 0;
        fit.designToTarget(c.designX, c.designY, x, y);
        EXPECT_NEAR(x, c.expectX, 1e-3f);
        EXPECT_NEAR(y, c.expectY, 1e-3f);
        float bx = 0, by = 0;
        // The computed target point goes back in rather than the expected one, so this checks that
        // the two directions undo each other.
        fit.targetToDesign(x, y, bx, by);
        EXPECT_NEAR(bx, c.designX, 1e-3f);
        EXPECT_NEAR(by, c.designY, 1e-3f);
        EXPECT_TRUE(fit.containsTarget(x, y));
    }
}

TEST(DesignFit, ExactFitCoversTheWholeTargetWhileLetterboxKeepsProportions) {
    DesignFit exact(1920, 1080);
    EXPECT_FLOAT_EQ(exact.scaleX(), 1920.0f / 512.0f);
    EXPECT_FLOAT_EQ(exact.scaleY(), 1080.0f / 911.0f);
    EXPECT_TRUE(exact.containsTarget(0, 0));
    // The far edges count as inside, so a point at exactly the target's width and height is still
    // accepted.
    EXPECT_TRUE(exact.containsTarget(1920, 1080));

    DesignFit box(1920, 1080, DesignFit::Policy::Letterbox);
    EXPECT_FLOAT_EQ(box.scaleX(), box.scaleY());
    EXPECT_FLOAT_EQ(box.scaleY(), 1080.0f / 911.0f);
    // The height limits the scale to 1080 / 911, about 1.185. The picture is then about 607 wide,
    // leaving a bar of roughly 656 on either side, which is where x = 1 falls.
    EXPECT_GT(box.offsetX(), 0.0f);
    EXPECT_FLOAT_EQ(box.offsetY(), 0.0f);
    EXPECT_FALSE(box.containsTarget(1.0f, 540.0f)) << "a click on the bar is outside the game";
    EXPECT_TRUE(box.containsTarget(960.0f, 540.0f));

    // Switching the policy later recomputes the mapping for the same target.
    box.setPolicy(DesignFit::Policy::ExactFit);
    EXPECT_FLOAT_EQ(box.offsetX(), 0.0f);
    EXPECT_FLOAT_EQ(box.scaleX(), exact.scaleX());
}

TEST(DesignFit, MinimisedWindowKeepsTheLastMapping) {
    for (auto policy : {DesignFit::Policy::ExactFit, DesignFit::Policy::Letterbox}) {
        DesignFit fit(1024, 1822, policy);
        fit.setTarget(0, 0);
        // One bad dimension is enough to refuse a size: the height of 100 is usable here but the
        // width is not. Taking either size would give a zero or negative scale, and mapping back
        // divides by it.
        fit.setTarget(-5, 100);
        EXPECT_FLOAT_EQ(fit.scaleX(), 2.0f);
        EXPECT_FLOAT_EQ(fit.scaleY(), 2.0f);
        float x = 0, y = 0;
        fit.targetToDesign(512, 911, x, y);
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
        EXPECT_NEAR(x, 256.0f, 1e-3f);
    }
}
