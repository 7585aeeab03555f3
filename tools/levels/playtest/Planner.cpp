// The planning player: every candidate is played in a forked copy of the process (a cheap copy of
// the whole game), followed by a few simple moves; the copy reports how far the goals got.
#include "Planner.h"

#include "LevelRandom.h"
#include "Simulator.h"
#include "board/GameBoard.h"
#include "platform/core/Director.h"
#include "platform/core/Scene.h"
#include "play/GameLayer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

GameBoard* boardOnShow() {
    zb::Scene* scene = zb::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    std::vector<zb::Ptr<zb::Node>> nodes;
    scene->collectTree(nodes);
    for (const zb::Ptr<zb::Node>& node : nodes)
        if (auto* layer = dynamic_cast<GameLayer*>(node.get())) return layer->board();
    return nullptr;
}

int runScript(Simulator& sim, const std::string& script, std::string* out = nullptr) {
    std::istringstream in(script);
    std::ostringstream text, err;
    const int code = sim.run(in, text, err);
    if (out != nullptr) *out = text.str();
    return code;
}

std::string swapLine(const BotMove& m) {
    return "swap " + std::to_string(m.c) + " " + std::to_string(m.r) + " " + m.dir + "\n";
}

// What a copy's state is worth: a win above all (the more left, the better), else the goals' done
// share, the worst goal counting most, and specials kept for the combinations still asked for.
double stateWorth(const BotBoard& b) {
    if (b.bWon) return 1000.0 + 10.0 * (b.bTimed ? b.timeLeft / 4.0 : b.movesLeft);
    double worst = 1.0;
    for (const BotGoal& g : b.goals)
        worst = std::min(worst, g.need <= 0 ? 1.0 : std::min(1.0, static_cast<double>(g.done) / g.need));
    double value = 70.0 * b.progress() + 30.0 * worst;
    bool combos = false, frames = false;
    for (int kind : b.goalKinds) {
        combos = combos || (kind >= 68 && kind <= 73);
        frames = frames || kind == 74 || kind == 75;
    }
    // A cake or pie counts only when it is finished: the hits it still needs show the way there.
    if (frames) value -= 3.0 * b.frameWork();
    // A combination counts only when it is fired: the specials ready for one show the way there.
    if (combos)
        for (const BotCell& cell : b.cells)
            if (!cell.bHole && cell.special > 0)
                value += cell.special >= 4 ? 8.0 : cell.special == 3 ? 4.0 : 3.0;
    return value + b.score * 1e-6;
}

// In a forked copy: the candidate, then up to depth simple moves; the worth of where that ends.
double tryInCopy(Simulator& sim, const BotMove& move, int depth, LevelRandom random, bool timed) {
    if (runScript(sim, swapLine(move) + (timed ? "run 2\n" : "")) != Simulator::kDone) return -1000.0;
    BotBoard board;
    std::string dump;
    for (int step = 0;; ++step) {
        runScript(sim, "dump\n", &dump);
        board = BotBoard();
        if (!readBoard(dump, board)) return -1000.0;
        if (step >= depth || board.bWon || board.bOver || (!board.bTimed && board.movesLeft <= 0) ||
            (board.bTimed && board.timeLeft <= 0))
            break;
        const std::vector<BotMove> moves = takenMoves(board, random);
        if (moves.empty()) break;
        if (runScript(sim, swapLine(moves.front()) + (timed ? "run 2\n" : "")) != Simulator::kDone)
            return -1000.0;
    }
    return stateWorth(board);
}

} // namespace

PlanSkill planSkill(int skill) {
    static constexpr PlanSkill kSkills[kMaxSkill + 1] = {{1, 0}, {3, 1}, {4, 2}, {6, 3}, {8, 4}};
    return kSkills[std::clamp(skill, 0, kMaxSkill)];
}

bool boardTakes(const BotMove& move) {
    GameBoard* board = boardOnShow();
    if (board == nullptr) return false;
    const int dir = std::strcmp(move.dir, "up") == 0     ? 1
                    : std::strcmp(move.dir, "down") == 0 ? 2
                    : std::strcmp(move.dir, "left") == 0 ? 3
                                                         : 4;
    return board->canSwapCandy(board->cellIndex(move.c, move.r), dir) > 0;
}

std::vector<BotMove> takenMoves(const BotBoard& board, LevelRandom& random) {
    std::vector<BotMove> moves = rankMoves(board, random);
    moves.erase(std::remove_if(moves.begin(), moves.end(), [](const BotMove& m) { return !boardTakes(m); }),
                moves.end());
    return moves;
}

bool planMove(Simulator& sim, const BotBoard& board, LevelRandom& random, int skill, BotMove& move) {
    std::vector<BotMove> moves = takenMoves(board, random);
    if (moves.empty()) return false;
    const PlanSkill plan = planSkill(skill);
    if (moves.size() > static_cast<size_t>(plan.candidates))
        moves.resize(static_cast<size_t>(plan.candidates));
    move = moves.front();
    if (moves.size() == 1) return true;
    double best = -1e9;
    for (size_t i = 0; i < moves.size(); ++i) {
        int fds[2];
        if (::pipe(fds) != 0) break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const double worth = tryInCopy(sim, moves[i], plan.depth, random, board.bTimed);
            const ssize_t written = ::write(fds[1], &worth, sizeof worth);
            std::_Exit(written == static_cast<ssize_t>(sizeof worth) ? 0 : 1);
        }
        ::close(fds[1]);
        double worth = -1e9;
        if (pid > 0) {
            if (::read(fds[0], &worth, sizeof worth) != static_cast<ssize_t>(sizeof worth)) worth = -1e9;
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
        ::close(fds[0]);
        // The simple player's order breaks ties.
        worth -= 0.01 * static_cast<double>(i);
        if (worth > best) {
            best = worth;
            move = moves[i];
        }
    }
    return true;
}
