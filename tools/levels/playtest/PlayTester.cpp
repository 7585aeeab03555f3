// A simple player for the headless simulator.
#include "PlayTester.h"

#include "BotBoard.h"
#include "Planner.h"

#include "LevelRandom.h"
#include "Simulator.h"
#include "board/CandyBlock.h"
#include "board/GameBoard.h"
#include "level/LevelReader.h"
#include "platform/core/Director.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Label.h"
#include "platform/core/ProgressBar.h"
#include "platform/core/Rand48.h"
#include "platform/core/Scene.h"
#include "play/GameLayer.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

namespace {

int colourOf(int kind) {
    if (kind >= 0 && kind <= 5) return kind;
    if (kind >= 6 && kind <= 23) return (kind - 6) / 3;
    if (kind >= 36 && kind <= 41) return kind - 36;
    return -1;
}

bool movable(const BotCell* c) {
    if (c == nullptr || c->bHole || c->kind < 0 || c->bMasked || c->bFrame) return false;
    const int k = c->kind;
    return !(k == 26 || k == 29 || k == 30 || (k >= 31 && k <= 35));
}

// The dump's members (nullptr when missing), read with the fast in-memory parser: the player reads
// one dump a turn, and many turns are played.
const rapidjson::Value* memberOf(const rapidjson::Value* object, const char* key) {
    if (object == nullptr || !object->IsObject()) return nullptr;
    const auto it = object->FindMember(key);
    return it == object->MemberEnd() ? nullptr : &it->value;
}

int intOf(const rapidjson::Value* object, const char* key, int fallback = 0) {
    const rapidjson::Value* v = memberOf(object, key);
    return v != nullptr && v->IsInt64() ? static_cast<int>(v->GetInt64()) : fallback;
}

// The items of an array member (none when it is missing or not an array).
rapidjson::Value::ConstValueIterator itemsBegin(const rapidjson::Value* array) {
    return array != nullptr && array->IsArray() ? array->Begin() : nullptr;
}
rapidjson::Value::ConstValueIterator itemsEnd(const rapidjson::Value* array) {
    return array != nullptr && array->IsArray() ? array->End() : nullptr;
}

// One cell of the dump, in one walk over its members (the dump names each once) rather than a
// search for each: the player reads every cell of every state it sees. What a cell leaves out keeps
// the defaults of a playable cell with no piece.
void readCell(const rapidjson::Value& item, int& c, int& r, BotCell& cell) {
    cell.bHole = false;
    if (!item.IsObject()) return;
    for (auto m = item.MemberBegin(); m != item.MemberEnd(); ++m) {
        const char* key = m->name.GetString();
        const bool whole = m->value.IsInt64();
        const int value = whole ? static_cast<int>(m->value.GetInt64()) : 0;
        if (std::strcmp(key, "c") == 0) {
            c = value;
        } else if (std::strcmp(key, "r") == 0) {
            r = value;
        } else if (std::strcmp(key, "hole") == 0) {
            cell.bHole = value != 0;
        } else if (std::strcmp(key, "piece") == 0) {
            cell.kind = whole ? value : -1;
        } else if (std::strcmp(key, "special") == 0) {
            cell.special = value;
        } else if (std::strcmp(key, "lock") == 0 || std::strcmp(key, "oil") == 0) {
            cell.bMasked = true;
        } else if (std::strcmp(key, "frame") == 0) {
            cell.bFrame = true;
            cell.frameKind = whole ? value : -1;
        } else if (std::strcmp(key, "cover") == 0) {
            cell.bCover = true;
        }
    }
}

} // namespace

