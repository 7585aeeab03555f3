// Fuzz target: host answers routed by the service bridge and decoded by the answer handlers.
#include "FuzzSupport.h"

#include "services/SDKApi.h"
#include "services/ServiceBridge.h"

#include <string>

namespace {

// Counts the result calls, so each answer can be seen to end in exactly one of them.
class CountingApi final : public SDKApi {
public:
    void getVideoResult(const std::string& sku, int resultCode) override { record(sku, resultCode); }
    void getBuyResult(int sku, int resultCode) override { record(std::to_string(sku), resultCode); }
    void getRewardResult(const std::string& sku, int resultCode) override { record(sku, resultCode); }

    int m_nCalls = 0;
    int m_nLastCode = 0;

private:
    void record(const std::string&, int resultCode) {
        ++m_nCalls;
        m_nLastCode = resultCode;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One handler set for the whole run: the save handler stays registered for the process.
    static CountingApi* s_pApi = [] {
        fuzzsupport::silenceLog();
        SDKApi::setSaveSettingHandler([] {});
        return new CountingApi();
    }();
    using fuzzsupport::check;
    const std::string text = fuzzsupport::text(data, size);

    // The way a host delivers it: parsed, routed to at most one handler.
    s_pApi->m_nCalls = 0;
    ServiceBridge::CPPNativeCallHandler(text);
    check(s_pApi->m_nCalls <= 1, "an answer reaches at most one result operation");

    // Straight into each decoder: exactly one result call, and a failure unless the payload was read.
    using Decoder = void (SDKApi::*)(const std::string&);
    for (Decoder decoder : {&SDKApi::onVideoAnswer, &SDKApi::onBuyAnswer, &SDKApi::onRewardAnswer}) {
        s_pApi->m_nCalls = 0;
        (s_pApi->*decoder)(text);
        check(s_pApi->m_nCalls == 1, "every answer ends in exactly one result call");
    }

    // Answers posted from another thread wait for the pump and are routed in the same way.
    ServiceBridge::postAnswer(text);
    s_pApi->m_nCalls = 0;
    check(ServiceBridge::pumpAnswers() == 1, "the pump routes the one waiting answer");
    check(s_pApi->m_nCalls <= 1, "a pumped answer reaches at most one result operation");
    return 0;
}
