// What the board shows while it is played, read from the draw list of the level screen with the
// game's own built assets: pictures, animations, labels and effects at their moments, and when they go.
#include "play_env.h"

#include "app/PreloadLists.h"
#include "board/GameFlags.h"
#include "board/JewelType.h"
#include "level/LevelReader.h"
#include "platform/core/Director.h"
#include "platform/core/DrawList.h"
#include "platform/core/FileUtils.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/SkeletonAnimation.h"
#include "play/AnimationManager.h"
#include "play/EffectTable.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <string>

namespace {

// Screen units for one board unit. It is used where a distance on the board is compared with one
// in the draw list: a cell of 88 becomes about 54.7.
constexpr float kScale = 0.621118f;

// GTEST_SKIP returns from the function it stands in, so this must be used directly in a test body
// and not in a helper that returns a value. It has to come before the first use of env, which is
// null without the assets.
#define NEED_ASSETS(env)                                                                                     \
    if (!(env)) GTEST_SKIP() << "the game's assets have not been built in " << ZEMBRILO_ASSET_ROOT

// A fixture of tests/fixtures/board whose goals are replaced by one no test reaches (99 pieces of
// colour 5), so the level goes on (no bonus phase, no end) while its moments are looked at.
std::unique_ptr<PlayEnv> playing(const std::string& fixture, long seed = 42, bool bEffectsShown = true) {
    // Works on the text of the level, not on a parsed one: finds the block of goals, drops the
    // goal lines and writes the new goal in their place. A fixture that cannot be read or has no
    // such block is reported as a failure and gives null.
    std::string text;
    if (!zb::FileUtils::readWholeFile(std::string(ZEMBRILO_FIXTURES) + "/board/" + fixture, text)) {
        ADD_FAILURE() << fixture;
        return nullptr;
    }
    size_t at = text.find("<target>");
    const size_t end = text.find("</target>");
    if (at == std::string::npos || end == std::string::npos) {
        ADD_FAILURE() << fixture << " has no goals";
        return nullptr;
    }
    // Moves past the 8 characters of the opening tag, so that the tag itself is kept.
    at += 8;
    std::string goals = text.substr(at, end - at);
    std::string kept;
    for (size_t p = 0; p < goals.size();) {
        size_t line = goals.find('\n', p);
        // Takes one line with its line break. The last line may have none, and then the rest of
        // the block is taken.
        std::string l = goals.substr(p, line == std::string::npos ? std::string::npos : line - p + 1);
        // Goal lines start with <target_s and a number. <target_score begins the same way but is
        // not such a goal, so it is let through together with all other lines.
        if (l.find("<target_s") == std::string::npos || l.find("<target_score") != std::string::npos) {
            kept += l;
        }
        p = line == std::string::npos ? goals.size() : line + 1;
    }
    // Both positions are still good, since the text has not been changed until here. The new goal
    // comes first, then the kept lines, then everything from the closing tag on.
    text = text.substr(0, at) + "\n<target_s5>99</target_s5>\n" + kept + text.substr(end);
    return PlayEnv::withGameAssetsText(text, seed, 1, bEffectsShown);
}

// A snapshot of the current frame, returned by value. It does not follow later steps, so tests
// call it again after each one.
zb::DrawList draws() {
    return zb::collectDrawList(zb::Director::getInstance());
}

// The level screen point of a board point (board units) of the given board.
zb::Vec2 onScreen(GameBoard& board, float x, float y) {
    return board.getNodeToParentTransform().apply(zb::Vec2(x, y));
}
// Cells are 88 board units wide and high and counted from 0, so cell (2, 0) has its centre at
// (220, 44) before the change to screen points.
zb::Vec2 cellOnScreen(GameBoard& board, int col, int row) {
    return onScreen(board, (static_cast<float>(col) + 0.5f) * 88.0f,
                    (static_cast<float>(row) + 0.5f) * 88.0f);
}

// Compares the middle of the drawn rectangle, so pictures of different sizes can be checked alike.
// The slack applies to x and y separately.
bool centredAt(const zb::DrawRecord& d, const zb::Vec2& p, float slack = 0.6f) {
    return std::fabs(d.x + d.w / 2 - p.x) < slack && std::fabs(d.y + d.h / 2 - p.y) < slack;
}

// The first match in draw order, or null. The pointer leads into the list, so the list must be
// kept in a variable as long as the record is read; a temporary list will do only for a comparison
// with null.
const zb::DrawRecord* find(const zb::DrawList& list, const std::function<bool(const zb::DrawRecord&)>& pred) {
    for (const zb::DrawRecord& d : list) {
        if (pred(d)) {
            return &d;
        }
    }
    return nullptr;
}
// Counts all matches, where find stops at the first.
int count(const zb::DrawList& list, const std::function<bool(const zb::DrawRecord&)>& pred) {
    int n = 0;
    for (const zb::DrawRecord& d : list) {
        n += pred(d) ? 1 : 0;
    }
    return n;
}
// True if the source starts with the prefix; rfind with position 0 looks nowhere else. The prefix
// is captured by value, because the returned function outlives the argument.
auto bySource(const std::string& prefix) {
    return [prefix](const zb::DrawRecord& d) { return d.source.rfind(prefix, 0) == 0; };
}
// Unlike bySource, this needs the whole picture name to match.
auto byPicture(const std::string& picture) {
    return [picture](const zb::DrawRecord& d) { return d.picture == picture; };
}
auto byName(const std::string& name) {
    return [name](const zb::DrawRecord& d) { return d.name == name; };
}

// Frames until the predicate holds in the draw list (or -1 after max frames).
int framesUntil(PlayEnv& env, const std::function<bool(const zb::DrawList&)>& pred, int max) {
    // Looks before it steps, so 0 means that the current frame already matches. On success no
    // further step is made, and the caller can read the same frame again with draws().
    for (int i = 0; i <= max; ++i) {
        if (pred(draws())) {
            return i;
        }
        env.step();
    }
    return -1;
}

TEST(BoardLook, TheMonsterShowsItsIdleAnimationFromTheStart) {
    auto env = playing("obstacles/m_up.xml");
    NEED_ASSETS(env);
    // The board must be at rest before positions are compared with cells.
    ASSERT_TRUE(env->settle());
    const zb::DrawList list = draws();
    const zb::DrawRecord* idle = find(list, byName("monster_idle"));
    // On failure the whole draw list is printed, which shows what was drawn instead.
    ASSERT_NE(idle, nullptr) << zb::drawListJson(0, list);

    EXPECT_EQ(idle->kind, "skeleton");
    EXPECT_EQ(idle->picture, "monster");
    EXPECT_EQ(idle->source, "animations/monster.ExportJson");
    EXPECT_FLOAT_EQ(idle->opacity, 1.0f);
    // Anchored on its centre at (43, 43) in the piece: on its cell, a unit off the centre.
    ASSERT_NE(env->board().getCandy(6, 1), nullptr);
    ASSERT_EQ(env->board().getCandy(6, 1)->m_nType, JEWEL_MONSTER);
    // The slack is wider than the default, since the anchor lies one board unit off the cell's
    // centre, about 0.6 on the screen.
    EXPECT_TRUE(centredAt(*idle, cellOnScreen(env->board(), 6, 1), 1.0f))
        << idle->x + idle->w / 2 << ", " << idle->y + idle->h / 2;
    EXPECT_EQ(find(list, byName("monster_jump")), nullptr);
    // The monster's own picture stays transparent under its animation.
    EXPECT_EQ(find(list, byPicture("jewel_monster.png")), nullptr);
}

// Levels with pass channels: every piece on the board is drawn where it stands.
class ChannelLevels : public ::testing::TestWithParam<int> {};

// Runs on levels of the built game, not on fixtures, as the pieces of a full board with channels
// are what matters. The seed and goals are left as they are.
TEST_P(ChannelLevels, EveryPieceOnTheBoardIsDrawn) {
    char name[64];
    // The number is padded to three digits: 48 gives level_001_048.
    std::snprintf(name, sizeof name, "/screen/level_001_%03d", GetParam());
    std::string text;
    if (!zb::FileUtils::readWholeFile(std::string(ZEMBRILO_ASSET_ROOT) + name, text)) {
        GTEST_SKIP() << "the levels have not been built";
    }
    auto env = PlayEnv::withGameAssetsText(text);
    NEED_ASSETS(env);
    ASSERT_TRUE(env->settle());
    GameBoard& board = env->board();
    // Makes sure that the level still has channels; without them the test would pass and prove
    // nothing.
    ASSERT_FALSE(board.levelInfo().screen.from_pairs.empty());
    const zb::DrawList list = draws();
    int pieces = 0;
    for (int row = 0; row < env->board().rowCount(); ++row) {
        for (int col = 0; col < env->board().colCount(); ++col) {
            CandyBlock* piece = board.getCandy(col, row);
            if (!piece || piece->getOpacity() == 0) {
                continue; // monsters and time bombs are drawn by their animation or overlay
            }
            ++pieces;
            const std::string picture = jewelPicture(piece->m_nType);
            const zb::Vec2 at = cellOnScreen(board, col, row);
            // Picture and place must match in the same record, since the same picture is drawn on
            // many cells.
            EXPECT_NE(
                find(list, [&](const zb::DrawRecord& d) { return d.picture == picture && centredAt(d, at); }),
                nullptr)
                << "level " << GetParam() << ": " << picture << " on (" << col << ", " << row
                << ") is not drawn";
        }
    }
    // Guards against a loop that skipped nearly every cell and therefore found no fault.
    EXPECT_GT(pieces, 20);
}

INSTANTIATE_TEST_SUITE_P(BoardLook, ChannelLevels, ::testing::Values(48, 117));

TEST(BoardLook, ChannelsShowTheirMarkersAndAPieceComingOut) {
    auto env = playing("channel.xml");
    NEED_ASSETS(env);
    ASSERT_TRUE(env->settle());
    GameBoard& board = env->board();
    const zb::DrawList list = draws();
    // The channel runs from (0, 3) down to (0, 0): a marker under the sending end, one above the
    // receiving end, both of the "cake2" set.
    const zb::Vec2 sending = onScreen(board, 44.0f, 3 * 88.0f - 17.6f);
    const zb::Vec2 receiving = onScreen(board, 44.0f, 0 * 88.0f + 123.2f);
    EXPECT_EQ(
        count(list,
              [&](const zb::DrawRecord& d) { return d.picture == "cake2" && d.name == "channel_sending"; }),
        1);
    EXPECT_EQ(
        count(list,
              [&](const zb::DrawRecord& d) { return d.picture == "cake2" && d.name == "channel_receiving"; }),
        1);
    // The places are compared through the nodes, not the draw list, so the size of the marker's
    // picture plays no part.
    zb::Node* marker = board.layer(LAYER_CHANNELS)->getChildByName("channel_sending");
    ASSERT_NE(marker, nullptr);
    EXPECT_NEAR(onScreen(board, marker->getPositionX(), marker->getPositionY()).y, sending.y, 0.01f);
    marker = board.layer(LAYER_CHANNELS)->getChildByName("channel_receiving");
    ASSERT_NE(marker, nullptr);
    EXPECT_NEAR(onScreen(board, marker->getPositionX(), marker->getPositionY()).y, receiving.y, 0.01f);
    // The piece's copy starts in the mouth above the receiving end, hidden, and comes down onto it.
    CandyBlock* piece = board.getCandy(0, 0);
    ASSERT_NE(piece, nullptr);
    // Called directly, so the copy's timing is known: hidden after 6 frames, visible after 15 and
    // gone after 25.
    piece->createChannelPass(env->board().cellIndex(0, 0), 0.2f);
    env->step(6);
    EXPECT_EQ(find(draws(), byName("channel_pass")), nullptr) << "shown before it leaves the mouth";
    env->step(9);
    const zb::DrawList passList = draws();
    const zb::DrawRecord* pass = find(passList, byName("channel_pass"));
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->picture, jewelPicture(piece->m_nType));
    env->step(10);
    EXPECT_EQ(find(draws(), byName("channel_pass")), nullptr) << "still there after its move";
}

