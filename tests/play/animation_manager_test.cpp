// Tests of the effect player: every effect's nodes, particles and sound, their removal, and the numbers
// without an effect.
#include "play/AnimationManager.h"

#include "app/GameApp.h"
#include "app/NullPlatform.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Layout.h"
#include "platform/core/Log.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/SpriteFrameCache.h"
#include "play_env.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Creates the missing folders first, since an output stream does not make them. The stream is a
// temporary, so the text is flushed and the file closed at the end of the statement, before
// anything can read it. An existing file is overwritten.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A node file whose child "Glow" goes from opacity 0 to 255 over 60 timeline frames (1 s at speed 1).
std::string effectLayout(const std::string& name) {
    // The name is spliced between two raw strings; everything else is the same for each file.
    // Since the glow rises evenly with the timeline, its opacity tells a test how far the timeline
    // has come: frame 12 of 60 gives 255 x 12 / 60 = 51.
    return R"({"format": "zembrilo-layout", "version": 1, "name": ")" + name + R"(", "size": [80, 80],
  "root": {"name": "root", "type": "Node", "children": [{"name": "Glow", "type": "Node", "opacity": 0}]},
  "timeline": {"fps": 60, "duration": 60,
    "tracks": [{"widget": "Glow", "keys": [{"frame": 0, "opacity": 0}, {"frame": 60, "opacity": 255}]}]}})";
}

// The numbers matter to the tests below: 20 particles living 0.5 s give the file's own rate of 40
// a second. The texture name has no folder, and the table of cases expects it as particle/own.png,
// next to the plist.
const char* const kParticleText = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>duration</key><real>0.1</real>
  <key>maxParticles</key><integer>20</integer>
  <key>particleLifespan</key><real>0.5</real>
  <key>textureFileName</key><string>own.png</string>
</dict></plist>
)";

// Paths are relative to csb_candy. The pieces and the beams have one file for each of the six
// colours, 0 to 5. An effect whose node file is not listed here would log an error and fail the
// first test.
const char* const kNodeFiles[] = {
    "effect_candy_destroy_0.csb",
    "effect_candy_destroy_1.csb",
    "effect_candy_destroy_2.csb",
    "effect_candy_destroy_3.csb",
    "effect_candy_destroy_4.csb",
    "effect_candy_destroy_5.csb",
    "effect_col_line_0.csb",
    "effect_col_line_1.csb",
    "effect_col_line_2.csb",
    "effect_col_line_3.csb",
    "effect_col_line_4.csb",
    "effect_col_line_5.csb",
    "effect_bomb.csb",
    "effect_same_exp.csb",
    "effect_same_same.csb",
    "effect_time_bomb.csb",
    "effect_magic/csbeffect_magic_hammer_do.csb",
    "effect_magic/csbeffect_magic_bomb_do.csb",
    "effect_magic/csbeffect_magic_same_do.csb",
};

// These are relative to the asset root, unlike the node files, and they carry their folder in the
// name.
const char* const kParticleFiles[] = {
    "particle/jewel_destroy.plist",       "particle/particle_zhangaiwu_01.plist",
    "particle/particle_symbol.plist",     "particle/particle_symbol_light.plist",
    "particle/particle_click_star.plist", "particle/daily.plist",
};

// The game's asset layout in the test's folder: node files in csb_candy, particles in particle/.
void writeEffectAssets(const std::string& root) {
    // The file's own name is also used as the layout name inside it, so each layout differs in
    // that one field.
    for (const char* file : kNodeFiles) {
        writeFile(fs::path(root) / "csb_candy" / file, effectLayout(file));
    }
    for (const char* file : kParticleFiles) {
        writeFile(fs::path(root) / file, kParticleText);
    }
}

// Gives each test a started game application, a temporary asset folder filled with small
// stand-alone files, and an AnimationManager in the running scene. Tests play an effect, move time
// on with env.step and look at the manager's children.
class AnimationManagerTest : public zbtest::EngineTest {
protected:
    void SetUp() override {
        // The layout cache is shared by the whole process. It is emptied before and after each
        // test so that a layout read from another asset folder is not used here, nor one of these
        // elsewhere.
        zb::clearLayoutCache();
        // The root is set and the files are written before the application starts and before the
        // manager is created, so whatever these read comes from the test's folder.
        zb::FileUtils::getInstance().setAssetRoot(env.tempDir());
        writeEffectAssets(env.tempDir());
        m_pApp = std::make_unique<GameApp>(m_platform);
        m_pApp->applicationDidFinishLaunching();
        m_pManager = AnimationManager::create();
        env.scene()->addChild(m_pManager);
        // Forgets what was recorded during the start, so that the tests compare only the sounds of
        // the effects they play.
        env.audio().clear();
    }
    void TearDown() override {
        // The fixture gives up its reference to the manager first and ends the application after
        // it, the reverse of the order in SetUp.
        m_pManager.reset();
        m_pApp.reset();
        zb::clearLayoutCache();
    }

