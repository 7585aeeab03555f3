// The two-way message channel to the host: request texts out, answer texts routed to handlers.
#pragma once

#include "services/BridgeValue.h"

#include <functional>
#include <optional>
#include <string>

class HostTransport;

using BridgeHandler = std::function<void(const std::string& answerText)>;

// One registered answer handler.
struct BridgeSelector {
    BridgeHandler handler;
    std::string methodName; // matched against "calling_method_name"
    std::string groupName;  // matched against "to_group"
};

// Process-wide: one selector table, one transport. Everything runs on the game's main thread,
// except postAnswer(), which a host may call from any thread.
class ServiceBridge final {
public:
    ServiceBridge() = delete;

    // Where requests and queries go; none (the default) drops requests and answers queries false.
    // The bridge does not own the transport; whoever sets it clears it before destroying it.
    static void setTransport(HostTransport* transport);
    static HostTransport* transport();

    // The selector table, in registration order. Duplicates are kept; the first one wins.
    static void AddSelector(const std::string& groupName, const std::string& methodName,
                            BridgeHandler handler);
    static void RemoveSelectorsInGroup(const std::string& groupName);
    static size_t selectorCount();

    // Runs the first handler whose group and method equal these (byte for byte), with a copy of
    // the whole answer; an absent group or method, or no matching entry, does nothing.
    static void HandleMessageNew(const std::optional<std::string>& group,
                                 const std::optional<std::string>& method, const std::string& text);

    // One answer from the host: parsed, then routed. An unparsable text is written to the error
    // stream and dropped.
    static void CPPNativeCallHandler(const std::string& text);

    // For hosts that answer from another thread: the answer waits until the main thread calls
    // pumpAnswers() (once per frame), which routes every waiting answer in arrival order.
    static void postAnswer(const std::string& text);
    static size_t pumpAnswers();
    // Routes one answer of the host that arrived in a frame (the pump's, the desktop host's timed
    // ones), telling the answer tap first.
    static void routeHostAnswer(const std::string& text);
    // Told every answer routeHostAnswer routes (a recording of the session listens); null: nobody.
    static void setAnswerTap(std::function<void(const std::string&)> tap);

    // One request: {"calling_method_name": methodName, "calling_method_params": params}, compact and
    // ASCII-escaped. An empty method name sends nothing; params may be left out (nullptr).
    static void SendMessageWithParams(const std::string& methodName, const BridgeValue* params);
    // The request text SendMessageWithParams would send; empty for an empty method name.
    static std::string requestText(const std::string& methodName, const BridgeValue* params);

    // Method "userActions" with {"to_group", "eventcode"} plus "to_be_called" and "info" when not empty.
    static void sendUserActions(const std::string& group, const std::string& eventcode,
                                const std::string& toBeCalled, const std::string& info);

    // The synchronous queries: network usable, native advert ready for a panel, interstitial ready.
    static bool SendMessageWithNet();
    static bool SendMessageWithNative(const std::string& name);
    static bool SendMessageWithInterstitialAd();
};
