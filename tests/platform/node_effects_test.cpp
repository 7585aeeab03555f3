// Tests of the playback models of particle effects and skeletal animations: durations, ends,
// loops, speeds and callbacks, so rules can wait on them without drawing.
#include "platform/core/ParticleSystem.h"
#include "platform/core/SkeletonAnimation.h"

#include "platform/core/Director.h"
#include "platform/core/Scene.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace zb;

class EffectsTest : public zbtest::EngineTest {
protected:
    uint64_t frame() const { return Director::getInstance().getFrameNumber(); }
};

TEST_F(EffectsTest, AParticleFileIsReadWithItsSettings) {
    auto burst = ParticleSystem::create("particles/burst.plist");
    const ParticleConfig& c = burst->getConfig();
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_EQ(c.maxParticles, 60);
    EXPECT_FLOAT_EQ(c.emissionRate, 200.0f);
    EXPECT_EQ(c.gravity, Vec2(0, -300));
    EXPECT_FLOAT_EQ(c.startColor[1], 0.8f);
    EXPECT_EQ(c.blendDestination, 1);
    EXPECT_EQ(c.textureFileName, "particles/star.png");
    EXPECT_EQ(c.raw["angleVariance"].asFloat(), 30.0f);
}

// Effects of one file share its settings instead of each copying them (issue 23); a variant with
// another picture or rate is made once and shared the same way, and leaves the file's own alone.
TEST_F(EffectsTest, EffectsOfOneFileShareTheirSettings) {
    auto a = ParticleSystem::create("particles/burst.plist");
    auto b = ParticleSystem::create("particles/burst.plist");
    EXPECT_EQ(a->getSharedConfig().get(), b->getSharedConfig().get());

    auto redA = ParticleSystem::loadVariant("particles/burst.plist", "particles/red.png", 20.0f);
    auto redB = ParticleSystem::loadVariant("particles/burst.plist", "particles/red.png", 20.0f);
    auto slow = ParticleSystem::loadVariant("particles/burst.plist", "", 5.0f);
    ASSERT_TRUE(redA && slow);
    EXPECT_EQ(redA.get(), redB.get());
    EXPECT_EQ(redA->textureFileName, "particles/red.png");
    EXPECT_FLOAT_EQ(redA->emissionRate, 20.0f);
    EXPECT_EQ(slow->textureFileName, "particles/star.png") << "an empty picture keeps the file's";
    EXPECT_FLOAT_EQ(slow->emissionRate, 5.0f);
    EXPECT_EQ(ParticleSystem::loadVariant("particles/burst.plist", "", -1.0f).get(),
              a->getSharedConfig().get());
    EXPECT_EQ(a->getConfig().textureFileName, "particles/star.png");
    EXPECT_FLOAT_EQ(a->getConfig().emissionRate, 200.0f);

    auto missing = ParticleSystem::loadVariant("particles/none.plist", "particles/red.png", 1.0f);
    ASSERT_TRUE(missing) << "a missing file still gives an effect that ends at once";
    EXPECT_FLOAT_EQ(missing->duration, 0.0f);
    EXPECT_EQ(missing->textureFileName, "particles/red.png");
}

TEST_F(EffectsTest, AParticleBurstFinishesWhenItsLastParticleDies) {
    auto burst = ParticleSystem::create("particles/burst.plist");
    burst->setAutoRemoveOnFinish(true);
    uint64_t finishedAt = 0;
    burst->setFinishedCallback([&](ParticleSystem*) { finishedAt = frame(); });
    env.scene()->addChild(burst);
    env.step(29);
    EXPECT_TRUE(burst->isActive());
    env.step();
    EXPECT_FALSE(burst->isActive()); // emission ends at 0.5 s
    EXPECT_FALSE(burst->isFinished());
    env.step(30);
    EXPECT_EQ(finishedAt, 60u); // 0.5 s + 0.3 s + 0.2 s
    EXPECT_TRUE(burst->isFinished());
    EXPECT_EQ(burst->getParent(), nullptr);
}