    // Finds the parts of an effect by their tag, which is the effect's number; a node and its
    // particles share it. Parts come in child order, and if the effect was played several times
    // all of them are returned. The pointers own nothing and must not be used after a step that
    // may remove the parts.
    std::vector<zb::Node*> effectsOf(int32_t nId) const {
        std::vector<zb::Node*> out;
        for (const auto& child : m_pManager->getChildren()) {
            if (child->getTag() == nId) {
                out.push_back(child.get());
            }
        }
        return out;
    }
    // Gives the first layout node with the effect's tag, or null. When the same effect is played
    // again before the earlier node is gone, this still returns the earlier one, so tests remove a
    // node before they play its effect once more.
    zb::LayoutNode* nodeOf(int32_t nId) const {
        for (zb::Node* n : effectsOf(nId)) {
            if (auto* layout = dynamic_cast<zb::LayoutNode*>(n)) {
                return layout;
            }
        }
        return nullptr;
    }
    // The same search for particles, with the same rule: the first one found wins, and null means
    // there is none.
    zb::ParticleSystem* particleOf(int32_t nId) const {
        for (zb::Node* n : effectsOf(nId)) {
            if (auto* particle = dynamic_cast<zb::ParticleSystem*>(n)) {
                return particle;
            }
        }
        return nullptr;
    }
    // Paths in the order they were played, with repeats kept, since the last clear of the
    // recorder.
    std::vector<std::string> effectSounds() { return env.audio().paths("playEffect"); }

    // Declared before m_pApp because the application is built with it; members are destroyed in
    // reverse order, so it outlives the application.
    NullPlatform m_platform;
    std::unique_ptr<GameApp> m_pApp;
    zb::Ptr<AnimationManager> m_pManager;
};

// What one effect shows and plays, as the player sees and hears it.
struct EffectCase {
    int32_t id;
    // Its sense depends on the effect: it picks a picture or a beam colour for some, sets the
    // number of layers for others, and is ignored by the rest.
    int32_t param;
    const char* node; // node file, "" for none
    float nodeScale;
    float rotation;
    float speed;          // timeline speed
    // Turned into frames by framesOf; it counts from the moment of playing, not from the end of
    // the timeline.
    float lifetime;       // seconds the node stays
    const char* particle; // particle file, "" for none
    const char* texture;  // the particle's texture ("particle/own.png" is the file's own)
    float particleScale;
    const char* sound; // with the sound flag set, "" for none
};

