// Tests of the service facade: waiting screens, purchases and saved coins, interstitial rules, events.
#include "services_test_util.h"

#include "services/SDKUtil.h"

#include <memory>

namespace {

// A screen that waits for answers, as the shop and the video dialogs do.
class WaitingScreen final : public SDKReceiver {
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
    std::vector<int> m_vVideo;
    std::vector<int> m_vReward;
    std::vector<std::pair<int, int>> m_vBuy;
};

class FacadeTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        m_util = std::make_unique<SDKUtil>();
    }
    void TearDown() override {
        m_util.reset();
        // The process-wide facade a test made goes too: its answer handlers go with the selectors
        // below, so a later test must get a fresh one.
        delete SDKUtil::SDKUtilGloal;
        ServicesTest::TearDown();
    }
    void answer(const std::string& method, const std::string& payload) {
        ServiceBridge::CPPNativeCallHandler(resultAnswer("Ads_Group", method, payload));
    }
    void buyAnswer(int resultCode, int sku) {
        answer("BuyCallBack",
               R"({"resultCode":)" + std::to_string(resultCode) + R"(,"sku":)" + std::to_string(sku) + "}");
    }
    int storedCoin() { return zb::KeyValueStore::getInstance().getIntegerForKey("coin", -12345); }

    std::unique_ptr<SDKUtil> m_util;
};

TEST_F(FacadeTest, VideoAnswersReachTheWaitingScreenAsWatchedOrNot) {
    WaitingScreen screen;
    m_util->playVideo(&screen, &WaitingScreen::videoResult, Video_Back);
    ASSERT_EQ(takeRequests().size(), 1u);
    struct Case {
        std::string payload;
        int watched;
    };
    const Case cases[] = {
        {R"({"resultCode":1,"sku":"Video_Back"})", 1},
        {R"({"resultCode":2,"sku":"Video_Back"})", 0},
        {R"({"resultCode":0,"sku":"Video_Back"})", 0},
        {R"({"resultCode":-1,"sku":"Video_Back"})", 0},
        {R"({"resultCode":1})", 0},
        {R"("nothing")", 0},
    };
    for (const Case& c : cases) {
        screen.m_vVideo.clear();
        answer("VideoCallBack", c.payload);
        EXPECT_EQ(screen.m_vVideo, std::vector<int>{c.watched}) << c.payload;
    }
}

TEST_F(FacadeTest, RewardAnswersPassTheResultCodeOn) {
    WaitingScreen screen;
    m_util->hasVideo(&screen, &WaitingScreen::rewardResult, Video_Tool);
    answer("hasReward", R"({"resultCode":1,"sku":"Video_Tool"})");
    answer("hasReward", R"({"resultCode":3,"sku":"Video_Tool"})");
    answer("hasReward", R"({"resultCode":1})");
    EXPECT_EQ(screen.m_vReward, (std::vector<int>{1, 3, -1}));
}

TEST_F(FacadeTest, TheLatestRegistrationOfAKindWins) {
    WaitingScreen first, second;
    m_util->playVideo(&first, &WaitingScreen::videoResult, Video_Back);
    m_util->playVideo(&second, &WaitingScreen::videoResult, Video_Back);
    m_util->hasVideo(&first, &WaitingScreen::rewardResult, Video_Back);
    answer("VideoCallBack", R"({"resultCode":1,"sku":"Video_Back"})");
    answer("hasReward", R"({"resultCode":1,"sku":"Video_Back"})");
    EXPECT_TRUE(first.m_vVideo.empty());
    EXPECT_EQ(second.m_vVideo, std::vector<int>{1});
    EXPECT_EQ(first.m_vReward, std::vector<int>{1});
    EXPECT_TRUE(second.m_vReward.empty()) << "a video registration never receives availability answers";
}