TEST(BoardLook, RoadArrowsPointWhereThePiecesTravel) {
    auto env = playing("obstacles/belt_shapes.xml");
    NEED_ASSETS(env);
    GameBoard& board = env->board();
    const auto& roads = board.levelInfo().screen.roads;
    std::vector<const zb::Node*> arrows;
    // Arrows are collected in child order, which must be the order of the roads and their points,
    // because the loop below pairs them by index.
    for (const auto& child : board.layer(LAYER_ROADS)->getChildren()) {
        if (child->getName() == "map_road_arrow.png") {
            arrows.push_back(child.get());
        }
    }
    size_t total = 0, vertical = 0;
    for (const auto& road : roads) {
        total += road.size();
    }
    // Stops the test on a mismatch; arrows[i] would otherwise run past the end.
    ASSERT_EQ(arrows.size(), total);
    const zb::DrawList list = draws();
    EXPECT_EQ(count(list, byPicture("map_road_arrow.png")), static_cast<int>(total));
    // The arrow is drawn pointing right; turned clockwise by its rotation it must point to the
    // next point of the road (an open road's end keeps the direction it came in).
    size_t i = 0;
    for (const auto& road : roads) {
        // A road is closed if its two ends lie side by side, which means that the column and row
        // differences add up to 1. Ends at (0, 0) and (0, 1) close it; ends at (0, 0) and (2, 0)
        // do not.
        const bool closed =
            std::abs(road.front().x - road.back().x) + std::abs(road.front().y - road.back().y) == 1;
        // i runs on across all roads while k starts again for each, so both must advance for every
        // point, also for those skipped by continue.
        for (size_t k = 0; k < road.size(); ++k, ++i) {
            LevelPoint from = road[k], to = road[k];
            if (k + 1 < road.size() || closed) {
                // The remainder leads from the last point of a closed road back to the first: with
                // 8 points, k = 7 gives 0.
                to = road[(k + 1) % road.size()];
            } else if (k > 0) {
                // The end of an open road has no next point, so the step that led to it gives the
                // direction.
                from = road[k - 1];
            }
            // Happens for an open road of a single point, where no direction can be told.
            if (from.x == to.x && from.y == to.y) {
                continue;
            }
            // The node's rotation is in degrees and clockwise, cos and sin take radians
            // counter-clockwise, hence the minus. A rotation of 90 gives (0, -1), which is down,
            // as rows count upwards.
            const float rad = -arrows[i]->getRotation() * 3.14159265f / 180.0f;
            const float dx = std::cos(rad), dy = std::sin(rad);
            // The expected direction is the sign of the step: -1, 0 or 1 for each axis.
            EXPECT_NEAR(dx, (to.x - from.x) == 0 ? 0.0f : (to.x > from.x ? 1.0f : -1.0f), 1e-4)
                << "point " << i;
            EXPECT_NEAR(dy, (to.y - from.y) == 0 ? 0.0f : (to.y > from.y ? 1.0f : -1.0f), 1e-4)
                << "point " << i;
            vertical += from.x == to.x ? 1 : 0;
        }
    }
    // An arrow that is never turned would still pass on level stretches, so the fixture must have
    // enough upright ones.
    EXPECT_GT(vertical, 4u);
}

