// Where the rules of drop items at exits, between-turn obstacles and hints join the turn cycle.
// Until those rules are built, each keeps the board moving with the least it needs.
#include "board/GameBoard.h"

int32_t GameBoard::makeDropDelete() {
    return 0;
}

void GameBoard::setSpecialCandyAction() {
    // No between-turn obstacle acts yet; the turn ends at once.
    setCanMove();
}

bool GameBoard::isNoMatch() {
    return false;
}

void GameBoard::processNoMatch() {}

void GameBoard::addTips() {}

void GameBoard::setRemoveTips() {}