TEST_F(FacadeTest, BuyAnswersWithTheShopWaiting) {
    WaitingScreen shop;
    struct Case {
        int product;    // what the shop asked for (0: nothing)
        int resultCode; // the answer
        int sku;
        std::vector<std::pair<int, int>> told;
        int unclaimedCoins; // credited by the facade itself
    };
    const Case cases[] = {
        {1002, 1, 1002, {{2, 1}}, 0},
        {1000, 1, 1000, {{0, 1}}, 0},
        {1005, 0, 1005, {}, 0},                       // failed: the shop is not told
        {1005, -1, 1005, {}, 0},                      // cancelled
        {1002, 1, 1003, {}, kUnclaimedPurchaseCoins}, // paid while the shop waits for another product
        {1002, 0, 1003, {}, 0},                       // ... and failed
        {0, 1, 1001, {}, 0},                          // answered before: the host repeats itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.product) + " -> " + std::to_string(c.sku));
        setCoins(0);
        zb::KeyValueStore::getInstance().clear();
        shop.m_vBuy.clear();
        m_util->clearRegistrations();
        m_util->buyCoin(&shop, &WaitingScreen::buyResult, c.product ? c.product : 1001);
        if (!c.product) buyAnswer(1, 1001); // the asked-for purchase is answered once before
        shop.m_vBuy.clear();
        m_log.warnings.clear();
        buyAnswer(c.resultCode, c.sku);
        EXPECT_EQ(shop.m_vBuy, c.told);
        EXPECT_EQ(g_nCoin, c.unclaimedCoins) << "the shop credits its own items";
        EXPECT_EQ(storedCoin(), c.unclaimedCoins ? c.unclaimedCoins : -12345)
            << "the store is the shop's business while it waits";
        EXPECT_TRUE(m_util->pendingProducts().empty() || c.sku != c.product);
    }
}

TEST_F(FacadeTest, ABuyRequestAndItsAnswerTogether) {
    WaitingScreen shop;
    m_util->buyCoin(&shop, &WaitingScreen::buyResult, 1003);
    const std::vector<std::string> sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sameJson(
        R"({"calling_method_name":"sendAdActions","calling_method_params":{"to_group":"Ads_Group","type":"Buy","eventcode":"1003","to_be_called":"BuyCallBack"}})",
        sent[0]));
    buyAnswer(1, 1003);
    buyAnswer(1, 1003); // the host repeats itself
    EXPECT_EQ(shop.m_vBuy, (std::vector<std::pair<int, int>>{{3, 1}})) << "one purchase, one credit";
}

// Regression (issue 9): a purchase nobody waits for used to raise only the stored balance, so the
// next full save wrote the old balance back.
TEST_F(FacadeTest, APurchaseNobodyWaitsForCreditsMemoryAndStoreOnce) {
    struct Case {
        bool stored;
        int storedCoin;
        int coin;
        int expectedStored;
        int expectedCoin;
    };
    const Case cases[] = {
        {false, 0, 300, 800, 800}, // a new player: memory and store alike (a kill used to leave 550)
        {true, 120, 120, 620, 620},
        {true, 50, 300, 800, 800}, // the balance in memory is the truth; the store follows it
        {true, 2147483600, 2147483600, 2147483647, 2147483647},
    };
    for (const Case& c : cases) {
        zb::KeyValueStore::getInstance().clear();
        if (c.stored) zb::KeyValueStore::getInstance().setIntegerForKey("coin", c.storedCoin);
        setCoins(c.coin);
        buyAnswer(1, 1004);
        EXPECT_EQ(g_nCoin, c.expectedCoin);
        EXPECT_EQ(storedCoin(), c.expectedStored);
        reopenStore();
        EXPECT_EQ(storedCoin(), c.expectedStored) << "written through to the file";
        buyAnswer(0, 1004);
        buyAnswer(-1, 1004);
        buyAnswer(2, 1004);
        EXPECT_EQ(g_nCoin, c.expectedCoin) << "failed purchases change nothing";
        EXPECT_EQ(storedCoin(), c.expectedStored);
    }
}

TEST_F(FacadeTest, MalformedBuyAnswersNeverChangeTheProgress) {
    WaitingScreen shop;
    setCoins(77);
    const std::string payloads[] = {
        R"({"resultCode":1,"sku":"1002"})",
        R"({"resultCode":"1","sku":1002})",
        R"({"resultCode":1})",
        R"({"sku":1002})",
        R"([])",
        R"(null)",
        R"({"resultCode":1.5,"sku":1002})",
    };
    for (int withShop = 0; withShop < 2; ++withShop) {
        if (withShop) m_util->buyCoin(&shop, &WaitingScreen::buyResult, 1002);
        for (const std::string& payload : payloads)
            answer("BuyCallBack", payload);
        ServiceBridge::CPPNativeCallHandler(
            R"({"to_group":"Ads_Group","calling_method_name":"BuyCallBack","calling_method_params":)");
    }
    EXPECT_EQ(g_nCoin, 77);
    EXPECT_FALSE(zb::KeyValueStore::getInstance().hasKey("coin"));
    EXPECT_TRUE(shop.m_vBuy.empty());
}

