// A host channel that passes everything on to the real host and notes the request texts.
#pragma once

#include "services/HostTransport.h"

#include <string>
#include <vector>

namespace script {

class HostRelay final : public HostTransport {
public:
    explicit HostRelay(HostTransport& host) : m_host(host) {}

    void deliverRequest(const std::string& text) override {
        m_vRequests.push_back(text);
        m_host.deliverRequest(text);
    }
    bool queryNetwork() override { return m_host.queryNetwork(); }
    bool queryNativeLoaded(const std::string& name) override { return m_host.queryNativeLoaded(name); }
    bool queryInterstitialLoaded() override { return m_host.queryInterstitialLoaded(); }

    // The requests since the last take.
    std::vector<std::string> take() { return std::move(m_vRequests); }

private:
    HostTransport& m_host;
    std::vector<std::string> m_vRequests;
};

} // namespace script