TEST(BoardLook, ANewSpecialGlowsAndShowsTheMergeEffectForItsTime) {
    auto env = playing("line4_swap.xml");
    NEED_ASSETS(env);
    ASSERT_TRUE(env->settle());
    env->swap(2, 1, "down");
    // The swap and the match take a while, so the test waits for the first frame with the effect,
    // and all later times count from there.
    const int merge = framesUntil(
        *env, [](const zb::DrawList& l) { return find(l, bySource("effect_combine.csb")); }, 60);
    ASSERT_GE(merge, 0) << "no merge effect";
    const zb::DrawList glowList = draws();
    const zb::DrawRecord* glow = find(glowList, bySource("csb_candy/play_effect_particle_daoju_star.plist"));
    ASSERT_NE(glow, nullptr) << "no glow";
    EXPECT_TRUE(zb::FileUtils::getInstance().isFileExist(glow->picture)) << "[" << glow->picture << "]";
    // The merge node stays 0.8 s on the piece (its timeline has faded it out by then) and goes.
    CandyBlock* special = nullptr;
    // The merge effect is a child of the piece it belongs to, named after its file; that is how
    // the new special is found among the pieces.
    for (CandyBlock* p : env->board().candys()) {
        special = p->getChildByName("effect_combine.csb") ? p : special;
    }
    ASSERT_NE(special, nullptr);
    EXPECT_NE(special->m_nSpecial, SPECIAL_NONE);
    // 0.8 s are 48 frames. The node must still be there after 44 and be gone after 50, which
    // leaves a few frames of play on either side.
    env->step(44);
    // Asks the piece and not the draw list, because the faded node may draw nothing any more.
    EXPECT_NE(special->getChildByName("effect_combine.csb"), nullptr);
    env->step(6);
    EXPECT_EQ(special->getChildByName("effect_combine.csb"), nullptr);
    EXPECT_EQ(find(draws(), bySource("effect_combine.csb")), nullptr);
}

