// What the level screen draws as the play goes on: the mascot, the clock, goal pulses and ticks, the
// score bar and its stars, the warning sign, the bonus phase, the pause button and the booster pick.
#include "play_env.h"

#include "app/Progress.h"
#include "board/GameFlags.h"
#include "platform/core/Director.h"
#include "platform/core/DrawList.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Scene.h"
#include "play/GoalDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

#define NEED_ART(env)                                                                                        \
    if (!(env)) GTEST_SKIP() << "the game's assets have not been built"

zb::DrawList drawn() {
    return zb::collectDrawList(zb::Director::getInstance());
}

const zb::DrawRecord* named(const zb::DrawList& list, const std::string& name) {
    for (const zb::DrawRecord& d : list) {
        if (d.name == name) {
            return &d;
        }
    }
    return nullptr;
}

size_t indexOf(const zb::DrawList& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name) {
            return i;
        }
    }
    return list.size();
}

int countKind(const zb::DrawList& list, const std::string& kind, const std::string& picture = "") {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const zb::DrawRecord& d) {
        return d.kind == kind && (picture.empty() || d.picture == picture);
    }));
}

bool overlaps(const zb::DrawRecord& a, const zb::DrawRecord& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string level(const std::string& config, const std::string& targets,
                  const std::string& map = "1111\n1111\n1111\n",
                  const std::string& symbols = "3,2,3,2\n2,3,2,3\n0,0,1,0\n") {
    return "<level>\n<config>\n<row_count>3</row_count>\n<column_count>4</column_count>\n"
           "<color_count>4</color_count>\n" +
           config + "</config>\n<target>\n" + targets +
           "<target_score_star1>20</target_score_star1>\n<target_score_star2>40</target_score_star2>\n"
           "<target_score_star3>60</target_score_star3>\n</target>\n<screen>\n<map>\n" +
           map + "</map>\n<symbol>\n" + symbols + "</symbol>\n</screen>\n</level>\n";
}

// The mascot is hidden until the goal dialog has gone, rises (its entrance), then rests; the
// garland, the background and bar particles and the pause button are there from the start.
TEST(LevelLook, LevelStartShowsTheMascotTheGarlandAndTheParticles) {
    auto env = PlayEnv::withGameAssets("swap_line.xml");
    NEED_ART(env);
    zb::DrawList start = drawn();
    for (const char* bear : {"bear_enter", "bear_rest", "bear_jump", "bear_dance"}) {
        EXPECT_EQ(named(start, bear), nullptr) << bear << " before the goal dialog has gone";
    }
    env->run(0.3f);
    const zb::DrawList entering = drawn();
    const zb::DrawRecord* enter = named(entering, "bear_enter");
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->kind, "skeleton");
    EXPECT_EQ(enter->picture, "bear_dh");
    EXPECT_EQ(named(entering, "bear_rest"), nullptr);
    env->run(1.0f);
    const zb::DrawList resting = drawn();
    ASSERT_NE(named(resting, "bear_rest"), nullptr);
    EXPECT_EQ(named(resting, "bear_enter"), nullptr);
    EXPECT_EQ(named(resting, "clock_dh"), nullptr) << "a move level shows no clock";

    struct Part {
        const char* name;
        const char* kind;
        const char* picture;
    };
    const Part parts[] = {{"youxizhong", "skeleton", "youxizhong"},
                          {"pt_level", "particles", ""},
                          {"guozi", "particles", ""},
                          {"hud_pause", "sprite", "game_pause.png"},
                          {"hud_star_0", "sprite", "game_emptystar.png"}};
    for (const Part& p : parts) {
        const zb::DrawRecord* d = named(resting, p.name);
        ASSERT_NE(d, nullptr) << p.name;
        EXPECT_EQ(d->kind, p.kind) << p.name;
        if (*p.picture) {
            EXPECT_EQ(d->picture, p.picture) << p.name;
        }
    }
    EXPECT_EQ(named(resting, "pt_level")->source,
              "particle/pt_level_" + std::to_string(env->layer().m_nBgIndex) + ".plist");
    EXPECT_EQ(named(resting, "guozi")->source, "particle/guozi.plist");
    // The garland hangs over the desk, not under it.
    size_t desk = resting.size();
    for (size_t i = 0; i < resting.size(); ++i) {
        desk = resting[i].picture == "game_desk1.png" ? i : desk;
    }
    ASSERT_LT(desk, resting.size());
    EXPECT_GT(indexOf(resting, "youxizhong"), desk);
}