// One row for each effect, 100 to 125 without 121. In rows without a node the scale, rotation,
// speed and lifetime are unused zeros, and likewise the texture and scale in rows without
// particles. The first test reads nearly all columns, the next two only the lifetime and the
// speed.
const EffectCase kEffectCases[] = {
    {100, 0, "effect_candy_destroy_0.csb", 0.427019f, 0, 0.6f, 0.5f, "particle/jewel_destroy.plist",
     "particle/jewel_piece_0.png", 1.0f, ""},
    {101, 1, "effect_candy_destroy_1.csb", 0.427019f, 0, 0.6f, 0.5f, "particle/jewel_destroy.plist",
     "particle/jewel_piece_1.png", 1.0f, ""},
    {102, 2, "effect_candy_destroy_2.csb", 0.427019f, 0, 0.6f, 0.5f, "particle/jewel_destroy.plist",
     "particle/jewel_piece_2.png", 1.0f, ""},
    {103, 3, "effect_candy_destroy_3.csb", 0.427019f, 0, 0.6f, 0.5f, "particle/jewel_destroy.plist",
     "particle/jewel_piece_3.png", 1.0f, ""},
    {104, 4, "effect_candy_destroy_4.csb", 0.427019f, 0, 0.6f, 0.5f, "particle/jewel_destroy.plist",
     "particle/jewel_piece_4.png", 1.0f, ""},
    // The node's colour comes from the number, the pieces' picture from the parameter.
    {105, 2, "effect_candy_destroy_5.csb", 0.427019f, 0, 0.6f, 0.5f, "particle/jewel_destroy.plist",
     "particle/jewel_piece_2.png", 1.0f, ""},
    {106, 3, "effect_col_line_3.csb", 0.527019f, -90, 0.3f, 1.5f, "", "", 0, "sound/explosing_line.mp3"},
    {107, 5, "effect_col_line_5.csb", 0.527019f, 0, 0.3f, 1.5f, "", "", 0, "sound/explosing_line.mp3"},
    {108, 0, "effect_bomb.csb", 0.627019f, 0, 0.5f, 0.5f, "", "", 0, "sound/explosing_bomb.mp3"},
    {109, 0, "effect_same_exp.csb", 0.627019f, 0, 0.5f, 1.5f, "", "", 0, "sound/rainbow_begin.mp3"},
    {110, 0, "effect_same_same.csb", 0.727019f, 0, 0.25f, 1.5f, "", "", 0, ""},
    {111, 1, "", 0, 0, 0, 0, "particle/particle_zhangaiwu_01.plist", "particle/jelly2_dh.png", 1.0f, ""},
    {112, 0, "", 0, 0, 0, 0, "particle/particle_symbol.plist", "particle/oil1_dh.png", 1.0f, ""},
    {113, 0, "", 0, 0, 0, 0, "particle/particle_symbol.plist", "particle/lock1_dh.png", 1.0f, ""},
    {114, 0, "", 0, 0, 0, 0, "particle/particle_symbol.plist", "particle/stone_oil_dh.png", 1.0f, ""},
    {115, 0, "", 0, 0, 0, 0, "particle/particle_symbol.plist", "particle/move_stone1_dh.png", 1.0f, ""},
    {116, 2, "", 0, 0, 0, 0, "particle/particle_symbol.plist", "particle/chocolate3_dh.png", 1.0f, ""},
    {117, 1, "", 0, 0, 0, 0, "particle/particle_symbol.plist", "particle/obstacle_dh_02.png", 1.0f, ""},
    {118, 0, "", 0, 0, 0, 0, "particle/particle_symbol_light.plist", "particle/particle_symbol_light.png",
     0.6f, ""},
    {119, 0, "", 0, 0, 0, 0, "particle/particle_click_star.plist", "particle/own.png", 0.6f, ""},
    {120, 0, "", 0, 0, 0, 0, "particle/daily.plist", "particle/own.png", 0.8f, ""},
    {122, 0, "effect_magic/csbeffect_magic_hammer_do.csb", 0.627019f, 0, 0.5f, 2.0f, "", "", 0, ""},
    {123, 0, "effect_magic/csbeffect_magic_bomb_do.csb", 0.627019f, 0, 0.3f, 5.0f, "", "", 0, ""},
    {124, 0, "effect_magic/csbeffect_magic_same_do.csb", 0.627019f, 0, 0.4f, 3.0f, "", "", 0,
     "sound/rainbow_begin.mp3"},
    {125, 0, "effect_time_bomb.csb", 0.627019f, 0, 0.3f, 1.0f, "", "", 0, ""},
};

// Steps are 1/60 s long. Rounding is needed because a product such as 0.3 x 60 can come out just
// below the whole number in float, and a plain cast would then lose a frame.
int framesOf(float seconds) {
    return static_cast<int>(std::lround(seconds * 60.0f));
}

std::string caseName(const EffectCase& c) {
    return "effect " + std::to_string(c.id);
}

