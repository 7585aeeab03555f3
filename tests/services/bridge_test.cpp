// Tests of the message bridge: the selector table, answer routing, request texts and queries.
#include "services_test_util.h"

#include "services/HostTransport.h"

#include <thread>

namespace {

class BridgeTest : public ServicesTest {
protected:
    void TearDown() override {
        ServiceBridge::RemoveSelectorsInGroup("G1");
        ServiceBridge::RemoveSelectorsInGroup("G2");
        ServicesTest::TearDown();
    }
    // Registers a handler that notes its tag and the text it got.
    void add(const std::string& group, const std::string& method, const std::string& tag) {
        ServiceBridge::AddSelector(group, method, [this, tag](const std::string& text) {
            m_vCalls.push_back(tag);
            m_vTexts.push_back(text);
        });
    }
    std::vector<std::string> m_vCalls;
    std::vector<std::string> m_vTexts;
};

TEST_F(BridgeTest, RoutesToTheFirstEntryWithTheSameGroupAndMethod) {
    add("G1", "m", "first");
    add("G1", "m", "duplicate");
    add("G2", "m", "other group");
    add("G1", "n", "other method");

    struct Case {
        const char* answer;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {R"({"to_group":"G1","calling_method_name":"m"})", {"first"}},
        {R"({"to_group":"G2","calling_method_name":"m"})", {"other group"}},
        {R"({"to_group":"G1","calling_method_name":"n","x":[1,2]})", {"other method"}},
        {R"({"to_group":"g1","calling_method_name":"m"})", {}},  // exact bytes, case counts
        {R"({"to_group":"G1 ","calling_method_name":"m"})", {}}, // no trimming
        {R"({"to_group":"G1"})", {}},                            // no method
        {R"({"calling_method_name":"m"})", {}},                  // no group
        {R"({"to_group":7,"calling_method_name":"m"})", {}},     // group of another type
        {R"({"to_group":"G1","calling_method_name":null})", {}},
        {R"(["G1","m"])", {}},
        {R"({"to_group":"G3","calling_method_name":"m"})", {}},
    };
    for (const Case& c : cases) {
        m_vCalls.clear();
        m_vTexts.clear();
        ServiceBridge::CPPNativeCallHandler(c.answer);
        EXPECT_EQ(m_vCalls, c.calls) << c.answer;
        if (!c.calls.empty()) {
            EXPECT_EQ(m_vTexts, std::vector<std::string>{c.answer})
                << "the handler gets the whole answer text";
        }
    }
}

TEST_F(BridgeTest, RemovingAGroupKeepsTheOthersInOrder) {
    add("G1", "m", "a");
    add("G2", "m", "b");
    add("G1", "n", "c");
    add("G2", "m", "d");
    const size_t before = ServiceBridge::selectorCount();
    ServiceBridge::RemoveSelectorsInGroup("G1");
    EXPECT_EQ(ServiceBridge::selectorCount(), before - 2);
    ServiceBridge::CPPNativeCallHandler(R"({"to_group":"G1","calling_method_name":"m"})");
    ServiceBridge::CPPNativeCallHandler(R"({"to_group":"G1","calling_method_name":"n"})");
    ServiceBridge::CPPNativeCallHandler(R"({"to_group":"G2","calling_method_name":"m"})");
    EXPECT_EQ(m_vCalls, std::vector<std::string>{"b"}) << "G2's first entry still wins";
}

TEST_F(BridgeTest, AHandlerMayChangeTheTableWhileItRuns) {
    ServiceBridge::AddSelector("G1", "m", [this](const std::string&) {
        ServiceBridge::RemoveSelectorsInGroup("G1");
        for (int i = 0; i < 64; ++i)
            add("G2", "m", "added");
        m_vCalls.push_back("ran");
    });
    ServiceBridge::CPPNativeCallHandler(R"({"to_group":"G1","calling_method_name":"m"})");
    ServiceBridge::CPPNativeCallHandler(R"({"to_group":"G1","calling_method_name":"m"})");
    EXPECT_EQ(m_vCalls, std::vector<std::string>{"ran"});
}

TEST_F(BridgeTest, AnUnparsableAnswerIsWrittenToTheErrorStreamAndDropped) {
    add("G1", "m", "called");
    struct Case {
        std::string answer;
        std::string line; // the error stream line, up to the message
    };
    const Case cases[] = {
        {"", "error: on line 1: "},
        {"not json", "error: on line 1: "},
        {"{\"to_group\":\"G1\",\n\"calling_method_name\":\"m\"", "error: on line 2: "},
        {std::string(R"({"to_group":"G1","calling_method_name":"m"})") + std::string(1, '\0'),
         "error: on line 1: "},
        {"{\"to_group\":\"G\xff\",\"calling_method_name\":\"m\"}", "error: on line 1: "},
        {"17", "error: on line 1: "},
        {std::string(100000, '['), "error: on line 1: "},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        ServiceBridge::CPPNativeCallHandler(c.answer);
        const std::string written = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(written.rfind(c.line, 0), 0u) << written;
        EXPECT_EQ(written.find('\n'), written.size() - 1) << "one line: " << written;
    }
    EXPECT_TRUE(m_vCalls.empty());
}

TEST_F(BridgeTest, AnswersPostedFromAnotherThreadWaitForTheMainThread) {
    add("G1", "m", "called");
    std::thread host([] {
        for (int i = 0; i < 3; ++i)
            ServiceBridge::postAnswer(R"({"to_group":"G1","calling_method_name":"m"})");
    });
    host.join();
    EXPECT_TRUE(m_vCalls.empty()) << "nothing runs before the main thread pumps";
    EXPECT_EQ(ServiceBridge::pumpAnswers(), 3u);
    EXPECT_EQ(m_vCalls.size(), 3u);
    EXPECT_EQ(ServiceBridge::pumpAnswers(), 0u);
}

TEST_F(BridgeTest, RequestTexts) {
    BridgeValue nested = BridgeValue::dictionary();
    nested.set("list", BridgeValue::array().append("a").append(BridgeValue::dictionary().set("k", "v")));
    BridgeValue replaced = BridgeValue::dictionary();
    replaced.set("a", "1").set("b", "2").set("a", "3");
    BridgeValue unicode = BridgeValue::dictionary();
    unicode.set("info", "caf\xc3\xa9 \xf0\x9f\x8d\xac \"q\"\\");
    BridgeValue empty = BridgeValue::dictionary();

    struct Case {
        std::string method;
        const BridgeValue* params;
        std::string text;
    };
    const Case cases[] = {
        {"ping", nullptr, R"({"calling_method_name":"ping"})"},
        {"ping", &empty, R"({"calling_method_name":"ping","calling_method_params":{}})"},
        {"x", &nested, R"({"calling_method_name":"x","calling_method_params":{"list":["a",{"k":"v"}]}})"},
        {"x", &replaced, R"({"calling_method_name":"x","calling_method_params":{"a":"3","b":"2"}})"},
        {"x", &unicode,
         R"({"calling_method_name":"x","calling_method_params":{"info":"caf\u00e9 \ud83c\udf6c \"q\"\\"}})"},
    };
    for (const Case& c : cases) {
        ServiceBridge::SendMessageWithParams(c.method, c.params);
        const std::vector<std::string> sent = takeRequests();
        ASSERT_EQ(sent.size(), 1u) << c.text;
        EXPECT_TRUE(sameJson(c.text, sent[0]));
        EXPECT_TRUE(isWireText(sent[0]));
    }
}

