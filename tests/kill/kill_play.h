// What the kill test's player does and what it holds: the child plays these steps, the test replays
// one of them to know what a save under way was writing.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace zb {
class KeyValueStore;
}

namespace killtest {

// Everything the store keeps for the player, apart from the day and the switches.
struct PlayerState {
    int32_t nCoin = 0;
    int32_t nOpen = 0;
    std::array<int32_t, 3> nBoosters{};
    bool bSignFlag = false;
    int32_t nSignIndex = 0;
    int32_t nShop = 0;
    bool bRate = false;
    std::string strStars; // one digit per level, levels 1..432

    bool operator==(const PlayerState& other) const;
    bool operator!=(const PlayerState& other) const { return !(*this == other); }
};

std::string describe(const PlayerState& state);
bool parseState(const std::string& text, PlayerState& state);
PlayerState stateInMemory();
// As the store holds it, read key by key with the game's defaults.
PlayerState stateInStore(const zb::KeyValueStore& store);
void setMemory(const PlayerState& state);

enum class StepKind { Win, ShopPurchase, UnclaimedPurchase, SignIn, BuyBooster, UseBooster, Rate };

struct Step {
    StepKind kind = StepKind::Win;
    int32_t nFirst = 0;  // level, shop item, product, booster
    int32_t nSecond = 0; // stars of a win
};

std::string describe(const Step& step);
bool parseStep(const std::string& text, Step& step);
// A step the player could take now.
Step nextStep(std::mt19937& random);
// Plays the step through the game's own operations, each of which saves as it does in the game.
void playStep(const Step& step);

} // namespace killtest
