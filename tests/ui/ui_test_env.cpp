// The dialogs' test fixture.
#include "ui_test_env.h"

#include "platform/core/Director.h"
#include "platform/core/FileUtils.h"
#include "platform/core/LayoutFile.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/SpriteFrameCache.h"
#include "services/SDKUtil.h"
#include "services/ServiceBridge.h"
#include "ui/LevelLayer.h"
#include "ui/UiCommon.h"

#include <jansson.h>

// The order matters: the recording host is in place before the app launches, so requests made
// during the launch reach it, and the progress globals are reset after the launch, so nothing it
// put there reaches a test. A failed launch ends SetUp at the assert; gtest then skips the test
// body but still calls TearDown.
void UiTest::SetUp() {
    zb::FileUtils::getInstance().addSearchPath("layouts");
    zb::clearLayoutCache();
    ServiceBridge::setTransport(&m_host);
    SDKUtil::getInstance()->clearRegistrations();
    m_pApp = std::make_unique<GameApp>(m_platform);
    ASSERT_TRUE(m_pApp->applicationDidFinishLaunching());
    resetProgressGlobals();
    // A bare scene with the expected name takes the place of a level, so a test can see that a
    // level was started without building one.
    setLevelSceneMaker([] {
        auto scene = zb::Scene::create();
        scene->setName("GameScene");
        return scene;
    });
    levelScreenHooks() = LevelScreenHooks();
}

// The director lets go of its scenes first, while the app and the host are still there for nodes
// that are being destroyed. The check at the end depends on that: if anything still holds the map
// layer, its static pointer is not null.
void UiTest::TearDown() {
    zb::Director::getInstance().reset();
    m_pLevel.reset();
    setLevelSceneMaker(nullptr);
    levelScreenHooks() = LevelScreenHooks();
    SDKUtil::getInstance()->clearRegistrations();
    ServiceBridge::setTransport(nullptr);
    m_pApp.reset();
    zb::clearLayoutCache();
    EXPECT_EQ(LevelLayer::g_levellayer, nullptr) << "the map layer outlived its scene";
}

// Builds a 3 x 3 level from text, with 20 moves or 60 seconds as its limit. The fixture owns the
// screen, so the reference holds until TearDown or the next call. Its sounds go to m_vLevelSounds
// and do not appear in takeSounds.
GameLayer& UiTest::openLevelScreen(bool bTimed) {
    std::string text = "<level><config><row_count>3</row_count><column_count>3</column_count>"
                       "<color_count>4</color_count>";
    text += bTimed ? "<time_total>60</time_total>" : "<moves_total>20</moves_total>";
    text +=
        "</config><target><target_s0>10</target_s0><target_score_star1>100</target_score_star1>"
        "<target_score_star2>200</target_score_star2><target_score_star3>300</target_score_star3></target>"
        "<screen><map>\n111\n111\n111\n</map></screen></level>";
    g_nLevelIndex = 1;
    m_pLevel = GameLayer::create(nullptr, [this](const std::string& s) { m_vLevelSounds.push_back(s); });
    EXPECT_TRUE(m_pLevel->createFromText(text, "fixture")) << m_pLevel->levelReport().fullText();
    return *m_pLevel;
}

void UiTest::show(zb::Node* node, int z) {
    env.scene()->addChild(node, z);
    // The opening animations end before the player taps.
    env.run(1.0);
}

void UiTest::addFrame(const std::string& name, float width, float height) {
    zb::SpriteFrameCache::getInstance().addSpriteFrame(
        zb::make<zb::SpriteFrame>(name, "fixture.png", zb::Rect(0.0f, 0.0f, width, height), false, zb::Vec2(),
                                  zb::Size(width, height), 1.0f));
}

// Half the size is a point measured from the node's own lower left corner, so the anchor plays no
// part: for 80 x 40 it is (40, 20). The conversion then takes in the parents' positions, such as a
// scrolled container.
zb::Vec2 UiTest::centreOf(const zb::Node* node) {
    const zb::Size& size = node->getContentSize();
    return node->convertToWorldSpace(zb::Vec2(size.width / 2.0f, size.height / 2.0f));
}

// The tap goes to a point on the screen, not to the node, so whatever lies on top there may take
// it, as for a player's finger.
void UiTest::tapOn(const zb::Node* node) {
    env.tap(centreOf(node));
}

// The whole call record is cleared, so audio calls other than these two are dropped along with
// them.
std::vector<std::string> UiTest::takeSounds() {
    std::vector<std::string> sounds;
    for (const auto& call : env.audio().calls())
        if (call.op == "playEffect" || call.op == "playBackgroundMusic") sounds.push_back(call.path);
    env.audio().clear();
    return sounds;
}

namespace {
// A missing key, a null object or a value that is not a string gives an empty string. The text is
// copied, so it outlives the JSON tree.
std::string member(json_t* object, const char* key) {
    json_t* value = json_object_get(object, key);
    return json_is_string(value) ? json_string_value(value) : std::string();
}
} // namespace

std::vector<std::string> UiTest::takeRequests() {
    std::vector<std::string> out;
    for (const std::string& text : m_host.m_vRequests) {
        json_t* root = json_loads(text.c_str(), 0, nullptr);
        if (!root) continue;
        json_t* params = json_object_get(root, "calling_method_params");
        std::string method = member(root, "calling_method_name");
        std::string summary = method == "userActions"
                                  ? member(params, "eventcode") + " " + member(params, "info")
                                  : member(params, "type") + " " + member(params, "eventcode");
        // An absent second part leaves a space at the end, which is cut off so that tests can
        // compare with the bare first part.
        while (!summary.empty() && summary.back() == ' ')
            summary.pop_back();
        out.push_back(summary);
        // Frees params too, which is borrowed from root; the summary holds copies by now.
        json_decref(root);
    }
    m_host.m_vRequests.clear();
    // Keeps a history for requested(), as the host's own list has just been emptied.
    m_vSeenRequests.insert(m_vSeenRequests.end(), out.begin(), out.end());
    return out;
}

// Searches all requests since the test began, not just the new ones. It empties the host's list on
// the way, so a takeRequests() right after it returns nothing.
bool UiTest::requested(const std::string& summary) {
    takeRequests();
    for (const auto& seen : m_vSeenRequests)
        if (seen == summary) return true;
    return false;
}

// The sku is pasted in as raw JSON: 1003 arrives as a number, and a text would have to bring its
// own quotes. The result sits one level down, under a key that repeats the method name.
void UiTest::answer(const std::string& method, int resultCode, const std::string& skuJson) {
    ServiceBridge::CPPNativeCallHandler("{\"to_group\":\"Ads_Group\",\"calling_method_name\":\"" + method +
                                        "\",\"calling_method_params\":{\"" + method + "\":{\"resultCode\":" +
                                        std::to_string(resultCode) + ",\"sku\":" + skuJson + "}}}");
}