TEST_F(EffectsTest, AnEndlessEffectRunsUntilStopped) {
    auto glow = ParticleSystem::create("particles/endless.plist");
    env.scene()->addChild(glow);
    int finished = 0;
    glow->setFinishedCallback([&](ParticleSystem*) { ++finished; });
    env.run(30.0);
    EXPECT_TRUE(glow->isActive());
    glow->stopSystem();
    EXPECT_FALSE(glow->isActive());
    env.run(1.0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(glow->getParent(), env.scene()) << "no auto-removal unless asked";
    glow->resetSystem();
    EXPECT_TRUE(glow->isActive());
}

TEST_F(EffectsTest, ABadParticleFileFinishesAtOnce) {
    const char* files[] = {"particles/none.plist", "particles/not_particles.plist"};
    for (const char* file : files) {
        env.clearErrors();
        auto effect = ParticleSystem::create(file);
        effect->setAutoRemoveOnFinish(true);
        env.scene()->addChild(effect);
        env.step();
        EXPECT_TRUE(effect->isFinished()) << file;
        EXPECT_EQ(effect->getParent(), nullptr) << file;
        EXPECT_EQ(env.errors().size(), 1u) << file;
    }
}

class SkeletonTest : public EffectsTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(SkeletonDataCache::getInstance().addFile("skeletons/monster.ExportJson"));
    }

    Ptr<SkeletonAnimation> addMonster() {
        auto monster = SkeletonAnimation::create("monster");
        monster->setMovementEventCallFunc(
            [this](SkeletonAnimation*, MovementEventType type, const std::string& name) {
                const char* kind = type == MovementEventType::START      ? "start "
                                   : type == MovementEventType::COMPLETE ? "complete "
                                                                         : "loop ";
                m_vEvents.push_back(kind + name + " @" + std::to_string(frame()));
            });
        env.scene()->addChild(monster);
        return monster;
    }
    std::vector<std::string> m_vEvents;
};

TEST_F(SkeletonTest, TheFileGivesSizeAndAnimations) {
    auto data = SkeletonDataCache::getInstance().getData("monster");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->size, Size(86, 92));
    ASSERT_EQ(data->animations.size(), 3u);
    EXPECT_EQ(data->indexOf("idle"), 1);
    EXPECT_TRUE(data->animations[1].loop);
    EXPECT_FALSE(data->animations[2].loop);
    EXPECT_EQ(data->animations[0].duration, kTicksPerSecond / 2);
    EXPECT_EQ(SkeletonAnimation::create("monster")->getContentSize(), Size(86, 92));
}

TEST_F(SkeletonTest, ASingleRunReportsStartAndCompletion) {
    auto monster = addMonster();
    EXPECT_TRUE(monster->play("jump"));
    env.run(1.0);
    EXPECT_EQ(m_vEvents, (std::vector<std::string>{"start jump @1", "complete jump @30"}));
    EXPECT_FALSE(monster->isPlaying());
    EXPECT_EQ(monster->getCurrentMovementID(), "jump");
}

TEST_F(SkeletonTest, LoopsSpeedsAndNumbersAreHonoured) {
    auto monster = addMonster();
    monster->playWithIndex(1); // idle loops as the file says
    env.run(2.4);
    EXPECT_EQ(m_vEvents, (std::vector<std::string>{"start idle @1", "loop idle @72", "loop idle @144"}));
    m_vEvents.clear();

    monster->setSpeedScale(2.0f);
    monster->playWithIndex(0, 0);
    env.run(0.5);
    EXPECT_EQ(m_vEvents, (std::vector<std::string>{"start jump @145", "complete jump @159"}));
    m_vEvents.clear();

    monster->setSpeedScale(0.8f);
    monster->play("blink", 1); // looped on request
    env.run(0.5);
    EXPECT_EQ(m_vEvents,
              (std::vector<std::string>{"start blink @175", "loop blink @189", "loop blink @204"}));
    monster->stop();
    env.run(1.0);
    EXPECT_EQ(m_vEvents.size(), 3u);
}