TEST(BoardLook, TheColourClearerBurstsInTheColourOfEachPieceForHalfASecond) {
    auto env = playing("specials/pair_same_plain.xml");
    NEED_ASSETS(env);
    ASSERT_TRUE(env->settle());
    env->swap(1, 2, "right");
    // The colour clearer first has to reach its pieces, hence the long limit of 180 frames.
    const int burst = framesUntil(
        *env, [](const zb::DrawList& l) { return find(l, bySource("effect_same_exp_")); }, 180);
    ASSERT_GE(burst, 0) << "no colour burst";
    const zb::DrawList dList = draws();
    const zb::DrawRecord* d = find(dList, bySource("effect_same_exp_"));
    ASSERT_NE(d, nullptr);
    // The lengths are compared instead of the names, as any one-digit colour is right; a name with
    // a missing or longer number would fail.
    EXPECT_EQ(d->source.size(), std::string("effect_same_exp_0.csb").size()) << d->source;
    const int gone = framesUntil(
        *env, [](const zb::DrawList& l) { return !find(l, bySource("effect_same_exp_")); }, 120);
    // Half a second is 30 frames. The wait ends when no burst at all is drawn, so bursts that
    // begin later than the first make it longer; the upper limit leaves room for them.
    EXPECT_GE(gone, 25);
    EXPECT_LE(gone, 60);
}

TEST(BoardLook, ABombWaitingForItsSecondBlastBlinksInItsCell) {
    auto env = playing("specials/bomb_twice.xml");
    NEED_ASSETS(env);
    ASSERT_TRUE(env->settle());
    GameBoard& board = env->board();
    // An owning pointer: the bomb is still read after its blasts, when the board may have let it
    // go.
    CandyPtr bomb(board.getCandy(2, 0));
    ASSERT_NE(bomb, nullptr);
    ASSERT_EQ(bomb->m_nSpecial, SPECIAL_BOMB);
    // Taken before the swap, to compare it with the copy's picture later.
    const std::string picture = jewelPicture(bomb->m_nType);
    env->swap(3, 1, "down");
    // The list is ignored here; framesUntil only serves to step until the bomb waits.
    ASSERT_GE(framesUntil(
                  *env, [&](const zb::DrawList&) { return bomb->m_bWaitSecondBomb; }, 120),
              0);
    // Drawn by its copy in its cell, fading out and in.
    float lowest = 1.0f, highest = 0.0f;
    // Follows the blink for up to 20 frames and keeps the extremes of the opacity. It stops early
    // once the bomb no longer waits.
    for (int i = 0; i < 20 && bomb->m_bWaitSecondBomb; ++i) {
        const zb::DrawList list = draws();
        const zb::DrawRecord* blink = find(list, byName("bomb_blink"));
        if (blink) {
            EXPECT_EQ(blink->picture, picture);
            EXPECT_TRUE(centredAt(*blink, cellOnScreen(board, 2, 0)));
            lowest = std::min(lowest, blink->opacity);
            highest = std::max(highest, blink->opacity);
        } else {
            lowest = 0.0f; // fully faded out this frame
        }
        env->step();
    }
    // Loose limits on purpose: they show that the opacity goes down and comes up, whatever frame
    // the test came in at.
    EXPECT_LT(lowest, 0.8f);
    EXPECT_GT(highest, 0.2f);
    ASSERT_TRUE(env->settle());
    EXPECT_EQ(find(draws(), byName("bomb_blink")), nullptr);
}

