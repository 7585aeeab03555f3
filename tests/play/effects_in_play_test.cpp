// The board's and the level screen's effects as they play on the effect player during a level.
#include "play_env.h"

#include "platform/core/ParticleSystem.h"
#include "platform/core/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float kScale = 0.621118f;

// The level screen point of a cell's centre on a board of cols x rows centred at (256, 428.17).
zb::Vec2 cellOnScreen(int cols, int rows, int col, int row) {
    float left = 256.0f - static_cast<float>(cols) * 88.0f * kScale / 2.0f;
    float bottom = 428.17f - static_cast<float>(rows) * 88.0f * kScale / 2.0f;
    return {left + (static_cast<float>(col) + 0.5f) * 88.0f * kScale,
            bottom + (static_cast<float>(row) + 0.5f) * 88.0f * kScale};
}

bool near(const zb::Vec2& a, const zb::Vec2& b) {
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
}

// A level fixture whose goal of 3 pieces of colour 0 is given other targets: by default one the
// first move cannot complete, so no win and no bonus phase add effects of their own.
std::string fixtureText(const std::string& name, const std::string& targets = "<target_s0>30</target_s0>\n") {
    std::ifstream in(std::string(ZEMBRILO_FIXTURES) + "/board/" + name);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    const std::string goal = "<target_s0>3</target_s0>\n";
    size_t at = text.find(goal);
    EXPECT_NE(at, std::string::npos) << name;
    if (at != std::string::npos) {
        text.replace(at, goal.size(), targets);
    }
    return text;
}

// Every effect node the effect player showed, in the order they appeared, with the frames they
// were first and last seen on its layer. Holding them keeps their addresses from being reused.
struct Seen {
    zb::Ptr<zb::Node> node;
    int32_t id = 0;
    zb::Vec2 pos;
    std::string texture; // a particle's picture, empty for other nodes
    std::string name;
    long first = 0;
    long last = 0;
};

class EffectLog {
public:
    explicit EffectLog(PlayEnv& env) : m_env(env) {}

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            m_env.step();
            ++m_nFrame;
            scan();
        }
    }
    // Steps until the player could move again (or 60 s have passed).
    bool settle() {
        for (int i = 0; i < 3600; ++i) {
            step();
            if (m_env.layer().m_bLevelDecided ||
                (m_env.board().isReadyForMove() && !m_env.layer().hasFlyingGoals())) {
                return true;
            }
        }
        return false;
    }
    const std::vector<Seen>& seen() const { return m_vSeen; }
    std::vector<const Seen*> withId(int32_t id) const {
        std::vector<const Seen*> out;
        for (const Seen& s : m_vSeen) {
            if (s.id == id) {
                out.push_back(&s);
            }
        }
        return out;
    }

private:
    void scan() {
        AnimationManager* player = m_env.layer().animManager();
        for (const auto& child : player->getChildren()) {
            if (child.get() == player->shade()) {
                continue;
            }
            Seen* known = nullptr;
            for (Seen& s : m_vSeen) {
                known = s.node.get() == child.get() ? &s : known;
            }
            if (!known) {
                Seen s;
                s.node = child;
                s.id = child->getTag();
                s.pos = child->getPosition();
                s.name = child->getName();
                if (auto* particle = dynamic_cast<zb::ParticleSystem*>(child.get())) {
                    s.texture = particle->getConfig().textureFileName;
                }
                s.first = m_nFrame;
                m_vSeen.push_back(s);
                known = &m_vSeen.back();
            }
            known->last = m_nFrame;
        }
    }

    PlayEnv& m_env;
    std::vector<Seen> m_vSeen;
    long m_nFrame = 0;
};