bool readBoard(const std::string& dump, BotBoard& board) {
    // Parsed in place in a copy of the text: its names and strings are not copied again.
    std::string text = dump;
    rapidjson::Document root;
    root.ParseInsitu(&text[0]);
    if (root.HasParseError() || !root.IsObject()) return false;
    const rapidjson::Value* o = &root;
    board.rows = intOf(o, "rows");
    board.cols = intOf(o, "cols");
    board.movesLeft = intOf(o, "moves_left");
    board.timeLeft = intOf(o, "time_left");
    board.stars = intOf(o, "stars");
    board.score = intOf(o, "score");
    const rapidjson::Value* mode = memberOf(o, "mode");
    board.bTimed = mode != nullptr && mode->IsString() && std::string(mode->GetString()) == "time";
    const rapidjson::Value* flags = memberOf(o, "flags");
    board.bWon = intOf(flags, "g_GameWin") != 0;
    board.bOver = intOf(flags, "g_GameOver") != 0;
    board.goalKinds.clear();
    board.goals.clear();
    const rapidjson::Value* goals = memberOf(o, "goals");
    for (auto it = itemsBegin(goals); it != itemsEnd(goals); ++it) {
        const rapidjson::Value* item = it;
        const int done = intOf(item, "done"), need = intOf(item, "need");
        board.goals.push_back(BotGoal{intOf(item, "kind"), done, need});
        if (done < need) {
            board.goalKinds.push_back(intOf(item, "kind"));
            if (board.worstGoal < 0 ||
                static_cast<long>(done) * board.worstNeed < static_cast<long>(board.worstDone) * need) {
                board.worstGoal = intOf(item, "kind");
                board.worstDone = done;
                board.worstNeed = need;
            }
        }
    }
    board.cells.assign(static_cast<size_t>(board.rows * board.cols), BotCell());
    const rapidjson::Value* cells = memberOf(o, "cells");
    for (auto it = itemsBegin(cells); it != itemsEnd(cells); ++it) {
        int c = 0, r = 0;
        BotCell cell;
        readCell(*it, c, r, cell);
        if (c < 0 || r < 0 || c >= board.cols || r >= board.rows) continue;
        board.cells[static_cast<size_t>(r * board.cols + c)] = cell;
    }
    return true;
}

double BotBoard::progress() const {
    if (goals.empty()) return bWon ? 1.0 : 0.0;
    double sum = 0;
    for (const BotGoal& g : goals)
        sum += g.need <= 0 ? 1.0 : std::min(1.0, static_cast<double>(g.done) / g.need);
    return sum / static_cast<double>(goals.size());
}

int BotBoard::frameWork() const {
    int work = 0;
    for (const BotCell& cell : cells) {
        if (cell.frameKind >= 46 && cell.frameKind <= 57)
            work += 2 - (cell.frameKind - 46) % 3;
        else if ((cell.frameKind == 44 || cell.frameKind == 76) && cell.kind >= 0)
            ++work;
    }
    return work;
}