struct BadgeCase {
    const char* fixture;
    const char* picture;
};

class Badges : public ::testing::TestWithParam<BadgeCase> {};

// The badge lies on the piece in cell (0, 0), and the swap clears that piece, so the badge must go
// with it. The fixture keeps its own goals here, as withGameAssets is used instead of playing.
TEST_P(Badges, ABonusPieceCarriesItsBadgeUntilItGoes) {
    auto env = PlayEnv::withGameAssets(GetParam().fixture);
    NEED_ASSETS(env);
    ASSERT_TRUE(env->settle());
    const zb::DrawList badgeList = draws();
    const zb::DrawRecord* badge = find(badgeList, byPicture(GetParam().picture));
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(centredAt(*badge, cellOnScreen(env->board(), 0, 0)));
    EXPECT_FLOAT_EQ(badge->opacity, 1.0f);
    env->swap(2, 0, "right");
    ASSERT_TRUE(env->settle());
    EXPECT_EQ(find(draws(), byPicture(GetParam().picture)), nullptr);
}

// The picture's name serves as the name of each case, so the pictures must differ.
INSTANTIATE_TEST_SUITE_P(BoardLook, Badges,
                         ::testing::Values(BadgeCase{"bonus_moves_line.xml", "add5moves.png"},
                                           BadgeCase{"specials/bonus_seconds_moves.xml", "add5seconds.png"}),
                         namedAfter(&BadgeCase::picture));

TEST(BoardLook, ATimeBombShowsItsOverlayAndCountdownAndPulsesOnAMove) {
    auto env = playing("obstacles/tb_one.xml");
    NEED_ASSETS(env);
    ASSERT_TRUE(env->settle());
    GameBoard& board = env->board();
    CandyBlock* bomb = board.getCandy(0, 0);
    ASSERT_TRUE(bomb && bomb->m_bTimeBomb);
    // Also the index into kAt below, so it must be a colour from 0 to 5.
    const int colour = bomb->m_nType;
    const zb::DrawList list = draws();
    const std::string frame = "bomb_timer_frame_" + std::to_string(colour) + ".png";
    const zb::DrawRecord* overlay = find(list, byPicture(frame));
    ASSERT_NE(overlay, nullptr) << zb::drawListJson(0, list);
    EXPECT_TRUE(centredAt(*overlay, cellOnScreen(board, 0, 0)));
    // The piece's own picture is not drawn under it.
    const zb::Vec2 cell = cellOnScreen(board, 0, 0);
    // Looks at this cell only, since other pieces of the same colour may be drawn elsewhere.
    EXPECT_EQ(find(list,
                   [&](const zb::DrawRecord& d) {
                       return d.picture == jewelPicture(colour) && centredAt(d, cell);
                   }),
              nullptr);
    const zb::DrawRecord* label = find(list, bySource("fonts/time_bomb.fnt"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "2");
    // Placed at its colour's share of the overlay.
    constexpr float kAt[6][2] = {{0.47f, 0.32f}, {0.47f, 0.32f}, {0.5f, 0.325f},
                                 {0.47f, 0.33f}, {0.45f, 0.34f}, {0.47f, 0.33f}};
    // The label's centre as a share of the overlay's width and height, counted from its x and y.
    // An overlay 50 wide would put the label of colour 2 at x + 25.
    const zb::Vec2 want(overlay->x + overlay->w * kAt[colour][0], overlay->y + overlay->h * kAt[colour][1]);
    EXPECT_TRUE(centredAt(*label, want, 0.6f)) << label->x << "," << label->y;
    // A move counts it down: the label shows one less and pulses.
    env->swap(2, 2, "down");
    zb::Node* node = bomb->timeLabel();
    ASSERT_NE(node, nullptr);
    float biggest = 1.0f;
    // The scale is read in every frame, because the pulse is over long before the 180 frames are.
    for (int i = 0; i < 180; ++i) {
        env->step();
        biggest = std::max(biggest, node->getScale());
    }
    const zb::DrawList afterList = draws();
    const zb::DrawRecord* after = find(afterList, bySource("fonts/time_bomb.fnt"));
    ASSERT_NE(after, nullptr);
    // Compared with the bomb's own count, so label and game state cannot drift apart; the next
    // check shows that the count really went down.
    EXPECT_EQ(after->text, std::to_string(bomb->m_nTimeCount));
    EXPECT_LT(bomb->m_nTimeCount, 2);
    EXPECT_GT(biggest, 1.05f);
}

class Praise : public ::testing::TestWithParam<int> {};

TEST_P(Praise, ThePraiseWordStandsOnTheBoardForItsTime) {
    auto env = playing("swap_line.xml");
    NEED_ASSETS(env);
    ASSERT_TRUE(env->settle());
    constexpr const char* kNodes[5] = {"good_Node.csb", "great_Node.csb", "cool_Node.csb",
                                       "excellent_Node.csb", "perfect_Node.csb"};
    // The words are numbered from 1 to 5, the array from 0.
    const std::string file = kNodes[GetParam() - 1];
    // Called directly, so each word can be checked without a move that earns it.
    env->layer().showMsg(GetParam());
    env->step(6);
    zb::Node* word = env->layer().getChildByName(file);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->getLocalZOrder(), 1010);
    EXPECT_FLOAT_EQ(word->getPositionX(), 256.0f);
    EXPECT_FLOAT_EQ(word->getPositionY(), 428.17f);
    const zb::DrawList dList = draws();
    const zb::DrawRecord* d = find(dList, bySource(file));
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->x + d->w / 2, 256.0f, 40.0f);
    // 96 frames in all, at which the word must still be drawn. After 7 more it must be gone from
    // the draw list and from the layer.
    env->step(90); // 1.6 s
    EXPECT_NE(find(draws(), bySource(file)), nullptr);
    env->step(7);
    EXPECT_EQ(find(draws(), bySource(file)), nullptr);
    EXPECT_EQ(env->layer().getChildByName(file), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BoardLook, Praise, ::testing::Values(1, 2, 3, 4, 5));