// All effects are played without a step in between, so the earlier ones are still there when a
// later one is checked. That works because every lookup goes by the effect's number.
TEST_F(AnimationManagerTest, EveryEffectShowsItsNodesAndParticlesAndPlaysItsSound) {
    const zb::Vec2 at(120.0f, 340.0f);
    for (const EffectCase& c : kEffectCases) {
        SCOPED_TRACE(caseName(c));
        env.audio().clear();
        m_pManager->playArmatureWithName(c.id, at, c.param, true);

        // An empty string in the table means that the effect has no such part.
        const bool hasNode = *c.node != '\0';
        const bool hasParticle = *c.particle != '\0';
        // Each flag counts as 0 or 1, so an effect with both parts must add exactly two children
        // and no extra one.
        EXPECT_EQ(effectsOf(c.id).size(), static_cast<size_t>(hasNode) + static_cast<size_t>(hasParticle));
        // The details are compared only if a node is both expected and found. The other branch
        // then fails for a missing node as well as for an unexpected one, without touching a null
        // pointer.
        if (zb::LayoutNode* node = nodeOf(c.id); hasNode && node) {
            EXPECT_EQ(node->getFileName(), c.node);
            EXPECT_FLOAT_EQ(node->getScale(), c.nodeScale);
            EXPECT_FLOAT_EQ(node->getRotation(), c.rotation);
            EXPECT_EQ(node->getPosition(), at);
        } else {
            EXPECT_EQ(hasNode, node != nullptr);
        }
        // The same pattern for the particles. The texture is compared too, because several effects
        // share one particle file and differ only in the picture.
        if (zb::ParticleSystem* particle = particleOf(c.id); hasParticle && particle) {
            EXPECT_EQ(particle->getConfig().path, c.particle);
            EXPECT_EQ(particle->getConfig().textureFileName, c.texture);
            EXPECT_FLOAT_EQ(particle->getScale(), c.particleScale);
            EXPECT_EQ(particle->getPosition(), at);
        } else {
            EXPECT_EQ(hasParticle, particle != nullptr);
        }
        if (*c.sound) {
            // Comparing the whole list also catches a sound played twice.
            EXPECT_EQ(effectSounds(), std::vector<std::string>{c.sound});
        } else {
            EXPECT_TRUE(effectSounds().empty());
        }
    }
    // GoogleTest evaluates the streamed part only when the check fails, so front() is not reached
    // with an empty list.
    EXPECT_TRUE(env.errors().empty()) << env.errors().front();
}

// Checks both sides of the last frame for each part. With a lifetime of 0.5 s the node must stand
// after 29 frames and be gone after 30; the particles, at 3 s, must stand after 179 and be gone
// after 180.
TEST_F(AnimationManagerTest, EveryEffectIsRemovedWhenItsTimeIsOver) {
    for (const EffectCase& c : kEffectCases) {
        SCOPED_TRACE(caseName(c));
        m_pManager->playArmatureWithName(c.id, zb::Vec2(200.0f, 200.0f), c.param, false);
        const bool hasNode = *c.node != '\0';
        const int nodeFrames = hasNode ? framesOf(c.lifetime) : 0;
        const int particleFrames = *c.particle ? framesOf(kEffectParticleSeconds) : 0;
        int done = 0;
        if (hasNode) {
            env.step(nodeFrames - 1);
            EXPECT_NE(nodeOf(c.id), nullptr) << "one frame before its end";
            env.step(1);
            EXPECT_EQ(nodeOf(c.id), nullptr) << "at its end";
            done = nodeFrames;
        }
        if (particleFrames > 0) {
            // The particles started together with the node, so the frames already spent on the
            // node are taken off. For effect 100 that is 180 - 1 - 30 = 149 frames, then one more.
            // This needs particles that outlast the node, as they do in every row that has both.
            env.step(particleFrames - 1 - done);
            EXPECT_NE(particleOf(c.id), nullptr) << "one frame before 3 s";
            env.step(1);
            EXPECT_EQ(particleOf(c.id), nullptr) << "after 3 s";
        }
        // Nothing may be left, or the next effect would be played beside remains of this one.
        EXPECT_EQ(m_pManager->effectCount(), 0u);
    }
}

// Reads the timeline's position from the glow's opacity. At speed 0.6 it must be 255 x 0.4 x 0.6 =
// 61.2 after 24 frames. One frame moves it by 4.25 x speed, so 2.55 here, and the tolerance of 3
// lets the timeline be a frame early or late.
TEST_F(AnimationManagerTest, EachNodePlaysItsTimelineAtItsSpeed) {
    // After 0.4 s a timeline at speed s has reached frame 24 s of 60: the glow is 255 x 0.4 x s.
    constexpr int kFrames = 24;
    for (const EffectCase& c : kEffectCases) {
        // Skips effects without a node and those whose node would be gone by frame 24. The
        // shortest lifetime in the table, 0.5 s, is 30 frames and passes.
        if (!*c.node || c.lifetime * 60.0f <= kFrames) {
            continue;
        }
        SCOPED_TRACE(caseName(c));
        m_pManager->playArmatureWithName(c.id, zb::Vec2(0.0f, 0.0f), c.param, false);
        env.step(kFrames);
        zb::LayoutNode* node = nodeOf(c.id);
        ASSERT_NE(node, nullptr);
        zb::Node* glow = node->findByName("Glow");
        // findByName may give null, so the test stops here before the glow's opacity is read.
        ASSERT_NE(glow, nullptr);
        EXPECT_NEAR(glow->getOpacity(), 255.0f * 0.4f * c.speed, 3.0f);
        // The node is taken out by hand instead of waiting up to 5 s for its end. The pointer must
        // not be used after this.
        node->removeFromParent();
    }
    // The pieces' and the bomb's effects last 0.5 s: checked the same way at 0.25 s.
    for (int32_t id : {100, 108}) {
        SCOPED_TRACE("effect " + std::to_string(id));
        m_pManager->playArmatureWithName(id, zb::Vec2(0.0f, 0.0f), 0, false);
        // 15 frames are 0.25 s, half of these nodes' lifetime. The glow must then be 255 x 0.25 x
        // 0.6 = 38.25 for effect 100 and 31.875 for effect 108.
        env.step(15);
        zb::LayoutNode* node = nodeOf(id);
        ASSERT_NE(node, nullptr);
        const float speed = id == 100 ? 0.6f : 0.5f;
        EXPECT_NEAR(node->findByName("Glow")->getOpacity(), 255.0f * 0.25f * speed, 3.0f);
        node->removeFromParent();
    }
}

