// The message channel to the host: the selector table, request texts, answer routing, queries.
#include "services/ServiceBridge.h"

#include "platform/core/Log.h"
#include "services/HostTransport.h"

#include <jansson.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <vector>

namespace {

std::vector<BridgeSelector> s_vSelectors;
HostTransport* s_pTransport = nullptr;

std::mutex s_postedMutex;
std::deque<std::string> s_dPosted;

// Converts a parameter to jansson's tree; null (and a logged reason) when a string is not UTF-8.
json_t* toJson(const BridgeValue& value) {
    switch (value.kind()) {
    case BridgeValue::Kind::String: {
        json_t* text = json_stringn(value.text().data(), value.text().size());
        if (!text) zb::logError("services: a request parameter is not UTF-8 text; the request is not sent");
        return text;
    }
    case BridgeValue::Kind::Dictionary: {
        json_t* object = json_object();
        for (size_t i = 0; i < value.keys().size(); ++i) {
            json_t* item = toJson(value.items()[i]);
            if (!item ||
                json_object_setn_new(object, value.keys()[i].data(), value.keys()[i].size(), item) != 0) {
                json_decref(object);
                return nullptr;
            }
        }
        return object;
    }
    case BridgeValue::Kind::Array: {
        json_t* array = json_array();
        for (const BridgeValue& itemValue : value.items()) {
            json_t* item = toJson(itemValue);
            if (!item || json_array_append_new(array, item) != 0) {
                json_decref(array);
                return nullptr;
            }
        }
        return array;
    }
    }
    return nullptr;
}

std::optional<std::string> stringMember(json_t* object, const char* key) {
    json_t* member = json_object_get(object, key);
    if (!json_is_string(member)) return std::nullopt;
    return std::string(json_string_value(member), json_string_length(member));
}

} // namespace

void ServiceBridge::setTransport(HostTransport* transport) {
    s_pTransport = transport;
}

HostTransport* ServiceBridge::transport() {
    return s_pTransport;
}

void ServiceBridge::AddSelector(const std::string& groupName, const std::string& methodName,
                                BridgeHandler handler) {
    s_vSelectors.push_back(BridgeSelector{std::move(handler), methodName, groupName});
}

void ServiceBridge::RemoveSelectorsInGroup(const std::string& groupName) {
    std::vector<BridgeSelector> kept;
    for (BridgeSelector& selector : s_vSelectors)
        if (selector.groupName != groupName) kept.push_back(std::move(selector));
    s_vSelectors.swap(kept);
}

size_t ServiceBridge::selectorCount() {
    return s_vSelectors.size();
}

void ServiceBridge::HandleMessageNew(const std::optional<std::string>& group,
                                     const std::optional<std::string>& method, const std::string& text) {
    if (!group || !method) {
        zb::logWarning("services: an answer without \"to_group\" or \"calling_method_name\" is ignored");
        return;
    }
    for (const BridgeSelector& selector : s_vSelectors) {
        if (selector.groupName == *group && selector.methodName == *method) {
            // A handler may change the table (a screen closing withdraws its entries), so the
            // handler and the text are copied before it runs.
            BridgeHandler handler = selector.handler;
            const std::string answer = text;
            if (handler) handler(answer);
            return;
        }
    }
    zb::logMessage(zb::LogLevel::Debug, "services: no handler for " + *group + "/" + *method);
}

void ServiceBridge::CPPNativeCallHandler(const std::string& text) {
    json_error_t error;
    json_t* root = json_loadb(text.data(), text.size(), 0, &error);
    if (!root) {
        std::fprintf(stderr, "error: on line %d: %s\n", error.line, error.text);
        return;
    }
    const std::optional<std::string> group = stringMember(root, "to_group");
    const std::optional<std::string> method = stringMember(root, "calling_method_name");
    json_decref(root);
    HandleMessageNew(group, method, text);
}

void ServiceBridge::postAnswer(const std::string& text) {
    std::lock_guard<std::mutex> lock(s_postedMutex);
    s_dPosted.push_back(text);
}

size_t ServiceBridge::pumpAnswers() {
    std::deque<std::string> waiting;
    {
        std::lock_guard<std::mutex> lock(s_postedMutex);
        waiting.swap(s_dPosted);
    }
    for (const std::string& text : waiting)
        routeHostAnswer(text);
    return waiting.size();
}

namespace {
std::function<void(const std::string&)> s_answerTap;
} // namespace

void ServiceBridge::routeHostAnswer(const std::string& text) {
    if (s_answerTap) s_answerTap(text);
    CPPNativeCallHandler(text);
}

void ServiceBridge::setAnswerTap(std::function<void(const std::string&)> tap) {
    s_answerTap = std::move(tap);
}

std::string ServiceBridge::requestText(const std::string& methodName, const BridgeValue* params) {
    if (methodName.empty()) return std::string();
    json_t* root = json_object();
    json_t* name = json_stringn(methodName.data(), methodName.size());
    if (!name) {
        zb::logError("services: a request name is not UTF-8 text; the request is not sent");
        json_decref(root);
        return std::string();
    }
    json_object_set_new(root, "calling_method_name", name);
    if (params) {
        json_t* converted = toJson(*params);
        if (!converted) {
            json_decref(root);
            return std::string();
        }
        json_object_set_new(root, "calling_method_params", converted);
    }
    char* dumped = json_dumps(root, JSON_COMPACT | JSON_ENSURE_ASCII);
    json_decref(root);
    if (!dumped) return std::string();
    std::string result(dumped);
    std::free(dumped);
    return result;
}

void ServiceBridge::SendMessageWithParams(const std::string& methodName, const BridgeValue* params) {
    const std::string text = requestText(methodName, params);
    if (text.empty() || !s_pTransport) return;
    s_pTransport->deliverRequest(text);
}

void ServiceBridge::sendUserActions(const std::string& group, const std::string& eventcode,
                                    const std::string& toBeCalled, const std::string& info) {
    BridgeValue params = BridgeValue::dictionary();
    params.set("to_group", group);
    params.set("eventcode", eventcode);
    if (!toBeCalled.empty()) params.set("to_be_called", toBeCalled);
    if (!info.empty()) params.set("info", info);
    SendMessageWithParams("userActions", &params);
}

bool ServiceBridge::SendMessageWithNet() {
    return s_pTransport && s_pTransport->queryNetwork();
}

bool ServiceBridge::SendMessageWithNative(const std::string& name) {
    if (name.empty()) return false;
    return s_pTransport && s_pTransport->queryNativeLoaded(name);
}

bool ServiceBridge::SendMessageWithInterstitialAd() {
    return s_pTransport && s_pTransport->queryInterstitialLoaded();
}