// Regression (issue 9): an answer that arrives after its screen closed used to call into the
// destroyed screen.
TEST_F(FacadeTest, AnAnswerAfterTheScreenClosedFindsNoReceiver) {
    setCoins(40);
    {
        auto dialog = std::make_unique<WaitingScreen>();
        m_util->playVideo(dialog.get(), &WaitingScreen::videoResult, Video_Back);
        m_util->hasVideo(dialog.get(), &WaitingScreen::rewardResult, Video_Tool);
        EXPECT_TRUE(m_util->isWaiting(dialog.get()));
    }
    answer("VideoCallBack", R"({"resultCode":1,"sku":"Video_Back"})");
    answer("hasReward", R"({"resultCode":1,"sku":"Video_Tool"})");
    EXPECT_EQ(g_nCoin, 40);
    EXPECT_FALSE(zb::KeyValueStore::getInstance().hasKey("coin"));

    // The shop closes before its purchase is answered: the paid coins still arrive.
    {
        WaitingScreen shop;
        m_util->buyCoin(&shop, &WaitingScreen::buyResult, 1001);
    }
    buyAnswer(1, 1001);
    EXPECT_EQ(g_nCoin, 540);
    EXPECT_EQ(storedCoin(), 540);
}

TEST_F(FacadeTest, AScreenThatClosesWhileItsAnswerRuns) {
    struct ClosingScreen final : SDKReceiver {
        std::unique_ptr<ClosingScreen>* self = nullptr;
        int calls = 0;
        void videoResult(int) {
            ++calls;
            self->reset(); // the dialog removes itself
        }
    };
    auto screen = std::make_unique<ClosingScreen>();
    screen->self = &screen;
    m_util->playVideo(screen.get(), &ClosingScreen::videoResult, Video_Back);
    answer("VideoCallBack", R"({"resultCode":1,"sku":"Video_Back"})");
    EXPECT_EQ(screen, nullptr);
    answer("VideoCallBack", R"({"resultCode":1,"sku":"Video_Back"})");
}

TEST_F(FacadeTest, InterstitialsStartAboveLevelSix) {
    struct Case {
        bool stored;
        int level;
        bool sent;
    };
    const Case cases[] = {
        {false, 0, false}, {true, 1, false}, {true, 6, false}, {true, 7, true}, {true, 432, true}};
    for (const Case& c : cases) {
        zb::KeyValueStore::getInstance().clear();
        if (c.stored) zb::KeyValueStore::getInstance().setIntegerForKey("AvailableLevelIndex", c.level);
        g_nAvailableLevelIndex = 100; // the store decides, not the level in memory
        m_util->addInterstitialEvent(Inters_Layer);
        const std::vector<std::string> sent = takeRequests();
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.level;
        if (c.sent) {
            EXPECT_TRUE(sameJson(
                R"({"calling_method_name":"sendAdActions","calling_method_params":{"to_group":"Ads_Group","type":"Interstitial","eventcode":"Inters_Layer"}})",
                sent[0]));
        }
    }
}

TEST_F(FacadeTest, WinsLossesAndPausesPaceTheInterstitials) {
    zb::KeyValueStore::getInstance().setIntegerForKey("AvailableLevelIndex", 20);
    auto interstitials = [this](const std::string& eventcode) {
        int count = 0;
        for (const std::string& text : takeRequests())
            count += text.find("\"eventcode\":\"" + eventcode + "\"") != std::string::npos &&
                     text.find("\"Interstitial\"") != std::string::npos;
        return count;
    };
    // Wins: the first of the process shows none, the second one.
    const int winsShown[] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        m_util->levelWon(12);
        EXPECT_EQ(count_sus, i + 1);
        m_util->showWinInterstitial();
        EXPECT_EQ(interstitials("Inters_Win"), winsShown[i]) << "win " << i + 1;
    }
    for (int i = 0; i < 4; ++i) {
        m_util->levelLost(12);
        m_util->showFailInterstitial();
        EXPECT_EQ(interstitials("Inters_Fall"), winsShown[i]) << "loss " << i + 1;
    }
    EXPECT_EQ(count_fail, 4);
    const bool pauseDue[] = {false, true, false, true};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_util->pauseOpened(), pauseDue[i]) << "pause " << i + 1;
    m_util->showPauseInterstitial();
    EXPECT_EQ(interstitials("Inters_Pause"), 1);

    m_host.m_bNetwork = false;
    m_util->levelWon(3);
    m_util->showWinInterstitial();
    m_util->showPauseInterstitial();
    EXPECT_EQ(count_sus, 5);
    EXPECT_EQ(interstitials("Inters_Win") + interstitials("Inters_Pause"), 0)
        << "no network, no interstitial";
}

