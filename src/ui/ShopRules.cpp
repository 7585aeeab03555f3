// What a coin-shop purchase adds to the progress.
#include "ui/ShopRules.h"

#include "services/SDKUtil.h"

int32_t shopProductOf(int32_t item) {
    return kShopProductBase + item;
}

int32_t offeredGiftPack() {
    if (shop_lb_index < 0) return 0;
    return shop_lb_index >= kGiftPackCount ? kGiftPackCount - 1 : shop_lb_index;
}

bool isItemOffered(int32_t item) {
    if (item < 0 || item >= kShopItemCount) return false;
    return !isGiftPack(item) || item - kCoinPackCount == offeredGiftPack();
}

bool applyShopPurchase(int32_t item) {
    if (item < 0 || item >= kShopItemCount) return false;
    if (!isGiftPack(item)) {
        addCoins(coin_cnt[item]);
        saveProgress();
        return true;
    }
    const int32_t* pack = lb_info[item - kCoinPackCount];
    for (int i = 0; i < kBoosterKinds; ++i)
        addBoosterStock(i, pack[i]);
    addCoins(pack[kBoosterKinds]);
    shop_lb_index = offeredGiftPack() + 1;
    if (shop_lb_index > kGiftPackCount - 1) shop_lb_index = kGiftPackCount - 1;
    // Paid for: the coins, the boosters and the next offer reach the disk together.
    saveProgress();
    return true;
}