TEST(EffectsInPlay, ALineOfPlainPiecesBurstsInItsColourAndEachBurstGoesWhenItsTimeIsOver) {
    auto level = PlayEnv::fromText(fixtureText("swap_line.xml"));
    PlayEnv& env = *level;
    ASSERT_TRUE(env.settle());
    AnimationManager* player = env.layer().animManager();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getParent(), &env.layer());
    EXPECT_GT(player->getLocalZOrder(), env.board().getLocalZOrder());
    EXPECT_EQ(player->effectCount(), 0u);

    EffectLog log(env);
    env.swap(2, 0, "right"); // 0 0 0 on the bottom row
    ASSERT_TRUE(log.settle());
    std::vector<const Seen*> bursts = log.withId(100);
    ASSERT_GE(bursts.size(), 3u);
    for (int col = 0; col < 3; ++col) {
        SCOPED_TRACE(col);
        EXPECT_TRUE(near(bursts[static_cast<size_t>(col)]->pos, cellOnScreen(4, 3, col, 0)))
            << bursts[static_cast<size_t>(col)]->pos.x << "," << bursts[static_cast<size_t>(col)]->pos.y;
        EXPECT_EQ(bursts[static_cast<size_t>(col)]->texture, "particle/jewel_piece_0.png");
        EXPECT_EQ(bursts[static_cast<size_t>(col)]->first, bursts[0]->first);
    }
    // A plain piece's burst has no hit flash.
    EXPECT_TRUE(log.withId(118).empty());

    log.step(4 * 60);
    EXPECT_EQ(player->effectCount(), 0u);
    for (const Seen& s : log.seen()) {
        SCOPED_TRACE(s.id);
        // Bursts of the line and of what fell after it, and the stars its points reached.
        EXPECT_TRUE((s.id >= 100 && s.id <= 105) || s.id == 119);
        EXPECT_EQ(s.node->getParent(), nullptr);
        // Particles stay three seconds.
        EXPECT_NEAR(static_cast<double>(s.last - s.first), 180.0, 1.0);
    }
}

