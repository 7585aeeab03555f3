// Layouts built into widgets: lookups by name, stand-ins, buttons and their taps, panels, timelines.
#include "ui_test_env.h"

#include "platform/core/Layout.h"
#include "platform/core/Scene.h"
#include "platform/core/ScrollView.h"

namespace {

class WidgetTest : public UiTest {
protected:
    // The button is placed by its middle, so it covers x from 160 to 240 and y from 280 to 320;
    // the taps in the tests below are chosen around these edges. The listener keeps the bare
    // pointer, so the counter must live as long as the button can be tapped.
    zb::Ptr<zb::Button> button(int* clicks) {
        auto b = zb::Button::create("b.png", "b_on.png", "b_off.png");
        b->setFixedSize(zb::Size(80.0f, 40.0f));
        b->setPosition(200.0f, 300.0f);
        b->addClickEventListener([clicks](zb::Node*) { ++*clicks; });
        return b;
    }
};

TEST_F(WidgetTest, ALayoutIsBuiltWithItsWidgetsFoundByName) {
    auto layout = zb::LayoutNode::create("sample.csb");
    ASSERT_TRUE(layout->isLoaded());
    auto* close = layout->need<zb::Button>(layout.get(), "Button_close");
    EXPECT_EQ(close->getNormalPicture(), "close.png");
    EXPECT_EQ(close->getPressedPicture(), "close_on.png");
    EXPECT_EQ(close->getDisabledPicture(), "close.png");
    EXPECT_EQ(close->getTag(), 7);
    EXPECT_EQ(close->getLocalZOrder(), 3);
    EXPECT_EQ(close->getContentSize(), zb::Size(80.0f, 80.0f));
    EXPECT_TRUE(close->getChildByName("title"));
    auto* coin = layout->need<zb::TextBMFont>(layout.get(), "Bfl_coin");
    EXPECT_EQ(coin->getString(), "10");
    auto* panel = layout->need<zb::Panel>(layout.get(), "Panel_frame");
    EXPECT_TRUE(panel->isTouchEnabled());
    EXPECT_TRUE(panel->getBackGroundColorNode());
    EXPECT_EQ(panel->getAnchorPoint(), zb::Vec2(0.0f, 0.0f)) << "panels are placed by their corner";
    auto* title = layout->need(layout.get(), "Title");
    EXPECT_FALSE(title->isVisible());
    EXPECT_FLOAT_EQ(title->getRotation(), 15.0f);
    EXPECT_EQ(title->getAnchorPoint(), zb::Vec2(0.5f, 0.5f));
    auto* icon = layout->need<zb::ImageView>(layout.get(), "Icon");
    EXPECT_TRUE(icon->isFlippedX());
    EXPECT_EQ(icon->getOpacity(), 128);
    EXPECT_TRUE(layout->missingWidgets().empty());
}

// need() does not return null for a name it cannot find: it hands out a hidden widget of the type
// asked for, so a dialog can go on calling it, and records the name.
TEST_F(WidgetTest, AMissingWidgetIsReportedAndAStandInKeepsTheDialogWorking) {
    auto layout = zb::LayoutNode::create("sample.csb");
    // Leaves the error list to the two failed lookups below, which are counted exactly.
    env.clearErrors();
    zb::Button* missing = layout->need<zb::Button>(layout.get(), "Button_nothing");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->isVisible());
    missing->setEnabled(false);
    // Of the wrong kind: a label asked for as a button.
    EXPECT_TRUE(layout->need<zb::Button>(layout.get(), "Bfl_coin"));
    // A widget of the wrong type counts as missing too, under its own name, and the names stand in
    // the order they were asked for.
    EXPECT_EQ(layout->missingWidgets(), (std::vector<std::string>{"Button_nothing", "Bfl_coin"}));
    ASSERT_EQ(env.errors().size(), 2u);
    EXPECT_NE(env.errors()[0].find("sample.csb"), std::string::npos);
    EXPECT_NE(env.errors()[0].find("Button_nothing"), std::string::npos);

    auto none = zb::LayoutNode::create("noSuchLayout.csb");
    EXPECT_FALSE(none->isLoaded());
    EXPECT_TRUE(none->need(none.get(), "Panel_frame"));
    EXPECT_FALSE(none->playTimeline());
}

