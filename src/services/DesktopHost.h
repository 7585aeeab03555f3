// The host the desktop game talks to, inside the process: logs requests, fakes adverts and purchases.
#pragma once

#include "services/HostTransport.h"

#include <functional>
#include <string>
#include <vector>

struct DesktopHostSettings {
    float fAdvertSeconds = 3.0f;    // how long a rewarded video "plays" before it is granted
    bool bPurchasesFail = false;    // answer every purchase as failed
    bool bNetwork = true;           // what "getNetwork" answers
    bool bInterstitialReady = true; // what "isLoadIncentivizeAd" answers
    bool bVideoAvailable = true;    // what "hasReward" answers

    // The defaults, changed by ZEMBRILO_PURCHASES_FAIL=1, ZEMBRILO_OFFLINE=1 and
    // ZEMBRILO_ADVERT_SECONDS=<seconds> in the environment.
    static DesktopHostSettings fromEnvironment();
};

// Banners, interstitials and native panels show nothing; a rewarded video is granted after a
// short pause (the desktop app draws a countdown from videoSecondsLeft()); purchases are test
// purchases. Answers are delivered by update(), called once per frame on the main thread, so they
// arrive on the next frame at the earliest.
class DesktopHost final : public HostTransport {
public:
    explicit DesktopHost(DesktopHostSettings settings = DesktopHostSettings());

    void deliverRequest(const std::string& text) override;
    bool queryNetwork() override { return m_settings.bNetwork; }
    bool queryNativeLoaded(const std::string&) override { return false; }
    bool queryInterstitialLoaded() override { return m_settings.bInterstitialReady; }

    // Advances the host's clock and delivers the answers that are due; returns how many.
    int update(float dt);

    // Seconds until the running rewarded video is granted; 0 when none runs.
    float videoSecondsLeft() const;
    size_t waitingAnswers() const { return m_vScheduled.size(); }

    DesktopHostSettings& settings() { return m_settings; }
    // Run when the game asks to quit ("EXIT"); by default nothing happens.
    void setExitHandler(std::function<void()> onExit) { m_onExit = std::move(onExit); }
    // Off while a recording is replayed: its `host-post` lines give the answers this host gave.
    void setAnswering(bool on) { m_bAnswering = on; }
    // The save request a phone's host sends when the app leaves the screen, delivered at once: the
    // desktop sends it when the window closes.
    void sendSaveRequest();

private:
    struct Scheduled {
        float fDelay; // seconds left
        bool bVideo;
        std::string text;
    };

    void schedule(float delay, bool video, const std::string& text);
    void handleAdAction(const std::string& type, const std::string& eventcode);

    DesktopHostSettings m_settings;
    std::vector<Scheduled> m_vScheduled;
    bool m_bAnswering = true;
    std::function<void()> m_onExit;
};

// The answer text a host sends for a result: {"to_group","calling_method_name","calling_method_params"}.
std::string makeResultAnswer(const std::string& method, int resultCode, const std::string& sku);
std::string makeBuyAnswer(int resultCode, int sku);
// The host's save request: {"to_group":"Data_Group","calling_method_name":"saveData",...}.
std::string makeSaveRequest();
