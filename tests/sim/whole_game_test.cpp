// The whole game headless through its script: loading, map, the daily sign-in, a level won, the
// next one lost, back on the map; what the screen, the draw list and the store say on the way.
#include "WholeGamePlay.h"

namespace {

using wholegame::WholeGame;

TEST_F(WholeGame, SignInLevelOneWonLevelTwoLostAndHomeAgain) {
    playTheWholeGame(false);
}

} // namespace