TEST(EffectsInPlay, AnObstacleHitPlaysItsEffectThenTheHitFlashOnItsCell) {
    struct Case {
        const char* fixture;
        int col, row;
        const char* dir;
        int cols, rows;
        int hitCol, hitRow; // the obstacle's cell
        // Obstacle effects in the order they play, each with its picture.
        std::vector<std::pair<int32_t, std::string>> effects;
        const char* jelly = nullptr; // the start of a jelly grid written over the fixture's
    };
    const Case cases[] = {
        {"lock1_line.xml", 2, 1, "down", 4, 3, 0, 0, {{113, "particle/lock1_dh.png"}}},
        {"lock2_line.xml", 2, 1, "down", 4, 3, 0, 0, {{113, "particle/lock1_dh.png"}}},
        {"jelly_line.xml", 2, 0, "right", 4, 3, 0, 0, {{111, "particle/jelly2_dh.png"}}},
        // The same line over one layer of jelly: it goes.
        {"jelly_line.xml",
         2,
         0,
         "right",
         4,
         3,
         0,
         0,
         {{111, "particle/jelly1_dh.png"}},
         "<jelly>\n0000\n0000\n1000"},
        // The stone in the L's corner is hit twice: it loses its second layer, then goes.
        {"l_stone.xml",
         1,
         0,
         "up",
         4,
         4,
         2,
         2,
         {{117, "particle/obstacle_dh_02.png"}, {117, "particle/obstacle_dh_01.png"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::string text = fixtureText(c.fixture);
        if (c.jelly) {
            size_t at = text.find("<jelly>");
            ASSERT_NE(at, std::string::npos);
            text.replace(at, std::string(c.jelly).size(), c.jelly);
        }
        auto level = PlayEnv::fromText(text);
        PlayEnv& env = *level;
        ASSERT_TRUE(env.settle());
        EffectLog log(env);
        env.swap(c.col, c.row, c.dir);
        ASSERT_TRUE(log.settle());
        std::vector<const Seen*> hits;
        for (size_t i = 0; i < log.seen().size(); ++i) {
            const Seen& s = log.seen()[i];
            if (s.id < 111 || s.id > 117) {
                continue;
            }
            hits.push_back(&s);
            ASSERT_LT(i + 1, log.seen().size()) << "no hit flash after " << s.id;
            const Seen& flash = log.seen()[i + 1];
            EXPECT_EQ(flash.id, 118);
            EXPECT_EQ(flash.texture, "particle/particle_symbol_light.png");
            EXPECT_TRUE(near(flash.pos, s.pos));
            EXPECT_EQ(flash.first, s.first);
        }
        ASSERT_EQ(hits.size(), c.effects.size());
        for (size_t k = 0; k < hits.size(); ++k) {
            EXPECT_EQ(hits[k]->id, c.effects[k].first);
            EXPECT_EQ(hits[k]->texture, c.effects[k].second);
            EXPECT_TRUE(near(hits[k]->pos, cellOnScreen(c.cols, c.rows, c.hitCol, c.hitRow)));
        }
        EXPECT_EQ(log.withId(118).size(), c.effects.size());
    }
}

TEST(EffectsInPlay, EachStarReachedSparklesAtItsMarkerOnTheScoreBar) {
    // The bar's frame gives the markers their heights: 90 points tall.
    struct Case {
        const char* stars; // thresholds 1 to 3
        std::vector<float> heights;
    };
    // The line scores 60: stars at 20, 40, 60 are all reached; at 30, 90, 120 only the first.
    const Case cases[] = {
        {"20,40,60", {30.0f, 60.0f, 90.0f}},
        {"30,90,120", {22.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        std::string text = fixtureText("swap_line.xml");
        std::stringstream thresholds(c.stars);
        std::string value;
        for (int s = 1; std::getline(thresholds, value, ','); ++s) {
            std::string tag = "<target_score_star" + std::to_string(s) + ">";
            size_t at = text.find(tag) + tag.size();
            text.replace(at, text.find('<', at) - at, value);
        }
        auto env = PlayEnv::fromText(text);
        zb::Size bar(20.0f, 90.0f);
        zb::SpriteFrameCache::getInstance().addSpriteFrame(zb::make<zb::SpriteFrame>(
            "game_loading_bar.png", "hud.png", zb::Rect(zb::Vec2(), bar), false, zb::Vec2(), bar, 1.0f));
        ASSERT_TRUE(env->settle());
        EffectLog log(*env);
        env->swap(2, 0, "right");
        ASSERT_TRUE(log.settle());
        std::vector<const Seen*> stars = log.withId(119);
        ASSERT_EQ(stars.size(), c.heights.size());
        for (size_t s = 0; s < stars.size(); ++s) {
            EXPECT_TRUE(near(stars[s]->pos, zb::Vec2(50.176f, 756.13f + c.heights[s])))
                << stars[s]->pos.x << "," << stars[s]->pos.y;
        }
        EXPECT_EQ(env->layer().m_nStars, static_cast<int32_t>(c.heights.size()));
    }
}

TEST(EffectsInPlay, ACompletedGoalSparklesAtItsIconOnce) {
    struct Case {
        const char* targets;
        float iconX; // of the slot the line completes; no other slot completes
    };
    const Case cases[] = {
        {"<target_s0>3</target_s0>\n", 256.0f},
        {"<target_s0>2</target_s0>\n<target_s1>9</target_s1>\n", 201.0f},
        {"<target_s3>9</target_s3>\n<target_s0>1</target_s0>\n", 201.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targets);
        auto env = PlayEnv::fromText(fixtureText("swap_line.xml", c.targets));
        ASSERT_TRUE(env->settle());
        EffectLog log(*env);
        env->swap(2, 0, "right");
        ASSERT_TRUE(log.settle());
        log.step(60);
        std::vector<const Seen*> ticks = log.withId(120);
        ASSERT_EQ(ticks.size(), 1u);
        EXPECT_TRUE(near(ticks[0]->pos, zb::Vec2(c.iconX, 747.795f)))
            << ticks[0]->pos.x << "," << ticks[0]->pos.y;
        // It shows when the last goal piece arrives, after the bursts.
        EXPECT_GT(ticks[0]->first, log.withId(100).front()->first);
    }
}

// A colour clearer swapped with a plain piece: each piece of that colour shows the small jewel
// animation on its cell when the colour action reaches it, and the animation goes once it is done.
TEST(EffectsInPlay, TheColourActionShowsTheSmallJewelOnEveryPieceItReaches) {
    std::ifstream in(std::string(ZEMBRILO_FIXTURES) + "/board/specials/pair_same_plain.xml");
    std::stringstream text;
    text << in.rdbuf();
    auto level = PlayEnv::fromText(text.str());
    PlayEnv& env = *level;
    ASSERT_TRUE(env.settle());
    int32_t zeros = 0;
    for (CandyBlock* p : env.board().candys()) {
        zeros += p->m_nType == JEWEL_COLOR_0 ? 1 : 0;
    }
    ASSERT_GT(zeros, 1);

    EffectLog log(env);
    env.swap(1, 2, "right");
    ASSERT_TRUE(log.settle());
    std::vector<const Seen*> jewels;
    for (const Seen& s : log.seen()) {
        if (s.name == "game_dh2") {
            jewels.push_back(&s);
        }
    }
    // Every piece of the partner's colour is reached, the partner among them.
    ASSERT_EQ(jewels.size(), static_cast<size_t>(zeros));
    // Each shows where that piece bursts when it goes (give or take the board's shake meanwhile;
    // cells are 54 points apart).
    for (const Seen* j : jewels) {
        bool onABurst = false;
        for (const Seen& s : log.seen()) {
            onABurst = onABurst || (s.id >= 100 && s.id <= 105 && std::fabs(j->pos.x - s.pos.x) < 5.0f &&
                                    std::fabs(j->pos.y - s.pos.y) < 5.0f);
        }
        EXPECT_TRUE(onABurst) << j->pos.x << "," << j->pos.y;
    }
    log.step(5 * 60);
    for (const Seen* j : jewels) {
        EXPECT_EQ(j->node->getParent(), nullptr);
    }
}

} // namespace
