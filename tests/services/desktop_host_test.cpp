// Tests of the desktop host: advert pauses, test purchases, answers on later frames, the request log.
#include "services_test_util.h"

#include "services/DesktopHost.h"
#include "services/SDKUtil.h"

#include <cstdlib>
#include <memory>

namespace {

class Screen final : public SDKReceiver {
public:
    void videoResult(int watched) { m_vVideo.push_back(watched); }
    bool rewardResult(int available) {
        m_vReward.push_back(available);
        return true;
    }
    bool buyResult(int item, int ok) {
        m_vBuy.push_back({item, ok});
        return true;
    }
    std::vector<int> m_vVideo, m_vReward;
    std::vector<std::pair<int, int>> m_vBuy;
};

class DesktopHostTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        zb::setLogSink([this](zb::LogLevel level, const std::string& text) {
            if (level == zb::LogLevel::Info)
                m_vInfo.push_back(text);
            else if (level == zb::LogLevel::Warning)
                m_log.warnings.push_back(text);
        });
        ServiceBridge::setTransport(&m_desktop);
        m_pUtil = std::make_unique<SDKUtil>();
    }
    void TearDown() override {
        m_pUtil.reset();
        ServiceBridge::setTransport(nullptr);
        ServicesTest::TearDown();
    }
    DesktopHost m_desktop;
    // Made after the fixture emptied the selector table, so its answer handlers stay registered.
    std::unique_ptr<SDKUtil> m_pUtil;
    std::vector<std::string> m_vInfo;
};

TEST_F(DesktopHostTest, ARewardedVideoIsGrantedAfterTheAdvertPause) {
    Screen screen;
    m_desktop.settings().fAdvertSeconds = 1.0f;
    m_pUtil->playVideo(&screen, &Screen::videoResult, Video_Back);
    EXPECT_FLOAT_EQ(m_desktop.videoSecondsLeft(), 1.0f);
    for (int frame = 0; frame < 59; ++frame)
        m_desktop.update(1.0f / 60);
    EXPECT_TRUE(screen.m_vVideo.empty());
    EXPECT_GT(m_desktop.videoSecondsLeft(), 0.0f);
    EXPECT_LT(m_desktop.videoSecondsLeft(), 0.05f);
    m_desktop.update(1.0f / 60 + 0.001f);
    EXPECT_EQ(screen.m_vVideo, std::vector<int>{1});
    EXPECT_EQ(m_desktop.videoSecondsLeft(), 0.0f);
}

TEST_F(DesktopHostTest, AnswersArriveOnTheNextFrameAtTheEarliest) {
    Screen screen;
    m_desktop.settings().fAdvertSeconds = 0.0f;
    m_pUtil->playVideo(&screen, &Screen::videoResult, Video_Tool);
    m_pUtil->hasVideo(&screen, &Screen::rewardResult, Video_Tool);
    m_pUtil->buyCoin(&screen, &Screen::buyResult, 1003);
    EXPECT_TRUE(screen.m_vVideo.empty() && screen.m_vReward.empty() && screen.m_vBuy.empty())
        << "nothing is answered inside the request";
    EXPECT_EQ(m_desktop.waitingAnswers(), 3u);
    EXPECT_EQ(m_desktop.update(0.0f), 3);
    EXPECT_EQ(screen.m_vVideo, std::vector<int>{1});
    EXPECT_EQ(screen.m_vReward, std::vector<int>{1});
    EXPECT_EQ(screen.m_vBuy, (std::vector<std::pair<int, int>>{{3, 1}}));
}

TEST_F(DesktopHostTest, ARequestMadeWhileAnswersRunWaitsForTheNextFrame) {
    struct Polling final : SDKReceiver {
        SDKUtil* util = nullptr;
        int answers = 0;
        bool again(int) {
            ++answers;
            util->hasVideo(this, &Polling::again, Video_Tool);
            return true;
        }
    } poller;
    poller.util = m_pUtil.get();
    m_pUtil->hasVideo(&poller, &Polling::again, Video_Tool);
    for (int frame = 1; frame <= 5; ++frame) {
        m_desktop.update(1.0f / 60);
        EXPECT_EQ(poller.answers, frame);
    }
}

