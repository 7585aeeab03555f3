// A host that records every request and answers the queries from settings (tests, the simulator).
#pragma once

#include "services/HostTransport.h"

#include <set>
#include <string>
#include <vector>

class RecordingHost final : public HostTransport {
public:
    void deliverRequest(const std::string& text) override { m_vRequests.push_back(text); }
    bool queryNetwork() override { return m_bNetwork; }
    bool queryNativeLoaded(const std::string& name) override {
        m_vNativeQueries.push_back(name);
        return m_sNativeReady.count(name) != 0;
    }
    bool queryInterstitialLoaded() override { return m_bInterstitialReady; }

    // Every request text in the order sent.
    std::vector<std::string> m_vRequests;
    // Every panel name asked about.
    std::vector<std::string> m_vNativeQueries;
    bool m_bNetwork = true;
    bool m_bInterstitialReady = true;
    std::set<std::string> m_sNativeReady; // panels with a native advert ready
};
