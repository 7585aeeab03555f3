// The coin shop's packs and what a purchase adds to the progress.
#pragma once

#include "app/Progress.h"

#include <cstdint>

constexpr int kCoinPackCount = 4;
constexpr int kGiftPackCount = 4;
constexpr int kShopItemCount = kCoinPackCount + kGiftPackCount; // 0..3 coin packs, 4..7 gift packs

// Coins of the coin packs.
constexpr int32_t coin_cnt[kCoinPackCount] = {200, 400, 1200, 5000};
// Gift packs: hammers, bombs, same-colour boosters, then coins.
constexpr int32_t lb_info[kGiftPackCount][kBoosterKinds + 1] = {
    {1, 1, 1, 50}, {2, 2, 2, 400}, {4, 4, 4, 1500}, {6, 6, 6, 2500}};

// Who opened the shop; a dialog inside a level is told to refresh its coins when the shop closes.
enum ShopOpener : int32_t { SHOP_FROM_MAP = 0, SHOP_FROM_BOOSTER = 10, SHOP_FROM_CONTINUE = 20 };

inline bool isGiftPack(int32_t item) {
    return item >= kCoinPackCount && item < kShopItemCount;
}
// The product number the store knows the item by.
int32_t shopProductOf(int32_t item);
// The gift pack on offer, 0..3 (a damaged value is taken as the nearest pack).
int32_t offeredGiftPack();
// Every coin pack is for sale, and of the gift packs only the one on offer.
bool isItemOffered(int32_t item);
// Adds a bought item to the balance and the stock; a gift pack moves the offer on, never past the
// last pack. False (nothing changes) for an item outside 0..7.
bool applyShopPurchase(int32_t item);
