// The game's requests to the host, the answer handlers and the decoding of their result payloads.
#include "services/SDKApi.h"

#include "platform/core/Log.h"
#include "services/ServiceBridge.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <iterator>

namespace {

constexpr const char* kInterstitialNames[] = {"Inters_Win", "Inters_Fall", "Inters_Lb", "Inters_Layer",
                                              "Inters_Pause"};
constexpr const char* kNativeNames[] = {"Native_Pause", "Native_Loading", "Native_Win", "Native_Fail",
                                        "Native_Exit"};
constexpr const char* kVideoNames[] = {"Video_Back", "Video_Tool"};

template <size_t N> const char* nameIn(const char* const (&names)[N], int value) {
    return value >= 0 && static_cast<size_t>(value) < N ? names[value] : "";
}

std::function<void()> s_saveSetting;

// The result payload of one answer: "calling_method_params" -> <handler name> -> {resultCode, sku}.
// The sku is a string, or an integer for purchases. Anything missing or of another type makes the
// whole payload unreadable, so the answer counts as a failure.
struct ResultPayload {
    int resultCode = -1;
    std::string sku;
    int productSku = -1;
};

ResultPayload decodeResult(const std::string& text, const char* handlerName, bool integerSku) {
    ResultPayload result;
    if (text.empty()) {
        zb::logWarning(std::string("services: empty ") + handlerName + " answer, taken as a failure");
        return result;
    }
    rapidjson::Document document;
    // The iterative parser keeps deep nesting from exhausting the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        zb::logWarning(std::string("services: ") + handlerName + " answer is not JSON (" +
                       rapidjson::GetParseError_En(document.GetParseError()) + "), taken as a failure");
        return result;
    }
    const char* problem = nullptr;
    if (!document.IsObject()) {
        problem = "is not an object";
    } else {
        auto params = document.FindMember("calling_method_params");
        if (params == document.MemberEnd() || !params->value.IsObject()) {
            problem = "has no \"calling_method_params\" object";
        } else {
            auto payload = params->value.FindMember(handlerName);
            if (payload == params->value.MemberEnd() || !payload->value.IsObject()) {
                problem = "has no result object under its own name";
            } else {
                auto code = payload->value.FindMember("resultCode");
                auto sku = payload->value.FindMember("sku");
                if (code == payload->value.MemberEnd() || !code->value.IsInt())
                    problem = "has no integer \"resultCode\"";
                else if (sku == payload->value.MemberEnd() ||
                         (integerSku ? !sku->value.IsInt() : !sku->value.IsString()))
                    problem = integerSku ? "has no integer \"sku\"" : "has no string \"sku\"";
                else {
                    result.resultCode = code->value.GetInt();
                    if (integerSku)
                        result.productSku = sku->value.GetInt();
                    else
                        result.sku.assign(sku->value.GetString(), sku->value.GetStringLength());
                }
            }
        }
    }
    if (problem)
        zb::logWarning(std::string("services: ") + handlerName + " answer " + problem +
                       ", taken as a failure");
    return result;
}

} // namespace

const char* wireName(InterstitialType type) {
    return nameIn(kInterstitialNames, type);
}
const char* wireName(NativeADType type) {
    return nameIn(kNativeNames, type);
}
const char* wireName(VideoType type) {
    return nameIn(kVideoNames, type);
}

SDKApi::SDKApi() {
    ServiceBridge::AddSelector(kAdsGroup, kVideoCallBack,
                               [this](const std::string& text) { onVideoAnswer(text); });
    ServiceBridge::AddSelector(kAdsGroup, kBuyCallBack,
                               [this](const std::string& text) { onBuyAnswer(text); });
    ServiceBridge::AddSelector(kAdsGroup, kHasReward,
                               [this](const std::string& text) { onRewardAnswer(text); });
    ServiceBridge::AddSelector(kDataGroup, kSaveData, [](const std::string& text) {
        if (text.empty()) return;
        if (s_saveSetting)
            s_saveSetting();
        else
            zb::logWarning("services: the host asked for a save before the application could save");
    });
}

SDKApi::~SDKApi() {
    ServiceBridge::RemoveSelectorsInGroup(kAdsGroup);
}

void SDKApi::setSaveSettingHandler(std::function<void()> save) {
    s_saveSetting = std::move(save);
}

void SDKApi::sendAdActions(const std::string& type, const std::string& eventcode,
                           const std::string& toBeCalled) {
    BridgeValue params = BridgeValue::dictionary();
    params.set("to_group", kAdsGroup);
    params.set("type", type);
    params.set("eventcode", eventcode);
    if (!toBeCalled.empty()) params.set("to_be_called", toBeCalled);
    ServiceBridge::SendMessageWithParams("sendAdActions", &params);
}

void SDKApi::addBannerEvent() {
    sendAdActions("Banner", "showBanner", "");
}
void SDKApi::hideBannerEvent() {
    sendAdActions("HideBanner", "hideBanner", "");
}
void SDKApi::addInterstitialEvent(InterstitialType type) {
    sendAdActions("Interstitial", wireName(type), "");
}
void SDKApi::addNativeEvent(NativeADType type) {
    sendAdActions("Init_Native", wireName(type), "");
}
void SDKApi::addVideoEvent(VideoType type) {
    sendAdActions("Video", wireName(type), kVideoCallBack);
}
void SDKApi::hasRewardEvent(VideoType type) {
    sendAdActions("Reward", wireName(type), kHasReward);
}
void SDKApi::addBuyEvent(int value) {
    sendAdActions("Buy", std::to_string(value), kBuyCallBack);
}
void SDKApi::addADmengEvent(const std::string& name) {
    sendAdActions("ADmeng", name, "");
}

void SDKApi::addUserEvent(const std::string& event, const std::string& info) {
    ServiceBridge::sendUserActions(kUserGroup, event, "", info);
}

void SDKApi::onVideoAnswer(const std::string& text) {
    const ResultPayload result = decodeResult(text, kVideoCallBack, false);
    getVideoResult(result.sku, result.resultCode);
}

void SDKApi::onBuyAnswer(const std::string& text) {
    const ResultPayload result = decodeResult(text, kBuyCallBack, true);
    getBuyResult(result.productSku, result.resultCode);
}

void SDKApi::onRewardAnswer(const std::string& text) {
    const ResultPayload result = decodeResult(text, kHasReward, false);
    getRewardResult(result.sku, result.resultCode);
}
