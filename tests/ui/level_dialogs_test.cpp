// The level screen's dialogs opened through the dialog opener, at their depths.
#include "ui_test_env.h"

#include "platform/core/Scene.h"
#include "ui/CompleteLayer.h"
#include "ui/FailureLayer.h"
#include "ui/LevelDialogs.h"
#include "ui/LoseLayer.h"
#include "ui/PauseLayer.h"
#include "ui/UiCommon.h"

namespace {

// The goal dialog and the help overlay are the level screen's own.
class OpenerUnderTest final : public LevelDialogs {
public:
    using LevelDialogs::LevelDialogs;
    void showGoalDialog(GameLayer&) override {}
    bool showHelpOverlay(GameLayer&) override { return false; }
};

class LevelDialogsTest : public UiTest {};

TEST_F(LevelDialogsTest, EachDialogOpensOnTheHostAtItsDepth) {
    GameLayer& level = openLevelScreen();
    zb::Node* host = env.scene();
    OpenerUnderTest opener(host);
    std::vector<bool> pauseButton;
    levelScreenHooks().setPauseButtonShown = [&pauseButton](bool shown) { pauseButton.push_back(shown); };

    opener.showContinueOffer(level, 1);
    opener.showLevelLost(level);
    opener.showLevelComplete(level, 2);
    opener.showPause(level);
    int found = 0;
    for (const auto& child : host->getChildren()) {
        if (dynamic_cast<FailureLayer*>(child.get()) || dynamic_cast<LoseLayer*>(child.get()) ||
            dynamic_cast<CompleteLayer*>(child.get())) {
            EXPECT_EQ(child->getLocalZOrder(), 1001);
            ++found;
        }
        if (dynamic_cast<PauseLayer*>(child.get())) {
            EXPECT_EQ(child->getLocalZOrder(), 1000);
            ++found;
        }
    }
    EXPECT_EQ(found, 4);
    EXPECT_EQ(pauseButton, std::vector<bool>{false}) << "the pause button hides while paused";
    takeRequests();
    opener.levelBegin(12);
    EXPECT_EQ(takeRequests(), std::vector<std::string>{"start_level 12"});
    opener.levelSucceeded(12);
    EXPECT_TRUE(takeRequests().empty()) << "the complete dialog reports the win itself";

    OpenerUnderTest nowhere;
    nowhere.showPause(level);
    nowhere.showLevelLost(level);
}

} // namespace
