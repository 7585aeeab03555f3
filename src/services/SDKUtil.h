// The service facade: adverts, rewarded videos, coin purchases, analytics, rating and exit.
#pragma once

#include "services/SDKApi.h"
#include "services/SDKReceiver.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

// Coins a successful purchase is worth when no screen is waiting for its answer.
constexpr int kUnclaimedPurchaseCoins = 500;
// Product numbers of the coin shop are this plus the shop item's index.
constexpr int kShopProductBase = 1000;
// Interstitials start once the player has opened a level above this one.
constexpr int kLastLevelWithoutInterstitials = 6;

class SDKUtil final : public SDKApi {
public:
    // The process-wide facade, created on first use and never destroyed.
    static SDKUtil* SDKUtilGloal;
    static SDKUtil* getInstance();

    // Tests make their own instances; each registers its answer handlers like the first one.
    SDKUtil();
    ~SDKUtil() override;

    // Synchronous queries.
    bool isNETWork();
    bool isLoadingInterAd();
    bool isNativeLoad(const std::string& name);

    // Sent only once "AvailableLevelIndex" in the store is above 6.
    void addInterstitialEvent(InterstitialType type) override;

    // Each remembers the screen and its handler, then sends the request. A screen waits in one
    // slot per kind of answer; registering again replaces that slot's screen and handler.
    template <class T> void playVideo(T* receiver, void (T::*handler)(int), VideoType type) {
        static_assert(std::is_base_of<SDKReceiver, T>::value, "a waiting screen derives from SDKReceiver");
        m_video = {receiver, [receiver, handler](int watched) { (receiver->*handler)(watched); }};
        addVideoEvent(type);
    }
    template <class T> void hasVideo(T* receiver, bool (T::*handler)(int), VideoType type) {
        static_assert(std::is_base_of<SDKReceiver, T>::value, "a waiting screen derives from SDKReceiver");
        m_reward = {receiver, [receiver, handler](int available) { return (receiver->*handler)(available); }};
        hasRewardEvent(type);
    }
    template <class T> void buyCoin(T* receiver, bool (T::*handler)(int, int), int product) {
        static_assert(std::is_base_of<SDKReceiver, T>::value, "a waiting screen derives from SDKReceiver");
        m_buy = {receiver, [receiver, handler](int item, int ok) { return (receiver->*handler)(item, ok); }};
        m_vPendingProducts.push_back(product);
        addBuyEvent(product);
    }

    // Analytics events.
    void setLevelBegin(int level);
    void setLevelSus(int level);
    void setLevelFail(int level);
    void setUseBooster(int booster);
    void setBuyBooster(int booster);
    void setBuyShopCoin(int product);
    void setAdForRelive();
    void setAdForTool();

    void goodTalkVect(int unused); // the rating page
    void exitGame();               // the host asks the player whether to quit

    // Interstitial pacing: every second win, every second loss, every second pause of a level.
    void levelWon(int level);   // "finish_level", then count_sus + 1
    void levelLost(int level);  // "fail_level", then count_fail + 1
    void showWinInterstitial(); // "Inters_Win" when the network is usable and count_sus is even
    void showFailInterstitial();
    bool pauseOpened();           // count_sum + 1; true when the pause interstitial is due 0.5 s later
    void showPauseInterstitial(); // "Inters_Pause" when the network is usable

    // Result operations, run by the answer handlers.
    void getVideoResult(const std::string& sku, int resultCode) override;
    void getBuyResult(int sku, int resultCode) override;
    void getRewardResult(const std::string& sku, int resultCode) override;

    // A closing screen leaves every slot it waits in, in every facade.
    static void withdrawReceiver(const SDKReceiver* receiver);
    bool isWaiting(const SDKReceiver* receiver) const;
    // Product numbers requested and not yet answered.
    const std::vector<int>& pendingProducts() const { return m_vPendingProducts; }
    // Forgets every waiting screen and purchase (between simulator runs and tests).
    void clearRegistrations();

private:
    template <class Signature> struct Registration {
        SDKReceiver* receiver = nullptr;
        std::function<Signature> call;
    };

    void creditUnclaimedPurchase(int sku);

    Registration<void(int)> m_video;
    Registration<bool(int)> m_reward;
    Registration<bool(int, int)> m_buy;
    std::vector<int> m_vPendingProducts;
    // Products whose success reached the shop; the host repeating such an answer credits nothing.
    std::vector<int> m_vCreditedProducts;
};
