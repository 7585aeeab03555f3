// The daily sign-in dialog on the simulated clock: claiming, the strip's pictures, closing.
#include "ui_test_env.h"

#include "ui/SignLayer.h"

namespace {

class SignTest : public UiTest {};

// The claim adds 300 to the 300 coins held and moves sign_index on to 1, while the picture of that
// day is number 0, as pictures count from zero.
TEST_F(SignTest, FirstClaimGivesDayOneAndShowsComeBackTomorrow) {
    setCoins(300);
    auto dialog = SignLayer::create();
    show(dialog.get());
    EXPECT_TRUE(dialog->layout()->missingWidgets().empty());
    EXPECT_TRUE(dialog->signButton()->isVisible());
    EXPECT_FALSE(dialog->tomorrowButton()->isVisible());
    takeSounds();
    tapOn(dialog->signButton());
    EXPECT_EQ(g_nCoin, 600);
    EXPECT_EQ(sign_index, 1);
    EXPECT_TRUE(sign_flag);
    EXPECT_FALSE(dialog->signButton()->isVisible());
    EXPECT_TRUE(dialog->tomorrowButton()->isVisible());
    zb::Node* yes = dialog->layout()->need(dialog->dayPicture(0), "Yes");
    EXPECT_TRUE(yes->isVisible());
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/button_click.mp3"});
    // Times from the tap: the sign sound by 0.1 s, the tick at three times its size and the close
    // sound by 0.5 s, the dialog gone by 1.1 s.
    env.run(0.1);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/sound_sign.mp3"});
    env.run(0.4);
    EXPECT_NEAR(yes->getScale(), 3.0f, 0.01f);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/button_close.mp3"})
        << "closes when the tick is big";
    env.run(0.6);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // The tick is back at its own size by the end. Reading it after the dialog left the scene is
    // possible because the test still holds the dialog.
    EXPECT_FLOAT_EQ(yes->getScale(), 1.0f);
}

TEST_F(SignTest, ReopenedTheSameDayShowsTheTickedDayAndRefusesAClaim) {
    // Two days claimed, the second of them today. Both values are set before create, so the dialog
    // opens in this state, and the day ticked is picture 1, not 2.
    sign_index = 2;
    sign_flag = true;
    setCoins(0);
    auto dialog = SignLayer::create();
    show(dialog.get());
    EXPECT_FALSE(dialog->signButton()->isVisible());
    EXPECT_TRUE(dialog->tomorrowButton()->isVisible());
    zb::LayoutNode* layout = dialog->layout();
    EXPECT_TRUE(layout->need(dialog->dayPicture(1), "Yes")->isVisible());
    // Today's claimed day and the day claimed before it get different backgrounds. The earlier day
    // also loses its icon and changes its day label.
    EXPECT_EQ(layout->need<zb::ImageView>(layout, "Sprite_day2")->getPictureName(), "dr_b10.png");
    EXPECT_EQ(layout->need<zb::ImageView>(layout, "Sprite_day1")->getPictureName(), "dr_b5.png");
    EXPECT_FALSE(layout->need(dialog->dayPicture(0), "Icon")->isVisible());
    EXPECT_EQ(layout->need<zb::ImageView>(dialog->dayPicture(0), "Day")->getPictureName(), "dr_b17.png");
    // Called directly because a hidden button cannot be tapped: the handler itself must refuse a
    // second claim.
    dialog->onGet(nullptr);
    EXPECT_EQ(g_nCoin, 0);
    EXPECT_EQ(sign_index, 2);
    tapOn(dialog->tomorrowButton());
    env.run(0.6);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(SignTest, AfterTheSeventhDayTheStripStartsAgain) {
    // All seven days claimed and a new claim open. By the time the dialog is shown the index is
    // back at 0, so the claim pays the 300 coins of day one and leaves the index at 1.
    sign_index = 7;
    sign_flag = false;
    setCoins(0);
    auto dialog = SignLayer::create();
    show(dialog.get());
    EXPECT_EQ(sign_index, 0);
    zb::LayoutNode* layout = dialog->layout();
    zb::Node* first = dialog->dayPicture(0);
    EXPECT_TRUE(layout->need(first, "Light")->isVisible());
    EXPECT_EQ(first->getLocalZOrder(), 1000) << "the claimable day comes to the front";
    tapOn(dialog->signButton());
    EXPECT_EQ(g_nCoin, 300);
    EXPECT_EQ(sign_index, 1);
}

} // namespace
