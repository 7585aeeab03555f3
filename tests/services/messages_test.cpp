// Tests of the game's request texts and of the decoding of the host's answers.
#include "services_test_util.h"

#include <functional>

namespace {

// An SDKApi that notes every result it receives.
class RecordingApi final : public SDKApi {
public:
    struct Result {
        std::string kind;
        std::string sku;
        int resultCode;
        bool operator==(const Result& other) const {
            return kind == other.kind && sku == other.sku && resultCode == other.resultCode;
        }
    };
    void getVideoResult(const std::string& sku, int resultCode) override {
        m_vResults.push_back({"video", sku, resultCode});
    }
    void getBuyResult(int sku, int resultCode) override {
        m_vResults.push_back({"buy", std::to_string(sku), resultCode});
    }
    void getRewardResult(const std::string& sku, int resultCode) override {
        m_vResults.push_back({"reward", sku, resultCode});
    }
    std::vector<Result> m_vResults;
};

std::ostream& operator<<(std::ostream& out, const RecordingApi::Result& r) {
    return out << r.kind << "(" << r.sku << ", " << r.resultCode << ")";
}

using MessagesTest = ServicesTest;

std::string adRequest(const std::string& params) {
    return R"({"calling_method_name":"sendAdActions","calling_method_params":{"to_group":"Ads_Group",)" +
           params + "}}";
}
std::string userRequest(const std::string& params) {
    return R"({"calling_method_name":"userActions","calling_method_params":{"to_group":"User_Group",)" +
           params + "}}";
}

TEST_F(MessagesTest, EveryRequestText) {
    RecordingApi api;
    struct Case {
        std::function<void()> send;
        std::string text;
    };
    const Case cases[] = {
        {[&] { api.addBannerEvent(); }, adRequest(R"("type":"Banner","eventcode":"showBanner")")},
        {[&] { api.hideBannerEvent(); }, adRequest(R"("type":"HideBanner","eventcode":"hideBanner")")},
        {[&] { api.addInterstitialEvent(Inters_Win); },
         adRequest(R"("type":"Interstitial","eventcode":"Inters_Win")")},
        {[&] { api.addInterstitialEvent(Inters_Fall); },
         adRequest(R"("type":"Interstitial","eventcode":"Inters_Fall")")},
        {[&] { api.addInterstitialEvent(Inters_Lb); },
         adRequest(R"("type":"Interstitial","eventcode":"Inters_Lb")")},
        {[&] { api.addInterstitialEvent(Inters_Layer); },
         adRequest(R"("type":"Interstitial","eventcode":"Inters_Layer")")},
        {[&] { api.addInterstitialEvent(Inters_Pause); },
         adRequest(R"("type":"Interstitial","eventcode":"Inters_Pause")")},
        {[&] { api.addNativeEvent(Native_Pause); },
         adRequest(R"("type":"Init_Native","eventcode":"Native_Pause")")},
        {[&] { api.addNativeEvent(Native_Loading); },
         adRequest(R"("type":"Init_Native","eventcode":"Native_Loading")")},
        {[&] { api.addNativeEvent(Native_Win); },
         adRequest(R"("type":"Init_Native","eventcode":"Native_Win")")},
        {[&] { api.addNativeEvent(Native_Fail); },
         adRequest(R"("type":"Init_Native","eventcode":"Native_Fail")")},
        {[&] { api.addNativeEvent(Native_Exit); },
         adRequest(R"("type":"Init_Native","eventcode":"Native_Exit")")},
        {[&] { api.addVideoEvent(Video_Back); },
         adRequest(R"("type":"Video","eventcode":"Video_Back","to_be_called":"VideoCallBack")")},
        {[&] { api.addVideoEvent(Video_Tool); },
         adRequest(R"("type":"Video","eventcode":"Video_Tool","to_be_called":"VideoCallBack")")},
        {[&] { api.hasRewardEvent(Video_Back); },
         adRequest(R"("type":"Reward","eventcode":"Video_Back","to_be_called":"hasReward")")},
        {[&] { api.hasRewardEvent(Video_Tool); },
         adRequest(R"("type":"Reward","eventcode":"Video_Tool","to_be_called":"hasReward")")},
        {[&] { api.addBuyEvent(1002); },
         adRequest(R"("type":"Buy","eventcode":"1002","to_be_called":"BuyCallBack")")},
        {[&] { api.addBuyEvent(-3); },
         adRequest(R"("type":"Buy","eventcode":"-3","to_be_called":"BuyCallBack")")},
        {[&] { api.addADmengEvent("RATE"); }, adRequest(R"("type":"ADmeng","eventcode":"RATE")")},
        {[&] { api.addADmengEvent("EXIT"); }, adRequest(R"("type":"ADmeng","eventcode":"EXIT")")},
        {[&] { SDKApi::addUserEvent("win", "visible"); },
         userRequest(R"("eventcode":"win","info":"visible")")},
        {[&] { SDKApi::addUserEvent("pause", "gone"); }, userRequest(R"("eventcode":"pause","info":"gone")")},
        {[&] { SDKApi::addUserEvent("e", ""); }, userRequest(R"("eventcode":"e")")},
    };
    for (const Case& c : cases) {
        c.send();
        const std::vector<std::string> sent = takeRequests();
        ASSERT_EQ(sent.size(), 1u) << c.text;
        EXPECT_TRUE(sameJson(c.text, sent[0]));
        EXPECT_TRUE(isWireText(sent[0]));
    }
}

TEST_F(MessagesTest, PlacementNames) {
    EXPECT_STREQ(wireName(Inters_Pause), "Inters_Pause");
    EXPECT_STREQ(wireName(Native_Exit), "Native_Exit");
    EXPECT_STREQ(wireName(Video_Tool), "Video_Tool");
    EXPECT_STREQ(wireName(static_cast<InterstitialType>(5)), "");
    EXPECT_STREQ(wireName(static_cast<NativeADType>(-1)), "");
    EXPECT_STREQ(wireName(static_cast<VideoType>(2)), "");
}

TEST_F(MessagesTest, ConstructionRegistersFourHandlersAndDestructionLeavesTheSaveHandler) {
    {
        RecordingApi api;
        EXPECT_EQ(ServiceBridge::selectorCount(), 4u);
    }
    EXPECT_EQ(ServiceBridge::selectorCount(), 1u);
    int saves = 0;
    SDKApi::setSaveSettingHandler([&] { ++saves; });
    ServiceBridge::CPPNativeCallHandler(R"({"to_group":"Data_Group","calling_method_name":"saveData"})");
    EXPECT_EQ(saves, 1);
    // The destroyed object's result handlers are gone (the address sanitizer would see a stale one).
    ServiceBridge::CPPNativeCallHandler(
        resultAnswer("Ads_Group", "VideoCallBack", R"({"resultCode":1,"sku":"x"})"));
}

TEST_F(MessagesTest, ResultAnswers) {
    RecordingApi api;
    using R = RecordingApi::Result;
    const std::string video = "VideoCallBack", buy = "BuyCallBack", reward = "hasReward";
    struct Case {
        std::string answer;
        std::vector<R> results;
        bool warned; // an unreadable payload is logged
    };
    const Case cases[] = {
        // Good answers.
        {resultAnswer("Ads_Group", video, R"({"resultCode":1,"sku":"Video_Tool"})"),
         {{"video", "Video_Tool", 1}},
         false},
        {resultAnswer("Ads_Group", video, R"({"sku":"Video_Back","resultCode":2,"extra":[]})"),
         {{"video", "Video_Back", 2}},
         false},
        {resultAnswer("Ads_Group", buy, R"({"resultCode":1,"sku":1002})"), {{"buy", "1002", 1}}, false},
        {resultAnswer("Ads_Group", buy, R"({"resultCode":0,"sku":1000})"), {{"buy", "1000", 0}}, false},
        {resultAnswer("Ads_Group", reward, R"({"resultCode":1,"sku":"Video_Tool"})"),
         {{"reward", "Video_Tool", 1}},
         false},
        {resultAnswer("Ads_Group", reward, R"({"resultCode":-7,"sku":""})"), {{"reward", "", -7}}, false},
        // Missing payloads: the result still arrives, as a failure.
        {R"({"to_group":"Ads_Group","calling_method_name":"VideoCallBack"})", {{"video", "", -1}}, true},
        {R"({"to_group":"Ads_Group","calling_method_name":"BuyCallBack","calling_method_params":{}})",
         {{"buy", "-1", -1}},
         true},
        {R"({"to_group":"Ads_Group","calling_method_name":"hasReward","calling_method_params":{"VideoCallBack":{"resultCode":1,"sku":"a"}}})",
         {{"reward", "", -1}},
         true},
        {resultAnswer("Ads_Group", video, R"({"sku":"Video_Tool"})"), {{"video", "", -1}}, true},
        {resultAnswer("Ads_Group", buy, R"({"resultCode":1})"), {{"buy", "-1", -1}}, true},
        // Wrong types.
        {R"({"to_group":"Ads_Group","calling_method_name":"VideoCallBack","calling_method_params":"VideoCallBack"})",
         {{"video", "", -1}},
         true},
        {resultAnswer("Ads_Group", video, R"([1,"Video_Tool"])"), {{"video", "", -1}}, true},
        {resultAnswer("Ads_Group", video, R"({"resultCode":"1","sku":"Video_Tool"})"),
         {{"video", "", -1}},
         true},
        {resultAnswer("Ads_Group", video, R"({"resultCode":1.0,"sku":"Video_Tool"})"),
         {{"video", "", -1}},
         true},
        {resultAnswer("Ads_Group", video, R"({"resultCode":true,"sku":"Video_Tool"})"),
         {{"video", "", -1}},
         true},
        {resultAnswer("Ads_Group", video, R"({"resultCode":1,"sku":5})"), {{"video", "", -1}}, true},
        {resultAnswer("Ads_Group", buy, R"({"resultCode":1,"sku":"1002"})"), {{"buy", "-1", -1}}, true},
        {resultAnswer("Ads_Group", buy, R"({"resultCode":1,"sku":4294968298})"), {{"buy", "-1", -1}}, true},
        {resultAnswer("Ads_Group", buy, R"({"resultCode":99999999999,"sku":1002})"),
         {{"buy", "-1", -1}},
         true},
        {resultAnswer("Ads_Group", reward, R"({"resultCode":null,"sku":"Video_Tool"})"),
         {{"reward", "", -1}},
         true},
        // Answers that reach no handler.
        {resultAnswer("Data_Group", video, R"({"resultCode":1,"sku":"Video_Tool"})"), {}, false},
        {resultAnswer("Ads_Group", "saveData", R"({"resultCode":1,"sku":"Video_Tool"})"), {}, false},
        {resultAnswer("Ads_Group", "videoCallBack", R"({"resultCode":1,"sku":"Video_Tool"})"), {}, false},
    };
    for (const Case& c : cases) {
        api.m_vResults.clear();
        m_log.warnings.clear();
        ServiceBridge::CPPNativeCallHandler(c.answer);
        EXPECT_EQ(api.m_vResults, c.results) << c.answer;
        EXPECT_EQ(!m_log.warnings.empty(), c.warned) << c.answer;
    }
}

TEST_F(MessagesTest, DecodersTakeEmptyAndBrokenTextsAsFailures) {
    RecordingApi api;
    const std::string texts[] = {
        "", "{", "[]", "null", std::string(200000, '['), "{\"calling_method_params\":\x01}"};
    for (const std::string& text : texts) {
        api.m_vResults.clear();
        api.onVideoAnswer(text);
        api.onBuyAnswer(text);
        api.onRewardAnswer(text);
        const std::vector<RecordingApi::Result> failures = {
            {"video", "", -1}, {"buy", "-1", -1}, {"reward", "", -1}};
        EXPECT_EQ(api.m_vResults, failures) << text.substr(0, 40);
    }
}

TEST_F(MessagesTest, SaveRequests) {
    RecordingApi api;
    int saves = 0;
    struct Case {
        const char* answer;
        int saves;
    };
    const Case cases[] = {
        {R"({"to_group":"Data_Group","calling_method_name":"saveData","calling_method_params":"x"})", 1},
        {R"({"to_group":"Data_Group","calling_method_name":"saveData"})", 1},
        {R"({"to_group":"Ads_Group","calling_method_name":"saveData"})", 0},
        {R"({"to_group":"Data_Group","calling_method_name":"SaveData"})", 0},
    };
    ServiceBridge::CPPNativeCallHandler(cases[0].answer);
    EXPECT_EQ(m_log.warnings.size(), 1u) << "a save before the application can save is logged";
    SDKApi::setSaveSettingHandler([&] { ++saves; });
    for (const Case& c : cases) {
        saves = 0;
        ServiceBridge::CPPNativeCallHandler(c.answer);
        EXPECT_EQ(saves, c.saves) << c.answer;
    }
    // An empty answer text never parses; routed directly, the handler refuses it too.
    saves = 0;
    ServiceBridge::HandleMessageNew(std::string("Data_Group"), std::string("saveData"), "");
    EXPECT_EQ(saves, 0);
}

} // namespace