TEST_F(AnimationManagerTest, NumbersWithoutAnEffectDoNothingAndAreLogged) {
    std::vector<std::string> warnings;
    // Replaces the sink for this test, so that warnings are collected as well as errors.
    zb::setLogSink([&warnings](zb::LogLevel level, const std::string& text) {
        if (level >= zb::LogLevel::Warning) {
            warnings.push_back(text);
        }
    });
    // One number on each side of the table, the gap at 121 inside it, and zero and a negative one,
    // which must not be used as an index.
    for (int32_t id : {99, 121, 126, 0, -1}) {
        SCOPED_TRACE("effect " + std::to_string(id));
        warnings.clear();
        m_pManager->playArmatureWithName(id, zb::Vec2(10.0f, 10.0f), 0, true);
        EXPECT_EQ(m_pManager->effectCount(), 0u);
        EXPECT_TRUE(effectSounds().empty());
        // Exactly one line for each call; the test stops here otherwise, because the next check
        // reads warnings[0].
        ASSERT_EQ(warnings.size(), 1u);
        // The line must name the number that was asked for, so that a wrong call can be traced
        // from the log.
        EXPECT_NE(warnings[0].find(std::to_string(id)), std::string::npos) << warnings[0];
    }
}

// Values 0 to 5 are colours and are used as they are; from 6 on, three kinds in a row share a
// colour. Whole-number division gives 8 -> 2 / 3 = 0, 9 -> 3 / 3 = 1, 20 -> 14 / 3 = 4 and 23 ->
// 17 / 3 = 5, so both ends of a group are covered.
TEST_F(AnimationManagerTest, BeamColourComesFromTheColourOrTheSpecialKind) {
    struct Beam {
        int32_t param;
        const char* file;
    };
    // Kinds from 6 on are the specials of colour (kind - 6) / 3.
    const Beam beams[] = {{0, "effect_col_line_0.csb"}, {5, "effect_col_line_5.csb"},
                          {6, "effect_col_line_0.csb"}, {8, "effect_col_line_0.csb"},
                          {9, "effect_col_line_1.csb"}, {20, "effect_col_line_4.csb"},
                          {23, "effect_col_line_5.csb"}};
    // Both beam directions must follow the same rule; they differ in rotation, not in the file.
    for (int32_t id : {106, 107}) {
        for (const Beam& b : beams) {
            SCOPED_TRACE("effect " + std::to_string(id) + " parameter " + std::to_string(b.param));
            m_pManager->playArmatureWithName(id, zb::Vec2(0.0f, 0.0f), b.param, false);
            zb::LayoutNode* node = nodeOf(id);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->getFileName(), b.file);
            // Needed here: no time passes between the cases, and nodeOf would otherwise return the
            // node of the previous one.
            node->removeFromParent();
        }
    }
}

// Only the sound depends on the flag, not the picture: all three beams must be there while a
// single sound is recorded.
TEST_F(AnimationManagerTest, BeamsSoundOnlyWhenAskedSoOneCombinationSoundsOnce) {
    // A line-with-bomb combination fires three beams and asks for the sound with the first only.
    m_pManager->playArmatureWithName(106, zb::Vec2(0.0f, 100.0f), 1, true);
    m_pManager->playArmatureWithName(106, zb::Vec2(0.0f, 188.0f), 1, false);
    m_pManager->playArmatureWithName(106, zb::Vec2(0.0f, 276.0f), 1, false);
    EXPECT_EQ(effectsOf(106).size(), 3u);
    EXPECT_EQ(effectSounds(), std::vector<std::string>{"sound/explosing_line.mp3"});
    // The list of calls holds more than the paths, so this also shows that nothing else was asked
    // of the audio engine.
    ASSERT_EQ(env.audio().calls().size(), 1u);
    EXPECT_FLOAT_EQ(env.audio().calls()[0].gain, 1.0f);

    // The other sounds do not depend on the flag.
    env.audio().clear();
    m_pManager->playArmatureWithName(108, zb::Vec2(0.0f, 0.0f), 0, false);
    m_pManager->playArmatureWithName(124, zb::Vec2(0.0f, 0.0f), 0, false);
    // The order matters in this comparison: the bomb was played first.
    EXPECT_EQ(effectSounds(),
              (std::vector<std::string>{"sound/explosing_bomb.mp3", "sound/rainbow_begin.mp3"}));
}