TEST(LevelLook, ATimedLevelShowsTheClockAtTheStartForTwoSeconds) {
    auto env = PlayEnv::withGameAssets("timed_21.xml");
    NEED_ART(env);
    env->run(0.3f);
    const zb::DrawRecord* clock = nullptr;
    const zb::DrawList list = drawn();
    clock = named(list, "clock_dh");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->kind, "skeleton");
    EXPECT_NEAR(clock->x + clock->w / 2, 256.0f, 1.0f);
    EXPECT_TRUE(env->played("EFFECT_BEGIN_TIME"));
    EXPECT_TRUE(g_GamePause) << "the timed level waits a second longer";
    env->run(2.0f);
    EXPECT_EQ(named(drawn(), "clock_dh"), nullptr);
}

// A goal piece arriving while its goal still lacks pieces pulses the icon and makes the mascot jump;
// the piece that meets the goal hides the number and shows the tick with its glitter.
TEST(LevelLook, GoalIconsPulseAndAMetGoalShowsItsTick) {
    auto env =
        PlayEnv::withGameAssetsText(level("<moves_total>5</moves_total>\n", "<target_s0>4</target_s0>\n"));
    NEED_ART(env);
    ASSERT_TRUE(env->settle());
    const float rest = named(drawn(), "hud_goal_icon_0")->w;
    env->swap(2, 0, "right");
    float widest = 0.0f;
    bool jumped = false, sparks = false;
    for (int i = 0; i < 120 && env->layer().m_nGoalDone[0] < 3; ++i) {
        env->step();
    }
    for (int i = 0; i < 30; ++i) {
        env->step();
        const zb::DrawList list = drawn();
        widest = std::max(widest, named(list, "hud_goal_icon_0")->w);
        jumped = jumped || named(list, "bear_jump");
        sparks = sparks || named(list, "pgy");
    }
    EXPECT_NEAR(widest, rest * (0.8f / 0.7f), 0.5f) << "the icon grows by 0.1 of its scale";
    EXPECT_TRUE(jumped);
    EXPECT_TRUE(sparks);
    EXPECT_EQ(named(drawn(), "hud_tick_0"), nullptr);
    ASSERT_TRUE(env->settle());
    // One more piece meets the goal.
    GameLayer& l = env->layer();
    l.setTargetCandyFly(env->board().cellIndex(0, 2), 0, 0);
    for (int i = 0; i < 120 && l.m_nGoalDone[0] < 4; ++i) {
        env->step();
    }
    env->run(0.8f);
    const zb::DrawList met = drawn();
    EXPECT_EQ(named(met, "hud_goal_0"), nullptr) << "the number goes";
    const zb::DrawRecord* tick = named(met, "hud_tick_0");
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->picture, "game_yes.png");
    EXPECT_NEAR(tick->w, 40.0f * 0.7f, 0.5f) << "the tick settles at 0.7";
    EXPECT_NE(named(met, "xialuoguang"), nullptr);
    env->run(0.5f);
    EXPECT_EQ(named(drawn(), "xialuoguang"), nullptr) << "the glitter lasts a second";
}

// Each goal icon is its kind's own picture, about a cell at its scale: the pie's goal (the one kind
// whose flying piece is another picture, the pie's frame) is its icon, not the two-cell frame.
TEST(LevelLook, GoalIconsAreTheirKindsOwnPicturesAboutACellWide) {
    struct Case {
        const char* target;
        const char* picture;
        float scale;
    };
    const Case cases[] = {
        {"<target_s0>4</target_s0>\n", "f0.png", 0.7f},
        {"<target_line>1</target_line>\n", "target_line.png", 0.6f},
        {"<target_stone_10>1</target_stone_10>\n", "target_stone_10.png", 0.6f},
        {"<target_stone_20>1</target_stone_20>\n", "target_stone_20.png", 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        auto env = PlayEnv::withGameAssetsText(level("<moves_total>5</moves_total>\n", c.target));
        NEED_ART(env);
        env->step();
        const zb::DrawList list = drawn();
        const zb::DrawRecord* icon = named(list, "hud_goal_icon_0");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->picture, c.picture);
        EXPECT_NEAR(icon->w, 88.0f * c.scale, 0.5f);
    }
}

