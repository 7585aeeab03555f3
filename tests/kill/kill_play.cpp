// The kill test's player: its steps through the game's own rules, and its state as text.
#include "kill_play.h"

#include "app/Progress.h"
#include "platform/core/KeyValueStore.h"
#include "services/SDKUtil.h"
#include "ui/BoosterRules.h"
#include "ui/EndRules.h"
#include "ui/ShopRules.h"
#include "ui/SignRules.h"

#include <cstdio>
#include <sstream>

namespace killtest {

// It compares the same values that describe writes and parseState reads. A value added to the
// state has to be added here too, or a loss of it would pass as equal.
bool PlayerState::operator==(const PlayerState& o) const {
    return nCoin == o.nCoin && nOpen == o.nOpen && nBoosters == o.nBoosters && bSignFlag == o.bSignFlag &&
           nSignIndex == o.nSignIndex && nShop == o.nShop && bRate == o.bRate && strStars == o.strStars;
}

// The names and their order must match the format in parseState, which reads this line back. The
// flags print as 0 or 1, so they can be read there as whole numbers. The three boosters are
// written out one by one in both places.
std::string describe(const PlayerState& s) {
    std::ostringstream out;
    out << "coin=" << s.nCoin << " open=" << s.nOpen << " boosters=" << s.nBoosters[0] << ","
        << s.nBoosters[1] << "," << s.nBoosters[2] << " sign=" << s.bSignFlag << "," << s.nSignIndex
        << " shop=" << s.nShop << " rate=" << s.bRate << " stars=" << s.strStars;
    return out.str();
}

bool parseState(const std::string& text, PlayerState& s) {
    int flag = 0, rate = 0;
    // The extra element holds the closing zero. The width 432 in the format is a literal, so it
    // has to change together with kLevelCount, or the text could overrun this array or be cut
    // short.
    char stars[kLevelCount + 1] = {};
    const int read =
        std::sscanf(text.c_str(), "coin=%d open=%d boosters=%d,%d,%d sign=%d,%d shop=%d rate=%d stars=%432s",
                    &s.nCoin, &s.nOpen, &s.nBoosters[0], &s.nBoosters[1], &s.nBoosters[2], &flag,
                    &s.nSignIndex, &s.nShop, &rate, stars);
    // The flags pass through int variables because %d cannot write into a bool.
    s.bSignFlag = flag != 0;
    s.bRate = rate != 0;
    s.strStars = stars;
    // Ten is the number of values in the format. A line that breaks off after "stars=" gives 9,
    // and one cut within the stars gives a string that is too short; both return false, with s
    // already partly overwritten.
    return read == 10 && s.strStars.size() == static_cast<size_t>(kLevelCount);
}

// Each level adds one character to the stars, so 3 stars become '3'. This holds only while a
// level's count is a single digit; nextStep draws 0 to 3.
PlayerState stateInMemory() {
    PlayerState s;
    s.nCoin = g_nCoin;
    s.nOpen = g_nAvailableLevelIndex;
    for (int i = 0; i < kBoosterKinds; ++i)
        s.nBoosters[i] = g_nBoosterCount[i];
    s.bSignFlag = sign_flag;
    s.nSignIndex = sign_index;
    s.nShop = shop_lb_index;
    s.bRate = init_rate;
    for (int32_t stars : g_nLevelStars)
        s.strStars += static_cast<char>('0' + stars);
    return s;
}

// The second argument of each read is the value taken when the key is absent. These have to agree
// with the values a new game starts with, or a store not yet written would seem to differ from
// memory.
PlayerState stateInStore(const zb::KeyValueStore& store) {
    PlayerState s;
    s.nCoin = store.getIntegerForKey("coin", kFirstStartCoins);
    s.nOpen = store.getIntegerForKey("AvailableLevelIndex", 1);
    for (int i = 0; i < kBoosterKinds; ++i)
        s.nBoosters[i] = store.getIntegerForKey("BoosterCount_" + std::to_string(i), 1);
    s.bSignFlag = store.getBoolForKey("sign_flag", false);
    s.nSignIndex = store.getIntegerForKey("sign_index", 0);
    s.nShop = store.getIntegerForKey("shop_lb_index", 0);
    s.bRate = store.getBoolForKey("init_rate", false);
    for (int i = 0; i < kLevelCount; ++i)
        s.strStars += static_cast<char>('0' + store.getIntegerForKey("LevelStarsOf_" + std::to_string(i), 0));
    return s;
}

// The stars need one digit for each level, which parseState checks; a shorter string would be read
// past its end. Nothing here calls saveProgress.
void setMemory(const PlayerState& s) {
    setCoins(s.nCoin);
    g_nAvailableLevelIndex = s.nOpen;
    for (int i = 0; i < kBoosterKinds; ++i)
        g_nBoosterCount[i] = s.nBoosters[i];
    sign_flag = s.bSignFlag;
    sign_index = s.nSignIndex;
    shop_lb_index = s.nShop;
    init_rate = s.bRate;
    for (int i = 0; i < kLevelCount; ++i)
        g_nLevelStars[i] = s.strStars[static_cast<size_t>(i)] - '0';
}

namespace {

// The order follows StepKind, because describe uses the kind as an index and parseStep turns the
// index back into a kind. The names contain no spaces, since %31s stops at the first one.
constexpr const char* kStepNames[] = {"win",         "shop",        "unclaimed", "sign-in",
                                      "buy-booster", "use-booster", "rate"};

} // namespace

std::string describe(const Step& step) {
    return std::string(kStepNames[static_cast<int>(step.kind)]) + " " + std::to_string(step.nFirst) + " " +
           std::to_string(step.nSecond);
}

// Both numbers must be present, even for kinds that do not use them, as in "win 5 3". They are
// stored before the name is looked up, so an unknown name returns false with step already changed.
bool parseStep(const std::string& text, Step& step) {
    char name[32] = {};
    if (std::sscanf(text.c_str(), "%31s %d %d", name, &step.nFirst, &step.nSecond) != 3) return false;
    for (int i = 0; i < static_cast<int>(std::size(kStepNames)); ++i) {
        if (std::string(name) == kStepNames[i]) {
            step.kind = static_cast<StepKind>(i);
            return true;
        }
    }
    return false;
}

// The roll gives 30% wins, 15% shop purchases, 7% unclaimed ones, 8% sign-ins, 15% boosters
// bought, 23% boosters used and 2% ratings. Levels and gift packs also depend on the current
// progress, so a seed repeats its steps only from the same state.
Step nextStep(std::mt19937& random) {
    auto draw = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    Step step;
    const int roll = draw(0, 99);
    if (roll < 30) {
        // Mostly the newest level, sometimes an older one again.
        step.kind = StepKind::Win;
        // One draw in three picks from 1 up to the newest level, so the open level index must be
        // at least 1.
        step.nFirst = draw(0, 2) == 0 ? draw(1, g_nAvailableLevelIndex) : g_nAvailableLevelIndex;
        step.nSecond = draw(0, 3);
    } else if (roll < 45) {
        step.kind = StepKind::ShopPurchase;
        // Half the purchases are coin packs, numbered from 0; the gift pack on offer is numbered
        // after them.
        step.nFirst = draw(0, 1) == 0 ? draw(0, kCoinPackCount - 1) : kCoinPackCount + offeredGiftPack();
    } else if (roll < 52) {
        step.kind = StepKind::UnclaimedPurchase;
        // getBuyResult gets a product number, which starts at kShopProductBase, while
        // applyShopPurchase gets a plain index.
        step.nFirst = kShopProductBase + draw(0, kShopItemCount - 1);
    } else if (roll < 60) {
        step.kind = StepKind::SignIn;
    } else if (roll < 75) {
        step.kind = StepKind::BuyBooster;
        step.nFirst = draw(0, kBoosterKinds - 1);
    } else if (roll < 98) {
        step.kind = StepKind::UseBooster;
        step.nFirst = draw(0, kBoosterKinds - 1);
    } else {
        step.kind = StepKind::Rate;
    }
    return step;
}

// Everything a step does happens before this returns, because the child then reports the state in
// memory as done.
void playStep(const Step& step) {
    switch (step.kind) {
    case StepKind::Win:
        // What the level screen does when a level is won.
        recordLevelResult(step.nFirst, step.nSecond);
        // Saving comes after the result is recorded, so that the store receives the new stars.
        saveProgress();
        break;
    case StepKind::ShopPurchase:
        applyShopPurchase(step.nFirst);
        break;
    case StepKind::UnclaimedPurchase:
        SDKUtil::getInstance()->getBuyResult(step.nFirst, 1);
        break;
    case StepKind::SignIn:
        // The sign-in dialog opens, then its claim button is tapped.
        prepareSignStrip();
        claimSign();
        break;
    case StepKind::BuyBooster:
        buyBoosterWithCoins(step.nFirst);
        break;
    // When takeBooster returns false, nothing is saved, and the step still counts as played.
    case StepKind::UseBooster:
        // What the level screen does when a booster is used on the board.
        if (takeBooster(step.nFirst)) saveProgress();
        break;
    case StepKind::Rate:
        // Once init_rate is set the reward is not given again, so later steps of this kind do
        // nothing.
        if (!init_rate) rewardRating();
        break;
    }
}

} // namespace killtest
