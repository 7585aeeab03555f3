// The test environment: a simulated clock that moves only when the test says so, input helpers,
// and a fresh process-wide state (director, caches, store, audio, random seed, progress) per test.
#pragma once

#include "platform/core/Audio.h"
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zb {
class Scene;
}

namespace zbtest {

// The wall-clock time and day every test sees.
constexpr long long kTestWallClockMillis = 1767225600000LL; // 2026-01-01 00:00 UTC
constexpr int kTestDayOfMonth = 1;
constexpr long kTestSeed = 12345;

class TestEnv final {
public:
    // Resets everything on construction and again on destruction.
    TestEnv();
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    void reset();

    // -- time -----------------------------------------------------------------------------------------
    // frames frames of 1/60 s.
    void step(int frames = 1);
    // Whole frames covering the seconds (0.5 s is 30 frames).
    void run(double seconds);
    // Steps until no action that ends by itself, one-shot timer or scene change is pending in the
    // running scene, at most maxSeconds; false when it never got there.
    bool settle(double maxSeconds = 60.0);
    // Steps until done() holds (checked before each frame), at most maxSeconds.
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 60.0);
    // Simulated seconds since the reset.
    double now() const;

    // -- scene ------------------------------------------------------------------------------------------
    // The running scene; an empty one is started when none runs.
    zb::Scene* scene();

    // -- input ------------------------------------------------------------------------------------------
    void touchBegan(const zb::Vec2& location);
    void touchMoved(const zb::Vec2& location);
    void touchEnded(const zb::Vec2& location);
    void tap(const zb::Vec2& location);
    // Down at from, moves in steps frames (one frame each), up at to.
    void drag(const zb::Vec2& from, const zb::Vec2& to, int steps = 4);
    void pressBack();

    // -- services -----------------------------------------------------------------------------------------
    zb::RecordingAudioEngine& audio() { return *m_pAudio; }
    // Error lines logged since the reset.
    const std::vector<std::string>& errors() const { return m_vErrors; }
    void clearErrors() { m_vErrors.clear(); }
    // A fresh folder for this test's files (the store lives in it).
    const std::string& tempDir() const { return m_strTempDir; }

private:
    std::shared_ptr<zb::RecordingAudioEngine> m_pAudio;
    std::vector<std::string> m_vErrors;
    std::string m_strTempDir;
};

// A GoogleTest fixture holding an environment.
class EngineTest : public ::testing::Test {
protected:
    TestEnv env;
};

// The path of a fixture file under tests/fixtures.
std::string fixturePath(const std::string& relative);

} // namespace zbtest