TEST_F(BridgeTest, RequestsThatCannotBeSentVanish) {
    ServiceBridge::SendMessageWithParams("", nullptr);
    BridgeValue broken = BridgeValue::dictionary();
    broken.set("info", "\xc3(");
    ServiceBridge::SendMessageWithParams("x", &broken);
    EXPECT_TRUE(takeRequests().empty());
    EXPECT_EQ(m_log.errors.size(), 1u) << "text that is not UTF-8 is reported";

    ServiceBridge::setTransport(nullptr);
    ServiceBridge::SendMessageWithParams("x", nullptr);
    EXPECT_FALSE(ServiceBridge::SendMessageWithNet());
    EXPECT_FALSE(ServiceBridge::SendMessageWithNative("win"));
    EXPECT_FALSE(ServiceBridge::SendMessageWithInterstitialAd());
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(BridgeTest, UserActions) {
    struct Case {
        const char* toBeCalled;
        const char* info;
        const char* params;
    };
    const Case cases[] = {
        {"", "", R"({"to_group":"User_Group","eventcode":"e"})"},
        {"", "7", R"({"to_group":"User_Group","eventcode":"e","info":"7"})"},
        {"cb", "", R"({"to_group":"User_Group","eventcode":"e","to_be_called":"cb"})"},
        {"cb", "7", R"({"to_group":"User_Group","eventcode":"e","to_be_called":"cb","info":"7"})"},
    };
    for (const Case& c : cases) {
        ServiceBridge::sendUserActions("User_Group", "e", c.toBeCalled, c.info);
        const std::vector<std::string> sent = takeRequests();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(sameJson(std::string(R"({"calling_method_name":"userActions","calling_method_params":)") +
                                 c.params + "}",
                             sent[0]));
    }
}

TEST_F(BridgeTest, Queries) {
    m_host.m_bNetwork = false;
    m_host.m_bInterstitialReady = false;
    EXPECT_FALSE(ServiceBridge::SendMessageWithNet());
    EXPECT_FALSE(ServiceBridge::SendMessageWithInterstitialAd());
    m_host.m_bNetwork = true;
    m_host.m_bInterstitialReady = true;
    EXPECT_TRUE(ServiceBridge::SendMessageWithNet());
    EXPECT_TRUE(ServiceBridge::SendMessageWithInterstitialAd());

    m_host.m_sNativeReady = {"win"};
    EXPECT_TRUE(ServiceBridge::SendMessageWithNative("win"));
    EXPECT_FALSE(ServiceBridge::SendMessageWithNative("fail"));
    EXPECT_FALSE(ServiceBridge::SendMessageWithNative(""));
    EXPECT_EQ(m_host.m_vNativeQueries, (std::vector<std::string>{"win", "fail"}))
        << "an empty name never asks";
}

} // namespace