// The bar moves to the score's share over 0.3 s; reached stars turn gold; the third fills the bar.
TEST(LevelLook, TheScoreBarMovesOverAThirdOfASecondAndReachedStarsTurnGold) {
    auto env = PlayEnv::withGameAssets("swap_line.xml");
    NEED_ART(env);
    ASSERT_TRUE(env->settle());
    auto barHeight = [] {
        const zb::DrawList list = drawn();
        const zb::DrawRecord* bar = named(list, "hud_bar");
        return bar ? bar->h : 0.0f;
    };
    const float full = 136.0f;
    env->board().showScoreToGame(0, 30);
    env->step();
    const float early = barHeight();
    env->run(0.1f);
    const float middle = barHeight();
    env->run(0.3f);
    EXPECT_LT(early, middle);
    EXPECT_LT(middle, 0.5f * full);
    EXPECT_NEAR(barHeight(), 0.5f * full, 1.0f);
    env->run(1.0f);
    const zb::DrawList one = drawn();
    EXPECT_EQ(named(one, "hud_star_0")->picture, "game_star.png");
    EXPECT_EQ(named(one, "hud_star_1")->picture, "game_emptystar.png");
    env->board().showScoreToGame(0, 100);
    env->run(1.5f);
    const zb::DrawList all = drawn();
    for (const char* star : {"hud_star_0", "hud_star_1", "hud_star_2"}) {
        EXPECT_EQ(named(all, star)->picture, "game_star.png") << star;
    }
    EXPECT_NEAR(barHeight(), full, 1.0f);
}

// The warning slides in from the left edge after 0.5 s, stays 2 s and goes; the moves label pulses
// with every move.
TEST(LevelLook, TheWarningSignSlidesInAndOut) {
    struct Case {
        const char* fixture;
        const char* picture;
        float slide;
    };
    const Case cases[] = {{"many_moves_win.xml", "5step.png", 130.0f},
                          {"timed_21.xml", "20tims.png", 128.0f}};
    for (const Case& c : cases) {
        auto env = PlayEnv::withGameAssets(c.fixture);
        NEED_ART(env);
        ASSERT_TRUE(env->settle());
        GameLayer& l = env->layer();
        const float labelWidth = named(drawn(), "hud_moves")->w;
        if (l.m_nMode == 1) {
            l.m_nMovesLeft = 6;
            l.increaseMoves();
            env->run(0.2f);
            EXPECT_GT(named(drawn(), "hud_moves")->w, labelWidth * 1.05f) << "the moves label pulses";
            env->run(0.2f);
        } else {
            for (int i = 0; i < 120 && l.m_nTimeLeft > 20; ++i) {
                env->step();
            }
            env->run(0.4f);
        }
        EXPECT_EQ(named(drawn(), "hud_sign"), nullptr) << c.picture << ": not yet";
        env->run(0.45f);
        const zb::DrawList shown = drawn();
        const zb::DrawRecord* sign = named(shown, "hud_sign");
        ASSERT_NE(sign, nullptr) << c.picture;
        EXPECT_EQ(sign->picture, c.picture);
        EXPECT_NEAR(sign->x + sign->w, c.slide, 0.5f) << c.picture;
        EXPECT_NEAR(sign->y + sign->h / 2, 674.14f, 0.5f);
        env->run(2.4f);
        EXPECT_EQ(named(drawn(), "hud_sign"), nullptr) << c.picture << ": gone again";
    }
}