// Each layer takes 10 particles a second off a rate of 60: layer 0 gives 60, layer 3 gives 30 and
// layer 5 gives 10. The file's own rate of 40 is replaced even for layer 0.
TEST_F(AnimationManagerTest, StonesOfMoreLayersGiveFewerPieces) {
    for (int32_t layer : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE("layer " + std::to_string(layer));
        m_pManager->playArmatureWithName(117, zb::Vec2(0.0f, 0.0f), layer, false);
        zb::ParticleSystem* particle = particleOf(117);
        ASSERT_NE(particle, nullptr);
        EXPECT_FLOAT_EQ(particle->getConfig().emissionRate, 60.0f - 10.0f * static_cast<float>(layer));
        // Without this the next layer's lookup would find these particles again.
        particle->removeFromParent();
    }
    // The other obstacle effects keep the file's rate.
    m_pManager->playArmatureWithName(116, zb::Vec2(0.0f, 0.0f), 3, false);
    ASSERT_NE(particleOf(116), nullptr);
    // 20 particles over a lifespan of 0.5 s are 40 a second, whatever the parameter.
    EXPECT_FLOAT_EQ(particleOf(116)->getConfig().emissionRate, 20.0f / 0.5f);
}

TEST_F(AnimationManagerTest, ANodeFileThatCannotBeReadIsSkipped) {
    // SetUp has emptied the layout cache and no effect has been played yet, so the removed files
    // cannot be served from memory.
    fs::remove(fs::path(env.tempDir()) / "csb_candy" / "effect_bomb.csb");
    fs::remove(fs::path(env.tempDir()) / "csb_candy" / "effect_candy_destroy_2.csb");
    m_pManager->playArmatureWithName(108, zb::Vec2(0.0f, 0.0f), 0, false);
    EXPECT_TRUE(effectsOf(108).empty());
    // The sound is not a node: it still plays.
    EXPECT_EQ(effectSounds(), std::vector<std::string>{"sound/explosing_bomb.mp3"});
    // A piece's particles stay when its node is missing.
    m_pManager->playArmatureWithName(102, zb::Vec2(0.0f, 0.0f), 2, false);
    EXPECT_EQ(nodeOf(102), nullptr);
    EXPECT_NE(particleOf(102), nullptr);
    // SetUp's sink is still in place, so the failed reads end up in env.errors().
    EXPECT_FALSE(env.errors().empty()) << "the missing file is reported";
}

TEST_F(AnimationManagerTest, JewelsPlayOnceAndGoATenthOfASecondAfterTheEnd) {
    // Written only by this test; the next one relies on the file being absent. The second, longer
    // animation is there so that the wrong choice would show in the movement name and in the
    // length.
    writeFile(fs::path(env.tempDir()) / "animations/game_dh2/game_dh2.ExportJson",
              R"({"format": "zembrilo-skeleton", "version": 1, "name": "game_dh2", "size": [60, 60],
                 "animations": [{"name": "shine", "duration": 0.5, "loop": true}, {"name": "other", "duration": 2}]})");
    const zb::Vec2 at(300.0f, 400.0f);
    // Any flag but 0 must leave the manager as it was.
    m_pManager->playArmatureWithNameJewels(1, at);
    EXPECT_EQ(m_pManager->effectCount(), 0u) << "only flag 0 plays";

    m_pManager->playArmatureWithNameJewels(0, at);
    ASSERT_EQ(m_pManager->effectCount(), 1u);
    // The skeleton is a child named after its data. The pointer stays good for the isPlaying check
    // below, because the child is still counted after that check.
    auto* jewels = dynamic_cast<zb::SkeletonAnimation*>(m_pManager->getChildByName("game_dh2"));
    ASSERT_NE(jewels, nullptr);
    EXPECT_EQ(jewels->getPosition(), at);
    EXPECT_EQ(jewels->getCurrentMovementID(), "shine");
    EXPECT_FLOAT_EQ(jewels->getScale(), 1.0f);
    EXPECT_TRUE(effectSounds().empty());

    // 0.5 s of animation, played once though the file loops it, then 0.1 s.
    env.step(30);
    EXPECT_FALSE(jewels->isPlaying());
    EXPECT_EQ(m_pManager->effectCount(), 1u);
    // 35 frames in all: one short of the 36 that 0.5 s + 0.1 s make.
    env.step(5);
    EXPECT_EQ(m_pManager->effectCount(), 1u);
    // 37 frames in all, one past the end, which leaves room for a frame of rounding in the two
    // delays.
    env.step(2);
    EXPECT_EQ(m_pManager->effectCount(), 0u);
}