TEST_F(WidgetTest, TheTimelinePlaysOnTheWidgets) {
    auto layout = zb::LayoutNode::create("sample.csb");
    show(layout.get());
    // Leaves the scene and enters it again before the timeline is played; the test's pointer keeps
    // the layout alive in between.
    layout->removeFromParent();
    env.scene()->addChild(layout);
    auto* bg = layout->need(layout.get(), "Sprite_bg");
    auto* title = layout->need(layout.get(), "Title");
    ASSERT_TRUE(layout->playTimeline(2.0f)); // 40 frames at twice the speed: 20 frames
    env.step(10);                            // frame 20
    // Halfway through, the background is still growing towards its full size, while the title,
    // hidden in the file, is already visible.
    EXPECT_NEAR(bg->getScaleX(), 0.8f, 1e-4);
    EXPECT_TRUE(title->isVisible());
    env.step(10);
    EXPECT_FLOAT_EQ(bg->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(bg->getScaleY(), 1.0f);
    EXPECT_EQ(bg->getOpacity(), 255);
    // A finished timeline leaves no action running on the layout.
    EXPECT_EQ(layout->getNumberOfRunningActions(), 0u);
    // Animations are also played by name; a name the layout does not have gives false.
    EXPECT_TRUE(layout->playAnimation("open"));
    EXPECT_FALSE(layout->playAnimation("close"));
}

// The click is decided on release: the press at x = 230 is inside and changes the picture, but the
// release at 300 lies past the right edge of 240, so nothing is counted. The tap at 260 misses
// from the start.
TEST_F(WidgetTest, AButtonReportsATapThatStartsAndEndsOnIt) {
    int clicks = 0;
    auto b = button(&clicks);
    show(b.get());
    env.tap(zb::Vec2(200.0f, 300.0f));
    EXPECT_EQ(clicks, 1);
    env.touchBegan(zb::Vec2(230.0f, 310.0f));
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_EQ(b->getPictureName(), "b_on.png");
    env.step();
    env.touchEnded(zb::Vec2(300.0f, 300.0f));
    EXPECT_EQ(clicks, 1) << "released outside";
    EXPECT_EQ(b->getPictureName(), "b.png");
    env.tap(zb::Vec2(260.0f, 300.0f));
    EXPECT_EQ(clicks, 1) << "a tap beside it";
}

// Goes through the three ways to switch a button off: disabled, not touchable, hidden. Each is
// undone before the next is tried, and the last tap shows that the button still works and that
// none of the earlier ones was counted.
TEST_F(WidgetTest, DisabledOrUntouchableButtonsIgnoreTaps) {
    int clicks = 0;
    auto b = button(&clicks);
    show(b.get());
    b->setEnabled(false);
    EXPECT_EQ(b->getPictureName(), "b_off.png");
    env.tap(zb::Vec2(200.0f, 300.0f));
    b->setEnabled(true);
    b->setTouchEnabled(false);
    // Touch alone does not change the look: the grey picture goes with the enabled state.
    EXPECT_EQ(b->getPictureName(), "b.png");
    env.tap(zb::Vec2(200.0f, 300.0f));
    b->setTouchEnabled(true);
    b->setVisible(false);
    env.tap(zb::Vec2(200.0f, 300.0f));
    EXPECT_EQ(clicks, 0);
    b->setVisible(true);
    env.tap(zb::Vec2(200.0f, 300.0f));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, AButtonOnTopSwallowsTheTapAndAPanelSwallowsTouchesInside) {
    int below = 0, above = 0;
    auto lower = button(&below);
    auto upper = button(&above);
    show(lower.get());
    // Same place and same z order, so the button added later lies on top and gets the touch first.
    env.scene()->addChild(upper);
    env.tap(zb::Vec2(200.0f, 300.0f));
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    // Out of the way, so that the next two taps are between the lower button and the panel.
    upper->removeFromParent();

    auto panel = zb::Panel::create();
    panel->setContentSize(zb::Size(512.0f, 911.0f));
    panel->setTouchEnabled(true);
    env.scene()->addChild(panel);
    env.tap(zb::Vec2(200.0f, 300.0f));
    EXPECT_EQ(below, 0) << "the panel above takes the touch";
    // The panel still covers the button; with touch off it lets the tap through.
    panel->setTouchEnabled(false);
    env.tap(zb::Vec2(200.0f, 300.0f));
    EXPECT_EQ(below, 1);
}

// The button sits at y = 300 in the content. The first drag moves the content by -50, so the
// second one starts at 250, where the button now is. Moving back by 30 leaves -20, and the button
// is then tapped at 280.
TEST_F(WidgetTest, ADragInAScrollViewScrollsInsteadOfClicking) {
    int clicks = 0;
    auto view = zb::ScrollView::create(zb::Size(512.0f, 911.0f));
    view->setInnerContainerSize(zb::Size(512.0f, 2277.0f));
    auto b = button(&clicks);
    view->getContainer()->addChild(b);
    show(view.get());
    env.drag(zb::Vec2(200.0f, 300.0f), zb::Vec2(200.0f, 250.0f));
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -50.0f) << "the drag reached the scroll view";
    env.drag(zb::Vec2(200.0f, 250.0f), zb::Vec2(200.0f, 280.0f));
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -20.0f);
    env.tap(zb::Vec2(200.0f, 280.0f));
    EXPECT_EQ(clicks, 1) << "the button moved with the content";
}

// The handler removes the dialog while the button's click is still being handled, so the button
// must bear losing its parent in the middle of the call.
TEST_F(WidgetTest, AHandlerMayCloseTheDialogHoldingTheButton) {
    auto dialog = zb::Layer::create();
    int clicks = 0;
    auto b = button(&clicks);
    zb::Layer* raw = dialog.get();
    // Replaces the helper's listener: if both were kept, one tap would count 2. The layer is
    // captured as a bare pointer, since an owning one would make the dialog hold itself through
    // its button.
    b->addClickEventListener([raw, &clicks](zb::Node*) {
        ++clicks;
        raw->removeFromParent();
    });
    dialog->addChild(b);
    show(dialog.get());
    // Gives up the test's own hold on the dialog, so that removing it inside the handler can
    // really destroy it.
    dialog.reset();
    env.tap(zb::Vec2(200.0f, 300.0f));
    EXPECT_EQ(clicks, 1);
    // One more frame, to bring out anything that still refers to the removed dialog.
    env.step();
}

} // namespace