// The bonus phase shows its title; the moves label counts the shots down to zero.
TEST(LevelLook, TheBonusPhaseShowsItsTitleAndCountsTheShotsDown) {
    auto env = PlayEnv::withGameAssets("many_moves_win.xml");
    NEED_ART(env);
    ASSERT_TRUE(env->settle());
    env->swap(2, 0, "right");
    bool title = false;
    std::vector<std::string> shown;
    for (int i = 0; i < 60 * 60 && !env->layer().m_bLevelDecided; ++i) {
        env->step();
        const zb::DrawList list = drawn();
        if (const zb::DrawRecord* t = named(list, "bonus_time")) {
            title = true;
            EXPECT_EQ(t->kind, "skeleton");
        }
        const zb::DrawRecord* moves = named(list, "hud_moves");
        if (moves && (shown.empty() || shown.back() != moves->text)) {
            shown.push_back(moves->text);
        }
    }
    ASSERT_TRUE(env->layer().m_bLevelDecided);
    EXPECT_TRUE(title);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "00");
    // 22 moves left become 20 shots; each shot counts one down, until the small board has no plain
    // piece left to convert and the label drops to zero.
    const auto at20 = std::find(shown.begin(), shown.end(), "20");
    ASSERT_NE(at20, shown.end()) << ::testing::PrintToString(shown);
    for (auto it = at20 + 1; it + 1 < shown.end(); ++it) {
        EXPECT_EQ(std::stoi(*it), std::stoi(*(it - 1)) - 1) << ::testing::PrintToString(shown);
    }
    EXPECT_GT(shown.end() - at20, 5) << ::testing::PrintToString(shown);
}

TEST(LevelLook, ABonusShotWithoutAPlainPieceShowsZero) {
    auto env = PlayEnv::withGameAssets("stones_only.xml");
    NEED_ART(env);
    ASSERT_TRUE(env->settle());
    env->layer().m_nBonusCount = 4;
    env->layer().shootStar();
    env->step();
    EXPECT_EQ(named(drawn(), "hud_moves")->text, "00");
}

// Picking a booster hides its icon behind its selection effect, raises it and its badge over the
// shade, and shades the holes and everything around the board.
TEST(LevelLook, APickedBoosterShowsItsEffectOverTheShade) {
    // One hole at the top left.
    auto env =
        PlayEnv::withGameAssetsText(level("<moves_total>5</moves_total>\n", "<target_s0>9</target_s0>\n",
                                          "0111\n1111\n1111\n", "3,2,3,2\n2,3,2,3\n0,0,1,0\n"));
    NEED_ART(env);
    ASSERT_TRUE(env->settle());
    GameLayer& l = env->layer();
    const size_t rects = static_cast<size_t>(countKind(drawn(), "rect"));
    l.OnToolSelect(l.boosterButton(0), 0);
    env->step();
    const zb::DrawList picked = drawn();
    EXPECT_EQ(named(picked, "hud_icon_0"), nullptr);
    ASSERT_NE(named(picked, "hud_icon_1"), nullptr);
    int effectParts = 0;
    for (const zb::DrawRecord& d : picked) {
        effectParts += d.source == "effect_magic/csbeffect_magic_hammer_selected.csb" ? 1 : 0;
    }
    EXPECT_GT(effectParts, 0);
    EXPECT_EQ(static_cast<size_t>(countKind(picked, "rect")), rects + 4 + 1)
        << "four around the board, one hole";
    size_t firstShade = picked.size();
    for (size_t i = 0; i < picked.size(); ++i) {
        if (picked[i].kind == "rect" && std::abs(picked[i].opacity - 100.0f / 255.0f) < 0.01f) {
            firstShade = std::min(firstShade, i);
        }
    }
    ASSERT_LT(firstShade, picked.size());
    EXPECT_GT(indexOf(picked, "hud_badge_0"), firstShade) << "the picked booster's badge over the shade";
    EXPECT_LT(indexOf(picked, "hud_badge_1"), firstShade) << "the others' under it";
    const zb::DrawRecord* hole = nullptr;
    const float cell = 88.0f * 0.621118f;
    const zb::Vec2 corner = env->board().convertToWorldSpace(zb::Vec2(0.0f, 2.0f * 88.0f));
    for (const zb::DrawRecord& d : picked) {
        if (d.kind == "rect" && std::abs(d.x - corner.x) <= 0.5f && std::abs(d.y - corner.y) <= 0.5f) {
            hole = &d;
        }
    }
    ASSERT_NE(hole, nullptr) << "the hole is shaded";
    EXPECT_NEAR(hole->w, cell, 1.0f);
    EXPECT_NEAR(named(picked, "hud_icon_1")->opacity, 128.0f / 255.0f, 0.01f) << "the others are disabled";

    l.OnToolSelect(l.boosterButton(0), 0);
    env->step();
    const zb::DrawList back = drawn();
    EXPECT_NE(named(back, "hud_icon_0"), nullptr);
    EXPECT_EQ(named(back, "booster_selected_0"), nullptr);
    EXPECT_EQ(static_cast<size_t>(countKind(back, "rect")), rects);
    EXPECT_FLOAT_EQ(named(back, "hud_icon_1")->opacity, 1.0f);
}

