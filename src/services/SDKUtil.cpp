// The service facade: queries, pacing, analytics events, and what each answer does to the game.
#include "services/SDKUtil.h"

#include "app/Progress.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "services/ServiceBridge.h"

#include <algorithm>
#include <climits>

namespace {

// Every live facade, so a closing screen can leave all of them (tests run several).
std::vector<SDKUtil*> s_vFacades;

std::string number(int value) {
    return std::to_string(value);
}

} // namespace

SDKReceiver::~SDKReceiver() {
    SDKUtil::withdrawReceiver(this);
}

SDKUtil* SDKUtil::SDKUtilGloal = nullptr;

SDKUtil* SDKUtil::getInstance() {
    if (!SDKUtilGloal) SDKUtilGloal = new SDKUtil();
    return SDKUtilGloal;
}

SDKUtil::SDKUtil() {
    s_vFacades.push_back(this);
}

SDKUtil::~SDKUtil() {
    s_vFacades.erase(std::remove(s_vFacades.begin(), s_vFacades.end(), this), s_vFacades.end());
    if (SDKUtilGloal == this) SDKUtilGloal = nullptr;
}

bool SDKUtil::isNETWork() {
    return ServiceBridge::SendMessageWithNet();
}
bool SDKUtil::isLoadingInterAd() {
    return ServiceBridge::SendMessageWithInterstitialAd();
}
bool SDKUtil::isNativeLoad(const std::string& name) {
    return ServiceBridge::SendMessageWithNative(name);
}

void SDKUtil::addInterstitialEvent(InterstitialType type) {
    if (zb::KeyValueStore::getInstance().getIntegerForKey("AvailableLevelIndex", 1) >
        kLastLevelWithoutInterstitials)
        SDKApi::addInterstitialEvent(type);
}

void SDKUtil::setLevelBegin(int level) {
    addUserEvent("start_level", number(level));
}
void SDKUtil::setLevelSus(int level) {
    addUserEvent("finish_level", number(level));
}
void SDKUtil::setLevelFail(int level) {
    addUserEvent("fail_level", number(level));
}
void SDKUtil::setUseBooster(int booster) {
    addUserEvent("use_booster", number(booster));
}
void SDKUtil::setBuyBooster(int booster) {
    addUserEvent("pay_booster", number(booster));
}
void SDKUtil::setBuyShopCoin(int product) {
    addUserEvent("buy_coin", number(product));
}
void SDKUtil::setAdForRelive() {
    addUserEvent("ad_relive", "1");
}
void SDKUtil::setAdForTool() {
    addUserEvent("ad_tool", "1");
}

void SDKUtil::goodTalkVect(int) {
    addADmengEvent("RATE");
}
void SDKUtil::exitGame() {
    addADmengEvent("EXIT");
}

void SDKUtil::levelWon(int level) {
    setLevelSus(level);
    ++count_sus;
}

void SDKUtil::levelLost(int level) {
    setLevelFail(level);
    ++count_fail;
}

void SDKUtil::showWinInterstitial() {
    if (isNETWork() && count_sus % 2 == 0) addInterstitialEvent(Inters_Win);
}

void SDKUtil::showFailInterstitial() {
    if (isNETWork() && count_fail % 2 == 0) addInterstitialEvent(Inters_Fall);
}

bool SDKUtil::pauseOpened() {
    ++count_sum;
    return count_sum % 2 == 0;
}

void SDKUtil::showPauseInterstitial() {
    if (isNETWork()) addInterstitialEvent(Inters_Pause);
}

void SDKUtil::getVideoResult(const std::string&, int resultCode) {
    if (!m_video.call) return;
    // The handler may close its screen, which clears the slot; run a copy.
    auto call = m_video.call;
    call(resultCode == 1 ? 1 : 0);
}

void SDKUtil::getRewardResult(const std::string&, int resultCode) {
    if (!m_reward.call) return;
    auto call = m_reward.call;
    call(resultCode);
}

void SDKUtil::getBuyResult(int sku, int resultCode) {
    // The answer ends the purchase it names, whatever its outcome; a second answer for the same
    // purchase finds nothing pending.
    auto pending = std::find(m_vPendingProducts.begin(), m_vPendingProducts.end(), sku);
    const bool wasPending = pending != m_vPendingProducts.end();
    if (wasPending) m_vPendingProducts.erase(pending);
    if (resultCode != 1) return;
    if (!m_buy.call) {
        creditUnclaimedPurchase(sku);
        return;
    }
    // The shop turns the product number into one of its items, so only a product it asked for
    // may reach it.
    if (!wasPending) {
        if (std::find(m_vCreditedProducts.begin(), m_vCreditedProducts.end(), sku) !=
            m_vCreditedProducts.end()) {
            zb::logWarning("services: purchase answer for product " + number(sku) +
                           " repeats one already credited; ignored");
            return;
        }
        // Paid for all the same (the shop now waits for another product): the coins are not lost.
        zb::logWarning("services: purchase answer for product " + number(sku) +
                       ", which the shop is not waiting for, is credited as unclaimed");
        creditUnclaimedPurchase(sku);
        return;
    }
    m_vCreditedProducts.push_back(sku);
    auto call = m_buy.call;
    call(sku - kShopProductBase, 1);
}

void SDKUtil::creditUnclaimedPurchase(int sku) {
    // Nobody waits for this purchase (it was made before the shop closed, or in an earlier run).
    if (isProgressLoaded()) {
        // The balance in memory is the truth: it gets the coins and is saved whole, so memory and
        // store agree.
        addCoins(kUnclaimedPurchaseCoins);
        saveProgress();
    } else {
        // Before the game has loaded the progress only the store holds it; an absent balance is
        // the one a first start loads.
        zb::KeyValueStore& store = zb::KeyValueStore::getInstance();
        const int stored = store.getIntegerForKey("coin", kFirstStartCoins);
        store.setIntegerForKey("coin", stored > INT_MAX - kUnclaimedPurchaseCoins
                                           ? INT_MAX
                                           : std::max(stored, 0) + kUnclaimedPurchaseCoins);
        if (!store.flush()) zb::logError("services: the coins of a purchase could not be saved");
    }
    zb::logInfo("services: purchase " + number(sku) + " credited " + number(kUnclaimedPurchaseCoins) +
                " coins");
}

void SDKUtil::withdrawReceiver(const SDKReceiver* receiver) {
    for (SDKUtil* facade : s_vFacades) {
        if (facade->m_video.receiver == receiver) facade->m_video = {};
        if (facade->m_reward.receiver == receiver) facade->m_reward = {};
        if (facade->m_buy.receiver == receiver) facade->m_buy = {};
    }
}

bool SDKUtil::isWaiting(const SDKReceiver* receiver) const {
    return receiver &&
           (m_video.receiver == receiver || m_reward.receiver == receiver || m_buy.receiver == receiver);
}

void SDKUtil::clearRegistrations() {
    m_video = {};
    m_reward = {};
    m_buy = {};
    m_vPendingProducts.clear();
    m_vCreditedProducts.clear();
}