TEST_F(FacadeTest, AnalyticsAndOtherRequests) {
    struct Case {
        std::function<void()> send;
        const char* params;
    };
    const Case cases[] = {
        {[&] { m_util->setLevelBegin(1); },
         R"({"to_group":"User_Group","eventcode":"start_level","info":"1"})"},
        {[&] { m_util->setLevelSus(432); },
         R"({"to_group":"User_Group","eventcode":"finish_level","info":"432"})"},
        {[&] { m_util->setLevelFail(17); },
         R"({"to_group":"User_Group","eventcode":"fail_level","info":"17"})"},
        {[&] { m_util->setUseBooster(1); },
         R"({"to_group":"User_Group","eventcode":"use_booster","info":"1"})"},
        {[&] { m_util->setBuyBooster(3); },
         R"({"to_group":"User_Group","eventcode":"pay_booster","info":"3"})"},
        {[&] { m_util->setBuyShopCoin(1004); },
         R"({"to_group":"User_Group","eventcode":"buy_coin","info":"1004"})"},
        {[&] { m_util->setAdForRelive(); },
         R"({"to_group":"User_Group","eventcode":"ad_relive","info":"1"})"},
        {[&] { m_util->setAdForTool(); }, R"({"to_group":"User_Group","eventcode":"ad_tool","info":"1"})"},
        {[&] { m_util->goodTalkVect(5); }, R"({"to_group":"Ads_Group","type":"ADmeng","eventcode":"RATE"})"},
        {[&] { m_util->exitGame(); }, R"({"to_group":"Ads_Group","type":"ADmeng","eventcode":"EXIT"})"},
    };
    for (const Case& c : cases) {
        c.send();
        const std::vector<std::string> sent = takeRequests();
        ASSERT_EQ(sent.size(), 1u) << c.params;
        const std::string method =
            std::string(c.params).find("User_Group") != std::string::npos ? "userActions" : "sendAdActions";
        EXPECT_TRUE(sameJson(R"({"calling_method_name":")" + method + R"(","calling_method_params":)" +
                                 c.params + "}",
                             sent[0]));
    }
}

TEST_F(FacadeTest, QueriesGoToTheHost) {
    m_host.m_bNetwork = false;
    m_host.m_bInterstitialReady = false;
    m_host.m_sNativeReady = {"fail"};
    EXPECT_FALSE(m_util->isNETWork());
    EXPECT_FALSE(m_util->isLoadingInterAd());
    EXPECT_TRUE(m_util->isNativeLoad("fail"));
    EXPECT_FALSE(m_util->isNativeLoad("win"));
    m_host.m_bNetwork = true;
    m_host.m_bInterstitialReady = true;
    EXPECT_TRUE(m_util->isNETWork());
    EXPECT_TRUE(m_util->isLoadingInterAd());
}

TEST_F(FacadeTest, TheProcessWideFacadeIsMadeOnce) {
    m_util.reset(); // only one set of answer handlers at a time
    SDKUtil* first = SDKUtil::getInstance();
    EXPECT_EQ(SDKUtil::getInstance(), first);
    EXPECT_EQ(SDKUtil::SDKUtilGloal, first);
    WaitingScreen screen;
    first->playVideo(&screen, &WaitingScreen::videoResult, Video_Tool);
    answer("VideoCallBack", R"({"resultCode":1,"sku":"Video_Tool"})");
    EXPECT_EQ(screen.m_vVideo, std::vector<int>{1});
    first->clearRegistrations();
}

} // namespace