// With no data there is no animation to wait for, so only the 0.1 s remain: 6 frames, and 10 are
// enough. The test guards against an effect that waits forever for an end that never comes.
TEST_F(AnimationManagerTest, JewelsWithoutTheirFileStillGo) {
    m_pManager->playArmatureWithNameJewels(0, zb::Vec2(0.0f, 0.0f));
    env.step(10);
    EXPECT_EQ(m_pManager->effectCount(), 0u);
}

// The shade is a permanent child of the manager, and effectCount() leaves it out: other tests
// expect a count of 0 while it is there.
TEST_F(AnimationManagerTest, TheShadeIsBuiltButNeverShown) {
    zb::LayerColor* shade = m_pManager->shade();
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getParent(), m_pManager.get());
    EXPECT_EQ(shade->getOpacity(), 0);
    for (const EffectCase& c : kEffectCases) {
        m_pManager->playArmatureWithName(c.id, zb::Vec2(0.0f, 0.0f), c.param, true);
    }
    // Longer than the longest effect, number 123 with 5 s, so that every effect has gone.
    env.run(6.0);
    EXPECT_EQ(shade->getOpacity(), 0);
    // The one child left is the shade itself.
    EXPECT_EQ(m_pManager->getChildrenCount(), 1u);
}

// In the bonus phase (every goal complete) the beams sound at half gain.
TEST(AnimationManagerBonus, BeamsAreQuieterOnceEveryGoalIsComplete) {
    PlayEnv play("blank_3x3.xml");
    // The recorder is reached through the engine's global instance; the cast gives null if another
    // kind of engine is installed.
    auto* audio = dynamic_cast<zb::RecordingAudioEngine*>(&zb::AudioEngine::getInstance());
    ASSERT_NE(audio, nullptr);
    NullPlatform platform;
    GameApp app(platform);
    app.applicationDidFinishLaunching();
    zb::Ptr<AnimationManager> manager = AnimationManager::create();
    // The manager is put under the level layer, because the gain depends on that layer's state.
    play.layer().addChild(manager);

    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "goals complete" : "goals open");
        // Set by hand, so the test needs no finished level.
        play.layer().m_bGoalsComplete = complete;
        // 108 is the control: the bomb is not a beam and keeps its full gain in both states.
        for (int32_t id : {106, 107, 108}) {
            audio->clear();
            manager->playArmatureWithName(id, zb::Vec2(0.0f, 0.0f), 0, true);
            ASSERT_EQ(audio->calls().size(), 1u);
            // Half gain needs both conditions: complete goals and a beam.
            const float expected = complete && id != 108 ? 0.5f : 1.0f;
            EXPECT_FLOAT_EQ(audio->calls()[0].gain, expected) << "effect " << id;
        }
    }
}