TEST(BoardLook, AMoveOfThreeGroupsEndsWithTheWordGood) {
    // The line of zeros goes, the ones and twos that fall make two more lines.
    auto env = playing("../look/praise_cascade.xml");
    NEED_ASSETS(env);
    ASSERT_TRUE(env->settle());
    // A single swap: the further groups come from falling pieces, so the word can appear only
    // after the whole cascade.
    env->swap(2, 0, "right");
    const int shown = framesUntil(
        *env, [](const zb::DrawList& l) { return find(l, bySource("good_Node.csb")); }, 300);
    ASSERT_GE(shown, 0);
    EXPECT_TRUE(env->played("EFFECT_SOUND_GOOD"));
    // A cascade of three groups earns the first word and not the next one up.
    EXPECT_EQ(find(draws(), bySource("great_Node.csb")), nullptr);
}

TEST(BoardLook, ScoreNumbersRiseOverTheirCellsAndGo) {
    auto env = playing("swap_line.xml");
    NEED_ASSETS(env);
    ASSERT_TRUE(env->settle());
    GameBoard& board = env->board();
    env->swap(2, 0, "right");
    const int shown = framesUntil(
        *env, [](const zb::DrawList& l) { return find(l, bySource("fonts/score_num2.fnt")); }, 120);
    ASSERT_GE(shown, 0);
    zb::DrawList list = draws();
    // One number for each of the three cleared pieces.
    EXPECT_EQ(count(list, bySource("fonts/score_num2.fnt")), 3);
    const zb::DrawRecord* first = find(list, bySource("fonts/score_num2.fnt"));
    EXPECT_EQ(first->text, "20");
    // Copied out now: list is assigned again below, and first would then point to records that no
    // longer exist.
    const float startY = first->y + first->h / 2;
    // Only y is used. 52.8 is 0.6 of a cell's height of 88, so the numbers start a little above
    // the middle of the bottom row.
    const zb::Vec2 foot = onScreen(board, 0.0f, 52.8f);
    EXPECT_NEAR(startY, foot.y, 3.0f);
    env->step(24); // 0.4 s: half way up, shrunk, fading
    list = draws();
    const zb::DrawRecord* mid = find(list, bySource("fonts/score_num2.fnt"));
    ASSERT_NE(mid, nullptr);
    // Half way is 44 board units, half a cell, or 44 x 0.621118 = 27.3 on the screen.
    EXPECT_NEAR(mid->y + mid->h / 2 - startY, 44.0f * kScale, 3.0f);
    EXPECT_LT(mid->opacity, 1.0f);
    // 49 frames in all, just over 0.8 s.
    env->step(25);
    EXPECT_EQ(find(draws(), bySource("fonts/score_num2.fnt")), nullptr);
}

TEST(BoardLook, AStarFliesToItsIconBeforeItIsCounted) {
    auto env = playing("specials/two_stars.xml");
    NEED_ASSETS(env);
    ASSERT_TRUE(env->settle());
    env->swap(2, 1, "down");
    const int fly = framesUntil(
        *env,
        [](const zb::DrawList& l) { return find(l, bySource("particle/particle_award_star_fly.plist")); },
        300);
    ASSERT_GE(fly, 0);
    // Both stars fly at the same time, and neither is counted yet.
    EXPECT_EQ(count(draws(), bySource("particle/particle_award_star_fly.plist")), 2);
    EXPECT_EQ(env->layer().m_nStars, 0);
    // The flight ends between frame 47, when nothing is counted and the particles are still drawn,
    // and frame 49, when both stars are counted and the particles are gone.
    env->step(47);
    EXPECT_EQ(env->layer().m_nStars, 0);
    EXPECT_NE(find(draws(), bySource("particle/particle_award_star_fly.plist")), nullptr);
    env->step(2);
    EXPECT_EQ(env->layer().m_nStars, 2);
    EXPECT_EQ(find(draws(), bySource("particle/particle_award_star_fly.plist")), nullptr);
}