TEST_F(DesktopHostTest, PurchasesAreTestPurchasesThatCanBeMadeToFail) {
    struct Case {
        bool fail;
        bool shopWaiting;
        std::vector<std::pair<int, int>> told;
        int coin;
    };
    const Case cases[] = {
        {false, true, {{4, 1}}, 100},
        {true, true, {}, 100},
        {false, false, {}, 600}, // nobody waits: the facade credits the coins
        {true, false, {}, 100},
    };
    for (const Case& c : cases) {
        setCoins(100);
        m_pUtil->clearRegistrations();
        m_desktop.settings().bPurchasesFail = c.fail;
        Screen shop;
        m_pUtil->buyCoin(&shop, &Screen::buyResult, 1004);
        if (!c.shopWaiting) m_pUtil->withdrawReceiver(&shop);
        m_desktop.update(1.0f / 60);
        EXPECT_EQ(shop.m_vBuy, c.told);
        EXPECT_EQ(g_nCoin, c.coin);
    }
}

TEST_F(DesktopHostTest, EveryRequestIsLoggedAndNothingIsShown) {
    m_pUtil->addBannerEvent();
    m_pUtil->hideBannerEvent();
    m_pUtil->addNativeEvent(Native_Win);
    m_pUtil->goodTalkVect(0);
    m_pUtil->setLevelBegin(3);
    EXPECT_EQ(m_vInfo.size(), 5u);
    for (const std::string& line : m_vInfo)
        EXPECT_EQ(line.rfind("desktop host: request {\"calling_method_name\":", 0), 0u) << line;
    EXPECT_EQ(m_desktop.update(1.0f), 0) << "banners, panels, rating and events are not answered";
    EXPECT_FALSE(m_desktop.queryNativeLoaded("win"));
}

TEST_F(DesktopHostTest, TheExitRequestReachesTheDesktopApp) {
    int exits = 0;
    m_desktop.setExitHandler([&] { ++exits; });
    m_pUtil->goodTalkVect(0);
    m_pUtil->exitGame();
    EXPECT_EQ(exits, 1);
}

// Regression (issue 17): on the desktop the back key on the map did nothing and closing the window
// sent no save request; the game quits on the exit request and the host asks for the save.
TEST_F(DesktopHostTest, TheExitRequestEndsTheGameAndClosingTheWindowAsksForTheSave) {
    bool running = true;
    m_desktop.setExitHandler([&] { running = false; });
    int saves = 0;
    SDKApi::setSaveSettingHandler([&] {
        ++saves;
        saveProgress();
    });
    m_pUtil->exitGame();
    EXPECT_FALSE(running);
    EXPECT_EQ(saves, 0) << "the save comes with the window's end";
    setCoins(777);
    m_desktop.sendSaveRequest();
    EXPECT_EQ(saves, 1);
    reopenStore();
    EXPECT_EQ(zb::KeyValueStore::getInstance().getIntegerForKey("coin", -1), 777);
    EXPECT_EQ(m_vInfo.back(), "desktop host: answer " + makeSaveRequest());
}

TEST_F(DesktopHostTest, APurchaseOfNoProductIsRefused) {
    m_desktop.deliverRequest(
        R"({"calling_method_name":"sendAdActions","calling_method_params":{"to_group":"Ads_Group","type":"Buy","eventcode":"12x","to_be_called":"BuyCallBack"}})");
    m_desktop.deliverRequest("not json");
    m_desktop.deliverRequest(R"({"calling_method_name":"sendAdActions","calling_method_params":7})");
    EXPECT_EQ(m_desktop.waitingAnswers(), 0u);
    EXPECT_EQ(m_log.warnings.size(), 2u);
}

TEST_F(DesktopHostTest, SettingsFromTheEnvironment) {
    ::setenv("ZEMBRILO_PURCHASES_FAIL", "1", 1);
    ::setenv("ZEMBRILO_OFFLINE", "1", 1);
    ::setenv("ZEMBRILO_ADVERT_SECONDS", "0.5", 1);
    DesktopHostSettings settings = DesktopHostSettings::fromEnvironment();
    EXPECT_TRUE(settings.bPurchasesFail);
    EXPECT_FALSE(settings.bNetwork);
    EXPECT_FLOAT_EQ(settings.fAdvertSeconds, 0.5f);
    ::setenv("ZEMBRILO_ADVERT_SECONDS", "-4", 1);
    EXPECT_FLOAT_EQ(DesktopHostSettings::fromEnvironment().fAdvertSeconds, 3.0f);
    EXPECT_EQ(m_log.warnings.size(), 1u);
    ::unsetenv("ZEMBRILO_PURCHASES_FAIL");
    ::unsetenv("ZEMBRILO_OFFLINE");
    ::unsetenv("ZEMBRILO_ADVERT_SECONDS");
    settings = DesktopHostSettings::fromEnvironment();
    EXPECT_FALSE(settings.bPurchasesFail);
    EXPECT_TRUE(settings.bNetwork);
}

} // namespace