namespace {

// The cells a line through (c, r) would clear if the cell held kind, the other cell of the swap
// holding otherKind; empty when no line forms.
std::vector<std::pair<int, int>> lineThrough(const BotBoard& b, int c, int r, int kind, int otherC,
                                             int otherR, int otherKind, int* longest = nullptr,
                                             int* axes = nullptr) {
    std::vector<std::pair<int, int>> out;
    if (longest != nullptr) *longest = 0;
    if (axes != nullptr) *axes = 0;
    const int colour = colourOf(kind);
    if (colour < 0) return out;
    auto colourAt = [&](int x, int y) {
        if (x == otherC && y == otherR) return colourOf(otherKind);
        const BotCell* cell = b.at(x, y);
        if (cell == nullptr || cell->bHole || cell->kind < 0) return -1;
        return colourOf(cell->kind);
    };
    for (int axis = 0; axis < 2; ++axis) {
        // How far the colour runs each way, then the run's cells in the order walked: the cell,
        // those before it, those after it.
        int reach[2] = {0, 0};
        for (int side = 0; side < 2; ++side) {
            const int dir = side == 0 ? -1 : 1;
            while (colourAt(c + (axis == 0 ? dir * (reach[side] + 1) : 0),
                            r + (axis == 1 ? dir * (reach[side] + 1) : 0)) == colour)
                ++reach[side];
        }
        const int length = 1 + reach[0] + reach[1];
        if (length >= 3) {
            out.emplace_back(c, r);
            for (int side = 0; side < 2; ++side) {
                const int dir = side == 0 ? -1 : 1;
                for (int k = 1; k <= reach[side]; ++k)
                    out.emplace_back(c + (axis == 0 ? dir * k : 0), r + (axis == 1 ? dir * k : 0));
            }
            if (longest != nullptr) *longest = std::max(*longest, length);
            if (axes != nullptr) ++*axes;
        }
    }
    return out;
}

bool wants(const BotBoard& b, int kind) {
    return std::find(b.goalKinds.begin(), b.goalKinds.end(), kind) != b.goalKinds.end();
}

// What clearing these cells is worth: pieces, more for goal colours, jelly under them, masks on
// them and obstacles next to them, and a special for a long line.
int worth(const BotBoard& b, const std::vector<std::pair<int, int>>& cells, int kind) {
    if (cells.empty()) return 0;
    int value = static_cast<int>(cells.size()) + (cells.size() >= 4 ? 4 : 0);
    for (int goal : b.goalKinds)
        if (goal == colourOf(kind)) value += 4;
    for (const auto& [x, y] : cells) {
        const BotCell* cell = b.at(x, y);
        if (cell != nullptr && (cell->bMasked || cell->bCover)) value += 3;
        for (const auto& [dx, dy] : {std::pair<int, int>{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const BotCell* n = b.at(x + dx, y + dy);
            if (n != nullptr && !n->bHole && (n->bFrame || (n->kind >= 26 && n->kind <= 35)))
                value += n->bFrame && (wants(b, 74) || wants(b, 75)) ? 5 : 2;
        }
        // A drop item falls when the cells under it clear.
        for (int up = 1; up <= 2; ++up) {
            const BotCell* above = b.at(x, y + up);
            if (above != nullptr && (above->kind == 24 || above->kind == 25) && wants(b, above->kind))
                value += 6;
        }
    }
    return value;
}

// Whether the player fires combinations, colour clearers and wheels by swapping them.
bool s_bCombinations = true;

// What the special a line makes is worth when the goals ask for specials or combinations.
int specialWorth(const BotBoard& b, int longest, int axes) {
    const bool combos =
        wants(b, 68) || wants(b, 69) || wants(b, 70) || wants(b, 71) || wants(b, 72) || wants(b, 73);
    if (longest >= 5) return wants(b, 67) || combos ? 40 : 0; // a colour clearer
    if (axes >= 2) return wants(b, 66) || combos ? 30 : 0;    // a bomb
    if (longest == 4) return wants(b, 65) || combos ? 20 : 0; // a row or column blaster
    return 0;
}

// Whether a cell has a special next to it, not counting the other cell of the swap.
bool besideSpecial(const BotBoard& b, int c, int r, int otherC, int otherR) {
    for (const auto& [dx, dy] : {std::pair<int, int>{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        if (c + dx == otherC && r + dy == otherR) continue;
        const BotCell* n = b.at(c + dx, r + dy);
        if (n != nullptr && !n->bHole && n->special > 0) return true;
    }
    return false;
}

// Whether the board takes the swap of (c, r) with its neighbour right (or up) as a move: the
// board's own answer, so the player never offers one it refuses (a bar between the cells, a piece
// that cannot move) or one that makes no line (the pieces would only go and come back).
bool boardTakes(int c, int r, bool right) {
    GameLayer* layer = GameLayer::getInstance();
    GameBoard* board = layer ? layer->board() : nullptr;
    CandyBlock* piece = board ? board->getCandy(c, r) : nullptr;
    if (piece == nullptr) return false;
    constexpr int32_t kUp = 1, kRight = 4;
    const int32_t code = board->canSwapCandy(piece->getIndex(), right ? kRight : kUp, 0);
    return code != -1 && code != 0;
}

} // namespace

std::vector<BotMove> rankMoves(const BotBoard& b, LevelRandom& random) {
    const bool comboGoal =
        wants(b, 68) || wants(b, 69) || wants(b, 70) || wants(b, 71) || wants(b, 72) || wants(b, 73);
    std::vector<BotMove> moves;
    for (int r = 0; r < b.rows; ++r)
        for (int c = 0; c < b.cols; ++c) {
            const BotCell* a = b.at(c, r);
            if (!movable(a)) continue;
            for (int k = 0; k < 2; ++k) {
                const int nc = c + (k == 0 ? 1 : 0), nr = r + (k == 0 ? 0 : 1);
                const BotCell* n = b.at(nc, nr);
                if (!movable(n)) continue;
                int value = 0;
                const bool combination = (a->special > 0 && n->special > 0) || a->special == 4 ||
                                         n->special == 4 || a->special == 5 || n->special == 5;
                if (combination) {
                    // Two specials make a combination; a colour clearer or wheel with a plain
                    // piece only fires the one, which wastes it while a combination is asked for.
                    const bool both = a->special > 0 && n->special > 0;
                    value = !s_bCombinations ? 0
                            : both           ? (comboGoal ? 150 : 30)
                            : wants(b, 67)   ? 60
                            : comboGoal      ? 3
                                             : 30;
                } else {
                    int longest1 = 0, axes1 = 0, longest2 = 0, axes2 = 0;
                    const auto line1 = lineThrough(b, c, r, n->kind, nc, nr, a->kind, &longest1, &axes1);
                    const auto line2 = lineThrough(b, nc, nr, a->kind, c, r, n->kind, &longest2, &axes2);
                    value = worth(b, line1, n->kind) + worth(b, line2, a->kind);
                    if (value > 0) {
                        const int special1 = specialWorth(b, longest1, axes1);
                        const int special2 = specialWorth(b, longest2, axes2);
                        value += special1 + special2;
                        // A special made beside another one can be swapped with it next.
                        if (comboGoal && special1 > 0 && besideSpecial(b, c, r, nc, nr)) value += 60;
                        if (comboGoal && special2 > 0 && besideSpecial(b, nc, nr, c, r)) value += 60;
                    }
                }
                if (value <= 0 || !boardTakes(c, r, k == 0)) continue;
                value = value * 10 + random.range(0, 9);
                moves.push_back(BotMove{c, r, k == 0 ? "right" : "up", value});
            }
        }
    // Of equal values the first one found stays first.
    std::stable_sort(moves.begin(), moves.end(),
                     [](const BotMove& x, const BotMove& y) { return x.value > y.value; });
    return moves;
}

namespace {

bool chooseMove(const BotBoard& b, LevelRandom& random, BotMove& best) {
    const std::vector<BotMove> moves = rankMoves(b, random);
    if (moves.empty()) return false;
    best = moves.front();
    return true;
}

std::vector<std::string>* s_pTranscript = nullptr;
bool s_bTranscriptScreen = true;

std::string run(Simulator& sim, const std::string& script, int& code) {
    std::istringstream in(script);
    std::ostringstream out, err;
    code = sim.run(in, out, err);
    if (s_pTranscript)
        s_pTranscript->push_back(script + "=> " + std::to_string(code) + "\n" + out.str() + err.str() +
                                 (s_bTranscriptScreen ? describeScene() : std::string()));
    return out.str();
}

PlayResult playLevelOnce(const std::string& assetRoot, int level, uint32_t seed, const PlayOptions& play);
PlayResult playOn(Simulator& sim, int level, uint32_t seed, int skill);

} // namespace

std::string describeScene() {
    zb::Scene* scene = zb::Director::getInstance().getRunningScene();
    if (!scene) return "no scene\n";
    std::vector<zb::Ptr<zb::Node>> nodes;
    scene->collectTree(nodes);
    for (const zb::Ptr<zb::Node>& node : nodes)
        if (auto* layer = dynamic_cast<GameLayer*>(node.get())) layer->readyForReading();
    std::ostringstream text;
    text.precision(9);
    for (const zb::Ptr<zb::Node>& node : nodes) {
        text << node->getName() << ' ' << node->getPosition().x << ',' << node->getPosition().y << ' '
             << node->getScaleX() << ',' << node->getScaleY() << ' ' << node->getRotation() << ' '
             << int(node->getOpacity()) << ' ' << node->isVisible() << ' '
             << node->getNumberOfRunningActions();
        if (const auto* label = dynamic_cast<const zb::Label*>(node.get()))
            text << " \"" << label->getString() << '"';
        if (const auto* bar = dynamic_cast<const zb::ProgressBar*>(node.get()))
            text << " bar " << bar->getPercentage();
        text << '\n';
    }
    return text.str();
}

void setPlayCombinations(bool bPlay) {
    s_bCombinations = bPlay;
}

PlayResult playLevel(const std::string& assetRoot, int level, uint32_t seed, const PlayOptions& play) {
    s_pTranscript = play.pTranscript;
    s_bTranscriptScreen = play.bTranscriptScreen;
    PlayResult result = playLevelOnce(assetRoot, level, seed, play);
    if (s_pTranscript) s_pTranscript->push_back("random " + std::to_string(zb::zlrand48()));
    s_pTranscript = nullptr;
    return result;
}

namespace {

PlayResult playLevelOnce(const std::string& assetRoot, int level, uint32_t seed, const PlayOptions& play) {
    Simulator::Options options;
    options.m_strAssets = assetRoot;
    options.m_bSkipQuietFrames = play.bSkipQuietFrames;
    options.m_bEffectsUnseen = !play.bEffectsShown;
    Simulator sim(options);
    PlayResult result = playOn(sim, level, seed, play.skill);
    result.frames = sim.frames();
    result.framesStepped = sim.framesStepped();
    return result;
}

PlayResult playOn(Simulator& sim, int level, uint32_t seed, int skill) {
    PlayResult result;
    result.level = level;
    result.seed = seed;
    LevelRandom random(seed * 31u + 7u);
    int code = 0;
    result.strScript = "level " + std::to_string(level) + "\nseed " + std::to_string(seed) + "\nstart\n";
    run(sim, result.strScript, code);
    if (code != Simulator::kDone) {
        result.bStuck = true;
        return result;
    }
    int idle = 0;
    // The state a turn starts from, when the turn before already read it (nothing ran since).
    BotBoard next;
    std::string nextDump;
    bool bNextRead = false;
    for (int turn = 0; turn < 400; ++turn) {
        BotBoard board;
        std::string dump;
        if (bNextRead) {
            board = std::move(next);
            dump = std::move(nextDump);
            bNextRead = false;
        } else {
            dump = run(sim, "dump\n", code);
            if (!readBoard(dump, board)) break;
        }
        result.strMode = board.bTimed ? "time" : "moves";
        result.stars = board.stars;
        result.worstGoal = board.worstGoal;
        result.worstDone = board.worstDone;
        result.worstNeed = board.worstNeed;
        if (board.bWon) {
            result.bWon = true;
            result.leftAtWin = board.bTimed ? board.timeLeft : board.movesLeft;
            result.scoreAtWin = board.score;
            // Let the bonus phase finish so the stars are all counted.
            readBoard(run(sim, "settle\ndump\n", code), board);
            if (code == Simulator::kStuck) result.bStuck = true;
            result.stars = board.stars;
            result.score = board.score;
            break;
        }
        if (board.bOver || (!board.bTimed && board.movesLeft <= 0) || (board.bTimed && board.timeLeft <= 0))
            break;
        BotMove move;
        const bool any =
            skill > 0 ? planMove(sim, board, random, skill, move) : chooseMove(board, random, move);
        if (std::getenv("ZEMBRILO_PLAYTEST_TRACE") != nullptr)
            std::fprintf(stderr, "level %d turn %d moves %d time %d goals %zu move %s %d,%d %s\n", level,
                         turn, board.movesLeft, board.timeLeft, board.goalKinds.size(), any ? "yes" : "no",
                         move.c, move.r, move.dir);
        if (!any && std::getenv("ZEMBRILO_PLAYTEST_TRACE") != nullptr)
            std::fprintf(stderr, "%s", dump.c_str());
        if (!any) {
            // No move: the board reshuffles until one turns up; wait for it, but not for ever.
            if (++idle > 30) {
                result.bStuck = true;
                break;
            }
            // Then until the board takes touches again: a reshuffle under way refuses them.
            run(sim, "run 2\nsettle\n", code);
            result.strScript += "run 2\nsettle\n";
            if (code == Simulator::kStuck) {
                result.bStuck = true;
                break;
            }
            continue;
        }
        idle = 0;
        const std::string swap =
            "swap " + std::to_string(move.c) + " " + std::to_string(move.r) + " " + move.dir + "\n";
        run(sim, swap, code);
        result.strScript += swap;
        if (!board.bTimed && code == Simulator::kDone) {
            // A taken swap costs a move (or wins five with the extra-moves piece).
            next = BotBoard();
            nextDump = run(sim, "dump\n", code);
            bNextRead = readBoard(nextDump, next);
            if (bNextRead && next.movesLeft == board.movesLeft && !next.bWon && !next.bOver) {
                ++result.refused;
                if (std::getenv("ZEMBRILO_PLAYTEST_TRACE") != nullptr)
                    std::fprintf(stderr, "level %d seed %u: the board did not take %s", level, seed,
                                 swap.c_str());
            }
        }
        if (code == Simulator::kStuck) {
            result.bStuck = true;
            break;
        }
        ++result.movesUsed;
        if (board.bTimed) {
            run(sim, "run 2\n", code); // a player thinks for about two seconds
            result.strScript += "run 2\n";
        }
    }
    return result;
}

} // namespace

std::string levelFingerprint(const std::string& assetRoot, int level) {
    std::string text;
    if (!zb::FileUtils::readWholeFile(assetRoot + "/" + levelFileName(level), text) || text.empty())
        return "";
    uint32_t h = 2166136261u;
    for (unsigned char c : text)
        h = (h ^ c) * 16777619u;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", h);
    return hex;
}

std::string replayKeptWin(const std::string& assetRoot, int level, const std::string& script,
                          const PlayOptions& play) {
    const std::string expected = levelFingerprint(assetRoot, level);
    if (expected.empty()) return "no made level file";
    const size_t mark = script.find("# level file ");
    if (mark == std::string::npos || script.compare(mark + 13, 8, expected) != 0)
        return "stale: the kept play was won on another version of the level (make the plays again)";
    if (("\n" + script).find("\nlevel " + std::to_string(level) + "\n") == std::string::npos)
        return "the kept play is not a play of level " + std::to_string(level);
    Simulator::Options options;
    options.m_strAssets = assetRoot;
    options.m_bSkipQuietFrames = play.bSkipQuietFrames;
    options.m_bEffectsUnseen = !play.bEffectsShown;
    Simulator sim(options);
    std::istringstream in(script + "\ndump\n");
    std::ostringstream out, err;
    const int code = sim.run(in, out, err);
    if (code != Simulator::kDone)
        return "the simulator stopped with code " + std::to_string(code) + ": " + err.str();
    std::string dump = out.str();
    while (!dump.empty() && dump.back() == '\n')
        dump.pop_back();
    const size_t last = dump.rfind('\n');
    BotBoard board;
    if (!readBoard(last == std::string::npos ? dump : dump.substr(last + 1), board))
        return "no state after the play";
    if (!board.bWon)
        return "the play no longer wins (" + std::to_string(board.movesLeft) + " moves left, goals not met)";
    return "";
}
