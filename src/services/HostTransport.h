// The channel to the host's services: where request texts go and where the yes/no queries are asked.
#pragma once

#include <string>

// One back end per host (the Android host through JNI, the desktop host inside the process, a
// recording host in tests). Requests and queries are made on the game's main thread; answers come
// back through ServiceBridge::CPPNativeCallHandler on that same thread.
class HostTransport {
public:
    virtual ~HostTransport() = default;

    // Hands one request text to the host. A host without a receiving method drops it silently.
    virtual void deliverRequest(const std::string& text) = 0;

    // The three synchronous queries; each answers false when the host lacks the method.
    virtual bool queryNetwork() = 0;
    virtual bool queryNativeLoaded(const std::string& name) = 0;
    virtual bool queryInterstitialLoaded() = 0;
};