// Every file an effect can ask for is among the game's built assets (when they were built).
TEST(EffectAssets, EveryEffectFileIsAmongTheBuiltAssets) {
    const fs::path root = ZEMBRILO_ASSET_ROOT;
    // The manifest marks a finished build. Without it the test is skipped, so a checkout with no
    // assets does not fail.
    if (!fs::exists(root / "art-manifest.txt")) {
        GTEST_SKIP() << "the assets were not built into " << root;
    }
    // The parameters each effect is played with by the board, the level screen and the boosters.
    struct Use {
        int32_t id;
        std::vector<int32_t> params;
    };
    // Effects not listed are tried with 0 only. From 6 on the beams take the kinds of their own
    // direction: 106 has every third from 6 to 21, 107 every third from 7 to 22, which cover the
    // colours (6 - 6) / 3 = 0 to (22 - 6) / 3 = 5.
    const Use uses[] = {{100, {0}},
                        {101, {1}},
                        {102, {2}},
                        {103, {3}},
                        {104, {4}},
                        {105, {5}},
                        {106, {0, 1, 2, 3, 4, 5, 6, 9, 12, 15, 18, 21}},
                        {107, {0, 1, 2, 3, 4, 5, 7, 10, 13, 16, 19, 22}},
                        {111, {0, 1}},
                        {115, {0, 1}},
                        {116, {0, 1}},
                        {117, {0, 1, 2, 3, 4}}};
    // The table names node files without their folder, while particles and textures carry it, so
    // both places are tried.
    auto exists = [&root](const std::string& file) {
        return fs::exists(root / file) || fs::exists(root / "csb_candy" / file);
    };
    for (const EffectDesc& desc : kEffectTable) {
        // The default, replaced below if the effect has a row of its own.
        std::vector<int32_t> params = {0};
        for (const Use& use : uses) {
            if (use.id == desc.m_nId) {
                params = use.params;
            }
        }
        for (int32_t param : params) {
            SCOPED_TRACE("effect " + std::to_string(desc.m_nId) + " parameter " + std::to_string(param));
            // In the game's table a missing part is a null pointer, not an empty string as in the
            // cases above.
            if (desc.m_node.m_strFile) {
                // effectArgValue chooses the value from the effect's number and parameter, and
                // effectFileName puts it into the file name. The test uses the same two functions
                // as the player, so it checks the names that are really asked for.
                EXPECT_TRUE(exists(AnimationManager::effectFileName(
                    desc.m_node.m_strFile, effectArgValue(desc.m_node.m_arg, desc.m_nId, param))));
            }
            if (desc.m_particle.m_strFile) {
                EXPECT_TRUE(exists(desc.m_particle.m_strFile));
            }
            if (desc.m_particle.m_strTexture) {
                // Textures have an argument of their own, which may differ from the node's: effect
                // 105 takes its node from the number and its pieces from the parameter.
                const std::string texture = AnimationManager::effectFileName(
                    desc.m_particle.m_strTexture, effectArgValue(desc.m_particle.m_arg, desc.m_nId, param));
                EXPECT_TRUE(exists(texture)) << texture;
            }
        }
    }
    EXPECT_TRUE(exists(kJewelsSkeletonFile));
}

// With the game's own assets every effect is built and goes again without a fault.
TEST(EffectAssets, EveryEffectPlaysFromTheBuiltAssets) {
    const fs::path root = ZEMBRILO_ASSET_ROOT;
    if (!fs::exists(root / "art-manifest.txt")) {
        GTEST_SKIP() << "the assets were not built into " << root;
    }
    zbtest::TestEnv env;
    // Layouts of the small test files have the same names as the game's, so they must not remain
    // in the cache.
    zb::clearLayoutCache();
    zb::FileUtils::getInstance().setAssetRoot(root.string());
    // The loading screen has put the effects' atlas frames in the cache by the time a level plays.
    zb::SpriteFrameCache::getInstance().addSpriteFramesWithFile("effect.plist", "effect.png");
    NullPlatform platform;
    GameApp app(platform);
    app.applicationDidFinishLaunching();
    zb::Ptr<AnimationManager> manager = AnimationManager::create();
    env.scene()->addChild(manager);
    for (const EffectDesc& desc : kEffectTable) {
        manager->playArmatureWithName(desc.m_nId, zb::Vec2(256.0f, 455.5f), 1, true);
        // The expected number of children comes from the table: one for each part that has a file.
        const size_t parts = (desc.m_node.m_strFile ? 1u : 0u) + (desc.m_particle.m_strFile ? 1u : 0u);
        size_t shown = 0;
        for (const auto& child : manager->getChildren()) {
            // Counts by tag, since the parts of earlier effects and the shade are children too.
            shown += child->getTag() == desc.m_nId ? 1u : 0u;
        }
        EXPECT_EQ(shown, parts) << "effect " << desc.m_nId;
    }
    manager->playArmatureWithNameJewels(0, zb::Vec2(256.0f, 455.5f));
    // Longer than the longest effect, so that only the shade is left.
    env.run(6.0);
    EXPECT_EQ(manager->effectCount(), 0u);
    // Each logged error becomes a failure of its own, so a single run lists every fault in the
    // assets.
    for (const std::string& line : env.errors()) {
        ADD_FAILURE() << line;
    }
    // Leaves no layouts of the real assets to tests that use other folders.
    zb::clearLayoutCache();
}

} // namespace