// A run that nothing draws builds no score numbers, flying stars, praise words, merge effects,
// colour bursts, mascot or HUD ambience, and the play goes the same: the same sounds at the same
// frames, the stars counted when the flying star would have arrived, the same score.
TEST(BoardLook, WithoutEffectsTheSeenOnlyPartsAreNotBuiltAndThePlayIsTheSame) {
    struct Play {
        const char* fixture;
        int col, row;
        const char* dir;
        const char* source; // what only a shown run draws
    };
    // Some fixtures return with another source: each row looks for one kind of drawing only, and
    // the play is run anew for each.
    constexpr Play kPlays[] = {
        {"specials/two_stars.xml", 2, 1, "down", "particle/particle_award_star_fly.plist"},
        {"specials/two_stars.xml", 2, 1, "down", "fonts/score_num2.fnt"},
        {"../look/praise_cascade.xml", 2, 0, "right", "good_Node.csb"},
        {"line4_swap.xml", 2, 1, "down", "effect_combine.csb"},
        {"line4_swap.xml", 2, 1, "down", "csb_candy/play_effect_particle_daoju_star.plist"},
        {"specials/pair_same_plain.xml", 1, 2, "right", "effect_same_exp_"},
        {"../look/praise_cascade.xml", 2, 0, "right", "animations/bear_dh/"},
        {"../look/praise_cascade.xml", 2, 0, "right", "animations/youxizhong."},
        {"../look/praise_cascade.xml", 2, 0, "right", "particle/pt_level_"},
        {"../look/praise_cascade.xml", 2, 0, "right", "particle/guozi."},
    };
    bool starred = false;
    for (const Play& p : kPlays) {
        SCOPED_TRACE(std::string(p.fixture) + " " + p.source);
        // In all these arrays index 0 is the run without effects and index 1 the one with them.
        std::vector<std::string> sounds[2];
        std::vector<int> stars[2];
        std::vector<size_t> heard[2]; // sounds heard by each frame
        int seen[2] = {};
        long score[2] = {};
        for (int shown = 0; shown < 2; ++shown) {
            // The same seed in both runs, so any difference comes from the effects. Each
            // environment ends with its pass of the loop, before the next one is built.
            auto env = playing(p.fixture, 42, shown == 1);
            NEED_ASSETS(env);
            ASSERT_TRUE(env->settle());
            env->swap(p.col, p.row, p.dir);
            for (int frame = 0; frame < 360; ++frame) {
                env->step(1);
                seen[shown] += count(draws(), bySource(p.source));
                stars[shown].push_back(env->layer().m_nStars);
                // A running total for each frame. Equal totals together with equal lists of sounds
                // mean that each sound came at the same frame.
                heard[shown].push_back(env->sounds().size());
            }
            sounds[shown] = env->sounds();
            // The score is a global shared by both runs, so it is copied before the next run
            // begins.
            score[shown] = g_nScore;
        }
        // Needed to give the next check a meaning: a misspelt source would be found in neither
        // run.
        EXPECT_GT(seen[1], 0);
        EXPECT_EQ(seen[0], 0);
        EXPECT_EQ(sounds[0], sounds[1]);
        EXPECT_EQ(heard[0], heard[1]);
        EXPECT_EQ(stars[0], stars[1]);
        EXPECT_EQ(score[0], score[1]);
        starred = starred || stars[1].back() > 0;
    }
    EXPECT_TRUE(starred); // the stars' arrival is among what is compared
}

// A cleared piece shrinks to nothing before it leaves the drawing where the level is drawn; where
// nothing draws it leaves at once. Only the drawing differs: the same pieces stand once it settles.
TEST(BoardLook, WithoutEffectsAClearedPieceLeavesTheDrawingAtOnce) {
    // Accepts only sprites with one of the six colour pictures, so the moving copies of other
    // kinds and the overlays do not count.
    const auto pieces = [](const zb::DrawRecord& d) {
        for (int32_t kind = JEWEL_COLOR_0; kind <= JEWEL_COLOR_5; ++kind)
            if (d.kind == "sprite" && d.picture == jewelPicture(kind)) return true;
        return false;
    };
    std::vector<int> drawn[2];
    std::string settled[2];
    for (int shown = 0; shown < 2; ++shown) {
        auto env = playing("swap_line.xml", 42, shown == 1);
        NEED_ASSETS(env);
        ASSERT_TRUE(env->settle());
        env->swap(2, 0, "right");
        for (int frame = 0; frame < 90; ++frame) {
            env->step(1);
            // Counted in every frame, since the two runs differ only in the short time in which
            // the pieces shrink.
            drawn[shown].push_back(count(draws(), pieces));
        }
        ASSERT_TRUE(env->settle());
        const GameBoard& board = env->board();
        for (int32_t cell = 0; cell < board.rowCount() * board.colCount(); ++cell) {
            const CandyBlock* p = board.getCandy(cell);
            // The board is written as a line of kinds with a dot for an empty cell, so that one
            // comparison covers every cell and a failure can be read.
            settled[shown] += (p ? std::to_string(p->m_nType) : std::string(".")) + " ";
        }
    }
    int more = 0; // frames where the drawn run still shows shrinking pieces
    for (size_t i = 0; i < drawn[0].size(); ++i) {
        // In no frame may the run without effects draw more pieces than the other.
        EXPECT_LE(drawn[0][i], drawn[1][i]) << "frame " << i;
        more += drawn[1][i] > drawn[0][i];
    }
    // Without at least one such frame, two equal runs would pass and the early removal would not
    // have been tested.
    EXPECT_GT(more, 0);
    EXPECT_EQ(settled[0], settled[1]);
}

