// The desktop host: request log, advert pauses, test purchases, answers on the next frame.
#include "services/DesktopHost.h"

#include "platform/core/Log.h"
#include "services/SDKApi.h"
#include "services/ServiceBridge.h"

#include <jansson.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

std::string dump(json_t* root) {
    char* text = json_dumps(root, JSON_COMPACT | JSON_ENSURE_ASCII);
    json_decref(root);
    std::string result = text ? text : "";
    std::free(text);
    return result;
}

std::string answerText(const std::string& method, json_t* sku, int resultCode) {
    json_t* result = json_object();
    json_object_set_new(result, "resultCode", json_integer(resultCode));
    json_object_set_new(result, "sku", sku);
    json_t* params = json_object();
    json_object_set_new(params, method.c_str(), result);
    json_t* root = json_object();
    json_object_set_new(root, "to_group", json_string(kAdsGroup));
    json_object_set_new(root, "calling_method_name", json_string(method.c_str()));
    json_object_set_new(root, "calling_method_params", params);
    return dump(root);
}

std::string member(json_t* object, const char* key) {
    const char* text = json_string_value(json_object_get(object, key));
    return text ? text : "";
}

bool parseProduct(const std::string& text, int& product) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX) return false;
    product = static_cast<int>(value);
    return true;
}

} // namespace

std::string makeResultAnswer(const std::string& method, int resultCode, const std::string& sku) {
    return answerText(method, json_stringn(sku.data(), sku.size()), resultCode);
}

std::string makeBuyAnswer(int resultCode, int sku) {
    return answerText(kBuyCallBack, json_integer(sku), resultCode);
}

std::string makeSaveRequest() {
    json_t* params = json_object();
    json_object_set_new(params, kSaveData, json_string("1"));
    json_t* root = json_object();
    json_object_set_new(root, "to_group", json_string(kDataGroup));
    json_object_set_new(root, "calling_method_name", json_string(kSaveData));
    json_object_set_new(root, "calling_method_params", params);
    return dump(root);
}

DesktopHostSettings DesktopHostSettings::fromEnvironment() {
    DesktopHostSettings settings;
    if (const char* fail = std::getenv("ZEMBRILO_PURCHASES_FAIL"))
        settings.bPurchasesFail = std::string(fail) == "1";
    if (const char* offline = std::getenv("ZEMBRILO_OFFLINE"))
        settings.bNetwork = std::string(offline) != "1";
    if (const char* seconds = std::getenv("ZEMBRILO_ADVERT_SECONDS")) {
        char* end = nullptr;
        const float value = std::strtof(seconds, &end);
        if (end != seconds && *end == '\0' && value >= 0.0f && value <= 60.0f)
            settings.fAdvertSeconds = value;
        else
            zb::logWarning(
                "desktop host: ZEMBRILO_ADVERT_SECONDS is not a number of seconds from 0 to 60; kept " +
                std::to_string(settings.fAdvertSeconds));
    }
    return settings;
}

DesktopHost::DesktopHost(DesktopHostSettings settings) : m_settings(settings) {}

void DesktopHost::deliverRequest(const std::string& text) {
    zb::logInfo("desktop host: request " + text);
    json_error_t error;
    json_t* root = json_loadb(text.data(), text.size(), 0, &error);
    if (!root) {
        zb::logWarning(std::string("desktop host: request is not JSON: ") + error.text);
        return;
    }
    const std::string method = member(root, "calling_method_name");
    json_t* params = json_object_get(root, "calling_method_params");
    if (method == "sendAdActions") handleAdAction(member(params, "type"), member(params, "eventcode"));
    json_decref(root);
}

void DesktopHost::handleAdAction(const std::string& type, const std::string& eventcode) {
    if (type == "Video") {
        schedule(m_settings.fAdvertSeconds, true, makeResultAnswer(kVideoCallBack, 1, eventcode));
    } else if (type == "Reward") {
        schedule(0.0f, false, makeResultAnswer(kHasReward, m_settings.bVideoAvailable ? 1 : 0, eventcode));
    } else if (type == "Buy") {
        int product = 0;
        if (!parseProduct(eventcode, product)) {
            zb::logWarning("desktop host: purchase of \"" + eventcode +
                           "\", which is no product number, refused");
            return;
        }
        schedule(0.0f, false, makeBuyAnswer(m_settings.bPurchasesFail ? 0 : 1, product));
    } else if (type == "ADmeng" && eventcode == "EXIT") {
        if (m_onExit) m_onExit();
    }
    // Banners, interstitials, native panels and the rating page show nothing on the desktop.
}

void DesktopHost::schedule(float delay, bool video, const std::string& text) {
    if (!m_bAnswering) {
        zb::logInfo("desktop host: the recording answers " + text);
        return;
    }
    m_vScheduled.push_back(Scheduled{delay, video, text});
}

int DesktopHost::update(float dt) {
    // Answers scheduled while this frame's answers run wait for the next frame.
    std::vector<std::string> due;
    std::vector<Scheduled> later;
    for (Scheduled& answer : m_vScheduled) {
        answer.fDelay -= dt;
        if (answer.fDelay <= 0.0f)
            due.push_back(std::move(answer.text));
        else
            later.push_back(std::move(answer));
    }
    m_vScheduled.swap(later);
    for (const std::string& text : due) {
        zb::logInfo("desktop host: answer " + text);
        ServiceBridge::routeHostAnswer(text);
    }
    return static_cast<int>(due.size());
}

void DesktopHost::sendSaveRequest() {
    const std::string text = makeSaveRequest();
    zb::logInfo("desktop host: answer " + text);
    ServiceBridge::CPPNativeCallHandler(text);
}

float DesktopHost::videoSecondsLeft() const {
    float left = 0.0f;
    for (const Scheduled& answer : m_vScheduled)
        if (answer.bVideo) left = std::max(left, answer.fDelay);
    return left;
}