// The clock's jump over quiet frames goes round a loop no one listens to in the same steps as
// stepping every frame, and stops before each round's end that is listened to.
TEST_F(SkeletonTest, AJumpedLoopKeepsItsTimeAndItsReports) {
    constexpr uint64_t kFrames = 400;
    struct Run {
        std::vector<std::string> states; // frame (from the start) and the animation's time
        std::vector<std::string> events;
        int stepped = 0;
    };
    auto play = [this](bool bListened, bool bSkip) {
        Run run;
        Director& director = Director::getInstance();
        const uint64_t first = frame();
        auto monster = SkeletonAnimation::create("monster");
        if (bListened)
            monster->setMovementEventCallFunc(
                [&run, first, this](SkeletonAnimation*, MovementEventType type, const std::string&) {
                    run.events.push_back(std::to_string(static_cast<int>(type)) + " @" +
                                         std::to_string(frame() - first));
                });
        env.scene()->addChild(monster);
        monster->setSpeedScale(0.8f); // rounds that are not whole frames
        monster->playWithIndex(1);
        while (frame() - first < kFrames) {
            env.step();
            ++run.stepped;
            if (bSkip) director.skipQuietFrames(kFrames - (frame() - first));
            std::ostringstream state;
            state.precision(17);
            state << frame() - first << ' ' << monster->getCurrentTime();
            run.states.push_back(state.str());
        }
        monster->removeFromParent();
        return run;
    };
    for (bool bListened : {false, true}) {
        SCOPED_TRACE(bListened ? "listened" : "unheard");
        const Run slow = play(bListened, false);
        const Run fast = play(bListened, true);
        for (const std::string& state : fast.states)
            EXPECT_NE(std::find(slow.states.begin(), slow.states.end(), state), slow.states.end()) << state;
        EXPECT_EQ(slow.states.back(), fast.states.back());
        EXPECT_EQ(slow.events, fast.events);
        if (!bListened) {
            EXPECT_LE(fast.stepped, 2);
        }
    }
}

TEST_F(SkeletonTest, AStartCallbackMayPlaySomethingElse) {
    auto monster = addMonster();
    monster->setMovementEventCallFunc(
        [&](SkeletonAnimation* s, MovementEventType type, const std::string& name) {
            m_vEvents.push_back(name);
            if (type == MovementEventType::COMPLETE && name == "jump") s->play("blink");
        });
    monster->play("jump");
    env.run(1.0);
    EXPECT_EQ(m_vEvents, (std::vector<std::string>{"jump", "jump", "blink", "blink"}));
}

TEST_F(SkeletonTest, UnknownSkeletonsAndAnimationsCompleteAtOnce) {
    auto ghost = SkeletonAnimation::create("ghost");
    auto monster = addMonster();
    EXPECT_FALSE(monster->play("dance"));
    EXPECT_FALSE(monster->playWithIndex(7));
    env.step();
    EXPECT_EQ(m_vEvents, (std::vector<std::string>{"start  @1", "complete  @1"}));
    EXPECT_FALSE(monster->isPlaying());
    EXPECT_EQ(env.errors().size(), 3u);
}

TEST_F(SkeletonTest, FaultySkeletonFilesAreRefusedWithTheReason) {
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"skeletons/none.ExportJson", "file not found"},
        {"skeletons/wrong_format.ExportJson", "not a skeleton file"},
        {"skeletons/negative.ExportJson", "duration"},
        {"skeletons/cut.ExportJson", "not JSON"},
    };
    for (const auto& c : cases) {
        env.clearErrors();
        EXPECT_FALSE(SkeletonDataCache::getInstance().addFile(c.file)) << c.file;
        ASSERT_EQ(env.errors().size(), 1u) << c.file;
        EXPECT_NE(env.errors()[0].find(c.reason), std::string::npos) << env.errors()[0];
    }
}

} // namespace