// A run that nothing draws refreshes its HUD only when its screen is read: read after any frame,
// the HUD shows the numbers a run that draws shows (the score while it rolls, moves, goals).
TEST(BoardLook, WithoutEffectsTheHudShowsTheSameNumbersWhenRead) {
    std::vector<std::string> hud[2];
    for (int shown = 0; shown < 2; ++shown) {
        auto env = playing("specials/two_stars.xml", 42, shown == 1);
        NEED_ASSETS(env);
        ASSERT_TRUE(env->settle());
        env->swap(2, 1, "down");
        for (int frame = 0; frame < 120; ++frame) {
            env->step(1);
            // Brings the HUD up to date before it is read. It is called in both runs, so that they
            // are treated alike.
            env->layer().readyForReading();
            std::string texts;
            // Joins name and text of each HUD label in draw order, so a label that is missing or
            // in another place shows as well as a wrong number.
            for (const zb::DrawRecord& d : draws())
                if (d.kind == "label" && d.name.rfind("hud_", 0) == 0) texts += d.name + "=" + d.text + " ";
            hud[shown].push_back(texts);
        }
    }
    ASSERT_FALSE(hud[1].empty());
    EXPECT_NE(hud[1].front(), hud[1].back()); // the numbers changed during the turn
    // Compares all 120 frames, which includes those in which the score is still rolling.
    EXPECT_EQ(hud[0], hud[1]);
}

// Every effect of the table, every piece picture and every animation draws something.
TEST(BoardLook, EveryEffectPictureAndAnimationDrawsSomething) {
    auto env = playing("swap_line.xml");
    NEED_ASSETS(env);
    ASSERT_TRUE(env->settle());
    AnimationManager* player = env->layer().animManager();
    ASSERT_NE(player, nullptr);
    for (const EffectDesc& effect : kEffectTable) {
        // Collects from the player alone, so nothing of the board can be taken for a part of the
        // effect. The list must be empty, or remains of the effect before would hide one that
        // draws nothing.
        const zb::DrawList before = zb::collectDrawList(*player);
        EXPECT_TRUE(before.empty()) << effect.m_nId;
        player->playArmatureWithName(effect.m_nId, zb::Vec2(256.0f, 428.0f), 1);
        // One step, so that the particles have had time to come out.
        env->step();
        const zb::DrawList list = zb::collectDrawList(*player);
        if (effect.m_node.m_strFile) {
            EXPECT_GT(count(list, [](const zb::DrawRecord& d) { return d.kind == "sprite"; }), 0)
                << "effect " << effect.m_nId << ": its node draws nothing";
        }
        if (effect.m_particle.m_strFile) {
            const zb::DrawRecord* p =
                find(list, [](const zb::DrawRecord& d) { return d.kind == "particles"; });
            ASSERT_NE(p, nullptr) << "effect " << effect.m_nId << ": no particles";
            // The picture may be named from the asset root or relative to the particle folder.
            EXPECT_TRUE(zb::FileUtils::getInstance().isFileExist(p->picture) ||
                        zb::FileUtils::getInstance().isFileExist("particle/" + p->picture))
                << "effect " << effect.m_nId << ": its texture " << p->picture << " is missing";
        }
        // The longest node lives 5 s and one step is already done, so the player is empty again
        // for the next effect.
        env->run(5.0f);
    }
    // Pictures of every kind but the pie placeholder, which is empty on purpose.
    for (int32_t kind = 0; kind < kJewelKinds; ++kind) {
        if (kind == JEWEL_EMPTY) {
            continue;
        }
        zb::Ptr<zb::Sprite> sprite = zb::Sprite::createWithSpriteFrameName(jewelPicture(kind));
        sprite->setPosition(256.0f, 428.0f);
        // The sprite is in no scene, so its list holds nothing but itself; a picture missing from
        // the atlas would leave it empty.
        EXPECT_EQ(zb::collectDrawList(*sprite).size(), 1u) << jewelPicture(kind);
    }
    for (const char* file : kPreloadAnimations) {
        std::string name = file;
        // Cuts the folder, then everything from the first dot: animations/monster.ExportJson
        // becomes monster. A name without a slash stays whole, as npos + 1 is 0.
        name = name.substr(name.rfind('/') + 1);
        name = name.substr(0, name.find('.'));
        // The data is already loaded with the level's assets, and create finds it by this name, so
        // the test stops if it is missing.
        ASSERT_TRUE(zb::SkeletonDataCache::getInstance().hasData(name)) << file;
        zb::Ptr<zb::SkeletonAnimation> anim = zb::SkeletonAnimation::create(name);
        anim->setPosition(256.0f, 428.0f);
        anim->playWithIndex(0);
        EXPECT_EQ(
            count(zb::collectDrawList(*anim), [](const zb::DrawRecord& d) { return d.kind == "skeleton"; }),
            1)
            << file;
    }
}

} // namespace