// The pause button opens the pause and hides; once every goal is met it is disabled, like the
// boosters, and the mascot celebrates with its hearts.
TEST(LevelLook, MetGoalsDisableTheButtonsAndTheMascotCelebrates) {
    auto env = PlayEnv::withGameAssets("swap_line.xml");
    NEED_ART(env);
    ASSERT_TRUE(env->settle());
    GameLayer& l = env->layer();
    // A tap on the pause button, through the screen's touches.
    auto tapPause = [] {
        const zb::DrawList list = drawn();
        const zb::DrawRecord* pause = named(list, "hud_pause");
        ASSERT_NE(pause, nullptr);
        const zb::Vec2 at(pause->x + pause->w / 2, pause->y + pause->h / 2);
        zb::EventDispatcher& input = zb::Director::getInstance().getEventDispatcher();
        input.dispatchTouchBegan(at);
        input.dispatchTouchEnded(at);
    };
    tapPause();
    EXPECT_TRUE(env->dialogs().asked("pause_dialog"));
    EXPECT_EQ(named(drawn(), "hud_pause"), nullptr) << "hidden while the pause is open";
    l.setPauseButtonShown(true);
    setGamePause(false);
    env->dialogs().m_vRequests.clear();

    l.m_nGoalDone[0] = l.m_nGoalNeed[0];
    EXPECT_TRUE(l.isTargetCompleteCheck());
    l.setGoalsComplete(true);
    env->step();
    const zb::DrawList done = drawn();
    for (const char* button : {"hud_pause", "hud_icon_0", "hud_icon_1", "hud_icon_2"}) {
        ASSERT_NE(named(done, button), nullptr) << button;
        EXPECT_NEAR(named(done, button)->opacity, 128.0f / 255.0f, 0.01f) << button << " is drawn disabled";
    }
    ASSERT_NE(named(done, "bear_dance"), nullptr);
    EXPECT_EQ(named(done, "bear_rest"), nullptr);
    tapPause();
    l.OnToolSelect(l.boosterButton(1), 1);
    EXPECT_FALSE(env->dialogs().asked("pause_dialog"));
    EXPECT_FALSE(l.isBoosterPicked(1));
    EXPECT_EQ(named(done, "heart"), nullptr);
    env->run(1.1f);
    EXPECT_NE(named(drawn(), "heart"), nullptr) << "the hearts a second later";
    env->run(2.0f);
    EXPECT_NE(named(drawn(), "bear_dance"), nullptr) << "the celebration stays";
}

// The host's banner shows while the level screen is on show.
TEST(LevelLook, TheBannerShowsWhileTheLevelScreenIsOnShow) {
    PlayEnv env("swap_line.xml");
    env.step();
    std::vector<std::string> banner;
    auto take = [&] {
        for (const std::string& r : env.dialogs().m_vRequests) {
            if (r.rfind("banner", 0) == 0) {
                banner.push_back(r);
            }
        }
        env.dialogs().m_vRequests.clear();
    };
    take();
    EXPECT_EQ(banner, (std::vector<std::string>{"banner shown"}));
    zb::Director::getInstance().replaceScene(zb::Scene::create());
    env.step(2);
    take();
    EXPECT_EQ(banner, (std::vector<std::string>{"banner shown", "banner hidden"}));
}

