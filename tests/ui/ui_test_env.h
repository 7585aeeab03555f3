// The dialogs' test fixture: the simulated clock, the fixture layouts and maps, a recording host, sounds.
#pragma once

#include "app/GameApp.h"
#include "app/NullPlatform.h"
#include "platform/core/Geometry.h"
#include "play/GameLayer.h"
#include "services/RecordingHost.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zb {
class Node;
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a scene holding node (a dialog on an empty screen) and lets its opening play for 1 s.
    void show(zb::Node* node, int z = 0);
    // A picture of that size in the frame cache (no pixels: sizes are what headless runs need).
    static void addFrame(const std::string& name, float width, float height);
    // Taps the middle of a node.
    void tapOn(const zb::Node* node);
    static zb::Vec2 centreOf(const zb::Node* node);

    // Sound files played since the last call ("sound/button_click.mp3", "music/bgm_main.mp3").
    std::vector<std::string> takeSounds();
    // Requests to the host since the last call, as "method eventcode info" or "type eventcode".
    std::vector<std::string> takeRequests();
    bool requested(const std::string& summary);
    // Delivers a host answer.
    void answer(const std::string& method, int resultCode, const std::string& skuJson);

    // A level screen of a small level running behind the dialogs (moves, or seconds when bTimed).
    GameLayer& openLevelScreen(bool bTimed = false);

    zbtest::TestEnv env;
    zb::Ptr<GameLayer> m_pLevel;
    std::vector<std::string> m_vLevelSounds;
    RecordingHost m_host;
    NullPlatform m_platform;
    std::unique_ptr<GameApp> m_pApp;
    std::vector<std::string> m_vSeenRequests;
};
