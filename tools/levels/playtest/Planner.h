// The planning player: tries its best candidate moves on copies of the game and plays a few
// simple moves further on each before it chooses.
#pragma once

#include "BotBoard.h"

class Simulator;
class LevelRandom;

// How far a planning player looks: how many candidate moves it tries and how many simple moves it
// plays after each. Skill 0 is the simple player (no look ahead); 1 to kMaxSkill plan.
struct PlanSkill {
    int candidates = 0;
    int depth = 0;
};
constexpr int kMaxSkill = 4;
PlanSkill planSkill(int skill);

// Whether the board on show takes this swap (it would not swap it back or refuse the touch).
bool boardTakes(const BotMove& move);

// The candidates the board takes, best first by the simple player's values.
std::vector<BotMove> takenMoves(const BotBoard& board, LevelRandom& random);

// Chooses the move of a planning player of this skill; false when the board takes no move.
// Each candidate is played in a forked copy of this process, so the game here is left as it is.
bool planMove(Simulator& sim, const BotBoard& board, LevelRandom& random, int skill, BotMove& move);