// Regression (issue 15): the clock ticked once more before the continue offer opened, so the
// twenty seconds it gives started at 0:19.
TEST(LevelLook, ATimedContinueGivesTheFullTwentySeconds) {
    PlayEnv env("timed_lose.xml");
    env.dialogs().m_bContinue = true;
    ASSERT_TRUE(env.settle());
    for (int i = 0; i < 60 * 10 && !env.dialogs().asked("continue_offer 1"); ++i) {
        env.step();
    }
    ASSERT_TRUE(env.dialogs().asked("continue_offer 1"));
    EXPECT_EQ(env.layer().m_nTimeLeft, 20);
    env.run(1.0f);
    EXPECT_EQ(env.layer().m_nTimeLeft, 19);
}

// No shipped level has four goals, but a level file may: the row of icons stays between the score
// bar and the moves box, and the goal dialog's four fit on its panel.
TEST(LevelLook, FourGoalsFitOnTheScreenAndOnTheGoalDialog) {
    auto env = PlayEnv::withGameAssets("four_goals.xml");
    NEED_ART(env);
    GameLayer& l = env->layer();
    ASSERT_EQ(l.goalCount(), 4);
    env->step();
    const zb::DrawList list = drawn();
    std::vector<const zb::DrawRecord*> icons;
    for (int s = 0; s < 4; ++s) {
        icons.push_back(named(list, "hud_goal_icon_" + std::to_string(s)));
        ASSERT_NE(icons.back(), nullptr) << s;
    }
    std::vector<const zb::DrawRecord*> others;
    for (const zb::DrawRecord& d : list) {
        if (d.picture == "game_move_bg.png" || d.picture == "game_progress_bg.png" || d.name == "hud_score") {
            others.push_back(&d);
        }
    }
    ASSERT_EQ(others.size(), 3u);
    for (int s = 0; s < 4; ++s) {
        for (const zb::DrawRecord* o : others) {
            EXPECT_FALSE(overlaps(*icons[static_cast<size_t>(s)], *o))
                << "goal " << s << " and " << o->picture << o->name;
        }
        if (s > 0) {
            EXPECT_FALSE(overlaps(*icons[static_cast<size_t>(s - 1)], *icons[static_cast<size_t>(s)])) << s;
        }
    }

    auto dialog = GameTagert::create(l);
    l.addChild(dialog, 1100);
    env->run(1.0f);
    const zb::DrawList panel = zb::collectDrawList(*dialog->goalPanel());
    ASSERT_FALSE(panel.empty());
    ASSERT_EQ(panel[0].picture, "game_target.png");
    ASSERT_EQ(dialog->goalPictures().size(), 4u);
    for (const auto& picture : dialog->goalPictures()) {
        const zb::DrawList goal = zb::collectDrawList(*picture);
        ASSERT_EQ(goal.size(), 1u);
        EXPECT_GE(goal[0].x, panel[0].x) << goal[0].picture;
        EXPECT_LE(goal[0].x + goal[0].w, panel[0].x + panel[0].w) << goal[0].picture << " is cut off";
    }
}

// The moves box names the level ("L48"); a level opened from a file has no number and shows none
// rather than "L0".
TEST(LevelLook, TheMovesBoxNamesMapLevelsOnly) {
    struct Case {
        int level;
        const char* text; // nullptr: no level label
    };
    for (const Case& c : {Case{48, "L48"}, Case{1, "L1"}, Case{0, nullptr}}) {
        auto env = PlayEnv::withGameAssets("swap_line.xml", 42, c.level);
        NEED_ART(env);
        env->step();
        const zb::DrawList list = drawn(); // held: the record found points into it
        const zb::DrawRecord* label = named(list, "hud_level");
        if (c.text == nullptr) {
            EXPECT_EQ(label, nullptr) << "level " << c.level << " shows " << label->text;
            continue;
        }
        ASSERT_NE(label, nullptr) << c.level;
        EXPECT_EQ(label->text, c.text);
    }
}

} // namespace
