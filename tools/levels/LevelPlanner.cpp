// Making the plan of one level from the design.
#include "LevelPlanner.h"

#include "BoardFlow.h"
#include "BoardPlacement.h"
#include "LessonBoard.h"
#include "LevelRandom.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// Extra moves a feature's goal asks for, on top of the chapter's budget.
constexpr int kExtraMoves[] = {
    0,             // Colour
    1,             // Line
    2,             // Bomb
    4,             // Same
    6, 6, 6, 7, 7, // the combinations
    0,             // Timed
    1,             // Stone
    2,             // Layers
    2,             // Jelly
    1,             // Lock
    4,             // Fruit
    4,             // Fruit2
    1,             // Chocolate
    1,             // Oil
    1,             // OilStone
    2,             // MoveStone
    0,             // TimeBomb
    1,             // Channel
    1,             // Road
    0,             // Bar
    4,             // Cake
    5,             // Pie
    0,             // Tools
    0,             // Monster
};
static_assert(sizeof(kExtraMoves) / sizeof(kExtraMoves[0]) == static_cast<size_t>(Feature::Count),
              "one entry per feature");

bool isCombo(Feature f) {
    return f == Feature::ComboBombLine || f == Feature::ComboSameLine || f == Feature::ComboBombBomb ||
           f == Feature::ComboSameSame || f == Feature::ComboSameBomb;
}

bool hasIn(const std::vector<Feature>& list, Feature f) {
    return std::find(list.begin(), list.end(), f) != list.end();
}

// Pairs that make no sense together: the monster's cage is made of stones and sits where drop items
// leave; one combination goal at a time; pass channels and roads both want the middle rows.
bool clashes(Feature a, Feature b) {
    auto pair = [&](Feature x, Feature y) { return (a == x && b == y) || (a == y && b == x); };
    return pair(Feature::Monster, Feature::Stone) || pair(Feature::Monster, Feature::Fruit) ||
           pair(Feature::Monster, Feature::Fruit2) || pair(Feature::Channel, Feature::Road) ||
           (isCombo(a) && isCombo(b));
}

int roundTo(double value, int step) {
    return static_cast<int>(std::lround(value / step)) * step;
}

std::vector<Feature> drawFeatures(const LevelDesign& design, const ChapterDesign& chapter, int level,
                                  LevelRandom& random) {
    std::vector<Feature> candidates;
    std::vector<int> weights;
    for (int i = 0; i < static_cast<int>(Feature::Count); ++i) {
        const Feature f = static_cast<Feature>(i);
        const int lesson = design.lessonLevel(f);
        if (f == Feature::Colour || f == Feature::Timed || f == Feature::Layers || lesson == 0 ||
            lesson >= level)
            continue;
        candidates.push_back(f);
        // What was taught a short while ago comes back more often, so it is practised; the monster,
        // which can end a level at once, stays a rare guest.
        // Combination goals ask a lot, so they come back less often than the rest.
        const int recent = isCombo(f) ? 2 : 5;
        weights.push_back(featureInfo(f).bRare ? 1 : level - lesson <= 12 ? recent : isCombo(f) ? 1 : 2);
    }
    std::vector<Feature> chosen;
    // The first levels of a screen are a breather before it gets going.
    const int want =
        placeOnScreen(level) < 3 ? chapter.mix.min : random.range(chapter.mix.min, chapter.mix.max);
    for (int guard = 0; guard < 40 && static_cast<int>(chosen.size()) < want && !candidates.empty();
         ++guard) {
        int total = 0;
        for (int w : weights)
            total += w;
        int r = random.range(0, total - 1);
        size_t k = 0;
        while (r >= weights[k]) {
            r -= weights[k];
            ++k;
        }
        const Feature f = candidates[k];
        candidates.erase(candidates.begin() + static_cast<long>(k));
        weights.erase(weights.begin() + static_cast<long>(k));
        bool ok = true;
        for (Feature c : chosen)
            ok = ok && !clashes(c, f);
        if (ok) chosen.push_back(f);
    }
    return chosen;
}

struct Counts {
    int stones = 0, oilStones = 0, chocolate = 0, moveStones = 0, locks = 0, oil = 0, jelly = 0;
    int timeBombs = 0, tools = 0, cakes = 0, pies = 0, bars = 0;
};

void resetBoard(LevelPlan& plan, const ShapeDesign& shape) {
    plan.rows = shape.rows;
    plan.cols = shape.cols;
    plan.map = shape.map;
    for (auto& column : plan.symbol)
        column.fill("*");
    plan.jelly = plan.lock = plan.oil = plan.tool = plan.timer = plan.covered = plan.onRoad = PlanGrid{};
    plan.helpScreen = PlanGrid{};
    plan.spawns.clear();
    plan.exits.clear();
    plan.channels.clear();
    plan.bars.clear();
    plan.roads.clear();
    plan.taughtCells.clear();
    plan.radioMoveStone1 = plan.radioMoveStone2 = plan.bombTimerMoves = plan.radioBombTimer = 0;
    plan.radioTool = {};
    plan.bHelp = false;
}

int countSymbols(const LevelPlan& plan, const std::vector<Cell>& cells, const char* letters) {
    int n = 0;
    for (const Cell& c : cells)
        n += plan.symbol[c.col][c.row].size() == 1 &&
             std::string(letters).find(plan.symbol[c.col][c.row][0]) != std::string::npos;
    return n;
}

// Places every board feature; false when one of them found no room or the refill check fails.
bool placeFeatures(LevelPlan& plan, const ChapterDesign& chapter, int maxLayer, const Counts& counts,
                   Feature taught, LevelRandom& random, LevelGoals& goals) {
    BoardPlacement place(plan, random);
    const std::vector<Feature>& f = plan.features;
    auto remember = [&](Feature feature, const std::vector<Cell>& cells) {
        if (feature == taught) plan.taughtCells.insert(plan.taughtCells.end(), cells.begin(), cells.end());
    };
    layOutFlow(plan);
    if (hasIn(f, Feature::Fruit) || hasIn(f, Feature::Fruit2)) place.placeExits();
    if (hasIn(f, Feature::Monster)) {
        const std::vector<Cell> cells = place.placeMonster(std::clamp(maxLayer, 2, 4));
        if (cells.empty()) return false;
        remember(Feature::Monster, cells);
    }
    if (hasIn(f, Feature::Road)) {
        const std::vector<Cell> cells = place.placeRoad();
        if (cells.empty()) return false;
        remember(Feature::Road, cells);
    }
    if (hasIn(f, Feature::Cake)) {
        const std::vector<Cell> cells = place.placeSquares(counts.cakes, "G");
        if (cells.empty()) return false;
        goals.stone[2] = static_cast<int>(cells.size()) / 4;
        remember(Feature::Cake, cells);
    }
    if (hasIn(f, Feature::Pie)) {
        const std::vector<Cell> cells = place.placeSquares(counts.pies, "M");
        if (cells.empty()) return false;
        goals.stone[3] = static_cast<int>(cells.size()) / 4;
        remember(Feature::Pie, cells);
    }
    if (hasIn(f, Feature::Stone) || hasIn(f, Feature::Layers)) {
        // The lesson on layered stones shows nothing but layered ones.
        const std::vector<Cell> cells =
            place.placeStones(counts.stones, taught == Feature::Layers ? 2 : 1, maxLayer);
        if (cells.empty()) return false;
        goals.stone[0] = static_cast<int>(cells.size());
        remember(hasIn(f, Feature::Layers) ? Feature::Layers : Feature::Stone, cells);
    }
    if (hasIn(f, Feature::OilStone)) {
        const std::vector<Cell> cells = place.placeOilStones(counts.oilStones);
        if (cells.empty()) return false;
        goals.stone[1] = static_cast<int>(cells.size());
        remember(Feature::OilStone, cells);
    }
    if (hasIn(f, Feature::Chocolate)) {
        const std::vector<Cell> cells = place.placeChocolate(counts.chocolate, chapter.chapter >= 9);
        if (cells.empty()) return false;
        remember(Feature::Chocolate, cells);
    }
    if (hasIn(f, Feature::MoveStone)) {
        const std::vector<Cell> cells = place.placeMoveStones(counts.moveStones, chapter.chapter >= 7);
        if (cells.empty()) return false;
        // A two-layer falling stone becomes a one-layer one when hit; both count once when cleared.
        goals.moveStone = countSymbols(plan, cells, "JK") + (plan.radioMoveStone1 > 0 ? 3 : 0);
        remember(Feature::MoveStone, cells);
    }
    if (hasIn(f, Feature::Lock)) {
        const std::vector<Cell> cells = place.placeLocks(counts.locks, chapter.chapter >= 6 ? 2 : 1);
        if (cells.empty()) return false;
        goals.lock = static_cast<int>(cells.size());
        remember(Feature::Lock, cells);
    }
    if (hasIn(f, Feature::Oil)) {
        const std::vector<Cell> cells = place.placeOil(counts.oil, chapter.chapter >= 6 ? 2 : 1);
        if (cells.empty()) return false;
        remember(Feature::Oil, cells);
    }
    if (hasIn(f, Feature::Jelly)) {
        const std::vector<Cell> cells = place.placeJelly(counts.jelly, chapter.chapter >= 5 ? 2 : 1);
        if (cells.empty()) return false;
        goals.jelly = true;
        remember(Feature::Jelly, cells);
    }
    if (hasIn(f, Feature::TimeBomb)) {
        const std::vector<Cell> cells = place.placeTimeBombs(counts.timeBombs, plan.moves);
        if (cells.empty()) return false;
        remember(Feature::TimeBomb, cells);
    }
    if (hasIn(f, Feature::Tools)) {
        const std::vector<Cell> cells = place.placeTools(
            counts.tools, hasIn(f, Feature::Same) || chapter.chapter >= 8, plan.seconds == 0);
        if (cells.empty()) return false;
        remember(Feature::Tools, cells);
    }
    if (hasIn(f, Feature::Bar)) {
        const std::vector<Cell> cells = place.placeBars(counts.bars);
        if (cells.empty()) return false;
        remember(Feature::Bar, cells);
    }
    if (taught == Feature::Channel) {
        // The receiving ends: a line there is refilled through the channels at once.
        std::vector<Cell> ends;
        for (const Channel& c : plan.channels)
            ends.push_back(c.lower);
        if (ends.empty()) return false;
        remember(Feature::Channel, ends);
    }
    if (taught == Feature::Fruit || taught == Feature::Fruit2) {
        const std::vector<Cell> cells = place.placeDropItem(taught == Feature::Fruit ? "X" : "Y");
        if (cells.empty()) return false;
        remember(taught, cells);
    }
    return everyCellFed(plan);
}

int sumSymbolLayers(const LevelPlan& plan) {
    int layers = 0;
    for (int col = 0; col < plan.cols; ++col)
        for (int row = 0; row < plan.rows; ++row) {
            const std::string& s = plan.symbol[col][row];
            if (s.size() == 1 && s[0] >= 'A' && s[0] <= 'E') layers += s[0] - 'A' + 1;
        }
    return layers;
}

int gridCount(const PlanGrid& grid, const LevelPlan& plan, bool layers) {
    int n = 0;
    for (int col = 0; col < plan.cols; ++col)
        for (int row = 0; row < plan.rows; ++row)
            n += grid[col][row] > 0 ? (layers ? grid[col][row] : 1) : 0;
    return n;
}

// Pieces of one colour the simple player clears a move when that colour is asked for: fewer when
// more colours share the board.
double colourPerMove(int colours) {
    return colours <= 4 ? 3.6 : colours == 5 ? 2.7 : 2.1;
}

// About how many moves the goals other than colours take a steady player: each goal's own share,
// the hardest in full and the others in part, since one move often serves several goals.
double elementEffort(const LevelPlan& plan) {
    const LevelGoals& g = plan.goals;
    std::vector<double> parts;
    if (g.jelly) parts.push_back(gridCount(plan.jelly, plan, true) / 2.2);
    if (g.stone[0] > 0) parts.push_back(sumSymbolLayers(plan) / 1.8);
    if (g.stone[1] > 0) parts.push_back(g.stone[1] / 1.5);
    if (g.lock > 0) parts.push_back(g.lock / 1.0);
    // Specials come from long lines and shapes, rarer the more colours share the board.
    const double rarity = plan.colours <= 4 ? 0.7 : plan.colours == 5 ? 1.0 : 1.5;
    parts.push_back((g.line * 4.0 + g.bomb * 7.0 + g.same * 12.0) * rarity);
    parts.push_back((g.bombLine + g.bombBomb + g.sameLine + g.sameBomb + g.sameSame) * 18.0 * rarity);
    parts.push_back((g.fruit12 + g.fruit13) * 6.0);
    parts.push_back(g.stone[2] * 8.0 + g.stone[3] * 10.0 + g.moveStone * 3.0);
    double most = 0, sum = 0;
    for (double p : parts) {
        most = std::max(most, p);
        sum += p;
    }
    return most + 0.35 * (sum - most);
}

// The colour goals' share of the moves.
double colourEffort(const LevelPlan& plan) {
    double most = 0, sum = 0;
    for (int c : plan.goals.colour) {
        const double e = c / colourPerMove(plan.colours);
        most = std::max(most, e);
        sum += e;
    }
    return most + 0.5 * (sum - most);
}

void setStars(LevelPlan& plan, int moves, int chapter) {
    const LevelGoals& g = plan.goals;
    int colourPieces = 0;
    for (int c : g.colour)
        colourPieces += c;
    // The score of a won play is what the moves played scored plus the bonus phase, in which every
    // move left over (one shot per ten seconds left) fires a special; a move left scores more than a
    // move played. The expected play spends about the goals' effort and keeps the rest for the
    // bonus: the second star lies a little under it, the third above it, and the first at a win on
    // the last move.
    const double perMove = plan.colours <= 4 ? 1300.0 : plan.colours == 5 ? 1000.0 : 800.0;
    const double perLeft = plan.colours <= 4 ? 3400.0 : plan.colours == 5 ? 3200.0 : 2700.0;
    const double budget = plan.seconds > 0 ? plan.seconds / 4.0 : static_cast<double>(moves);
    const double elements = colourPieces * 20.0 + gridCount(plan.jelly, plan, true) * 1000.0 +
                            sumSymbolLayers(plan) * 100.0 + gridCount(plan.lock, plan, true) * 100.0 +
                            gridCount(plan.oil, plan, true) * 100.0 + g.stone[1] * 100.0 + g.line * 520.0 +
                            g.bomb * 1020.0 + g.same * 1500.0 +
                            (g.bombLine + g.bombBomb + g.sameLine + g.sameBomb + g.sameSame) * 3000.0 +
                            g.stone[2] * 400.0 + g.stone[3] * 2400.0 + g.moveStone * 100.0;
    // A timed level's bonus counts one shot per ten seconds left, two or three moves' worth.
    const double leftWorth = plan.seconds > 0 ? perLeft * 4.0 / 10.0 : perLeft;
    const double effort = std::min(budget, std::max(elementEffort(plan), colourEffort(plan)) + 1.0);
    const double expected = elements + effort * perMove + (budget - effort) * leftWorth;
    const double lastMove = elements + budget * perMove;
    plan.stars[0] = std::max(1000, roundTo(std::min(lastMove * 0.6, expected * 0.5), 500));
    // Later screens ask more of the second and third stars.
    const double later = chapter - 1;
    plan.stars[1] = std::max(plan.stars[0] + 500, roundTo(expected * (1.1 + 0.01 * later), 500));
    plan.stars[2] = std::max(plan.stars[1] + 1000, roundTo(expected * (1.55 + 0.015 * later), 500));
}

} // namespace

bool makeLevelPlan(const LevelDesign& design, int level, LevelPlan& plan, std::string& error) {
    plan = LevelPlan();
    plan.level = level;
    const int screen = levelMapScreen(level);
    if (screen < 1 || design.chapters.size() != kMapScreens) {
        error = "level " + std::to_string(level) + " lies on no map screen";
        return false;
    }
    const ChapterDesign& chapter = design.chapters[static_cast<size_t>(screen - 1)];
    const LessonDesign* lesson = design.lessonAt(level);
    static const std::map<std::string, std::string> kNoOverrides;
    const auto found = design.overrides.find(level);
    const std::map<std::string, std::string>& hand =
        found != design.overrides.end() ? found->second : kNoOverrides;
    auto handInt = [&](const char* key, int fallback) {
        const auto it = hand.find(key);
        return it == hand.end() ? fallback : std::atoi(it->second.c_str());
    };
    auto unlocked = [&](Feature f) {
        const int l = design.lessonLevel(f);
        return l != 0 && l < level;
    };

    // Each level draws from its own seed: changing one level's design leaves the others as they are.
    LevelRandom random(0x5A3Du + 7919u * static_cast<uint32_t>(level));
    const int place = placeOnScreen(level);
    const double progress = kMapSize[screen] > 1 ? static_cast<double>(place) / (kMapSize[screen] - 1) : 0.0;
    double demand = chapter.demand / 100.0 * (0.92 + 0.16 * progress);

    std::vector<Feature> features;
    if (lesson != nullptr) {
        features.push_back(lesson->feature);
        plan.bLesson = true;
        demand *= 0.8;
    } else if (hand.count("mix") != 0) {
        std::istringstream in(hand.at("mix"));
        std::string name;
        while (std::getline(in, name, ','))
            if (name != "none") {
                const Feature f = featureByName(name);
                if (f == Feature::Count) {
                    error = "level " + std::to_string(level) + ": unknown feature " + name;
                    return false;
                }
                features.push_back(f);
            }
    } else {
        features = drawFeatures(design, chapter, level, random);
    }

    const bool timed =
        lesson != nullptr
            ? lesson->feature == Feature::Timed
            : hand.count("seconds") != 0 || (hand.count("moves") == 0 && unlocked(Feature::Timed) &&
                                             chapter.timedEvery > 0 && (place + 1) % chapter.timedEvery == 0);
    if (timed) {
        // A time bomb counts moves; on a timed level it would only confuse.
        features.erase(std::remove(features.begin(), features.end(), Feature::TimeBomb), features.end());
        if (!hasIn(features, Feature::Timed)) features.push_back(Feature::Timed);
    }

    int moves = random.range(chapter.moves.min, chapter.moves.max) + (lesson != nullptr ? 2 : 0);
    for (Feature f : features)
        moves += kExtraMoves[static_cast<int>(f)];
    moves = handInt("moves", moves);
    const bool breather = place < 3;
    plan.colours = handInt("colours", lesson != nullptr || breather
                                          ? chapter.colours.min
                                          : random.range(chapter.colours.min, chapter.colours.max));

    const int maxLayer = lesson != nullptr && lesson->feature == Feature::Layers ? 3
                         : unlocked(Feature::Layers)                             ? chapter.layers
                                                                                 : 1;
    const int ch = chapter.chapter;
    Counts counts;
    counts.stones = lesson ? 6 : std::min(14, 4 + ch / 3 + random.range(0, 3));
    counts.oilStones = lesson ? 6 : 3 + ch / 4 + random.range(0, 2);
    counts.chocolate = lesson ? 2 : 2 + (ch >= 8 ? 1 : 0) + random.range(0, 1);
    counts.moveStones = lesson ? 2 : 2 + random.range(0, 2);
    counts.locks = lesson ? 6 : std::min(14, 4 + ch / 3 + random.range(0, 3));
    counts.oil = lesson ? 6 : std::min(14, 4 + ch / 3 + random.range(0, 3));
    counts.jelly = lesson ? 12 : std::min(30, 10 + ch + random.range(0, 6));
    counts.timeBombs = lesson ? 2 : 1 + (ch >= 8 ? 1 : 0) + random.range(0, 1);
    counts.tools = lesson ? 2 : 1 + random.range(0, 1);
    counts.cakes = lesson ? 1 : 1 + (ch >= 10 && random.chance(50) ? 1 : 0);
    counts.pies = lesson ? 1 : 1 + (ch >= 10 && random.chance(50) ? 1 : 0);
    counts.bars = lesson ? 2 : 2 + random.range(0, 2);

    // The board: the shape, then the elements; a layout that leaves a cell without supply is drawn
    // again, and after too many tries the last element mixed in is left out.
    for (;;) {
        const ShapeDesign* shape = nullptr;
        if (lesson != nullptr)
            shape = design.shape(lesson->shape);
        else if (hand.count("shape") != 0)
            shape = design.shape(hand.at("shape"));
        else {
            std::vector<const ShapeDesign*> pool;
            if (hasIn(features, Feature::Channel)) {
                for (const ShapeDesign& s : design.shapes)
                    if (s.bSplit) pool.push_back(&s);
            } else {
                for (const std::string& name : chapter.shapes)
                    if (design.shape(name) != nullptr && !design.shape(name)->bSplit)
                        pool.push_back(design.shape(name));
            }
            if (!pool.empty()) shape = random.pick(pool);
        }
        if (shape == nullptr) {
            error = "level " + std::to_string(level) + ": no board shape to use";
            return false;
        }
        if (shape->bSplit && !hasIn(features, Feature::Channel) && lesson == nullptr) {
            error = "level " + std::to_string(level) + ": shape " + shape->name + " needs pass channels";
            return false;
        }
        plan.shapeName = shape->name;
        plan.features = features;
        plan.moves = timed ? 0 : moves;
        plan.seconds = timed ? handInt("seconds", roundTo(moves * chapter.secondsPerMove, 5)) : 0;

        bool placed = false;
        for (int attempt = 0; attempt < 30 && !placed; ++attempt) {
            resetBoard(plan, *shape);
            plan.goals = LevelGoals();
            if (hasIn(features, Feature::MoveStone) && lesson == nullptr && ch >= 6 && random.chance(50))
                plan.radioMoveStone1 = 1;
            if (hasIn(features, Feature::TimeBomb) && lesson == nullptr && ch >= 7) {
                plan.radioBombTimer = 1;
                plan.bombTimerMoves = std::clamp(moves * 2 / 3, 10, 25) + 2;
            }
            if (timed && unlocked(Feature::Tools))
                plan.radioTool[7] = 1; // pieces with five extra seconds now and then
            placed = placeFeatures(plan, chapter, maxLayer, counts, lesson ? lesson->feature : Feature::Count,
                                   random, plan.goals);
        }
        if (placed) break;
        if (lesson != nullptr || features.empty()) {
            error = "level " + std::to_string(level) + ": the board " + shape->name +
                    " has no room for its elements";
            return false;
        }
        // Leave out the last element that goes on the board.
        bool left = false;
        for (size_t i = features.size(); i-- > 0 && !left;)
            if (featureInfo(features[i]).bBoardElement) {
                features.erase(features.begin() + static_cast<long>(i));
                left = true;
            }
        if (!left) {
            error = "level " + std::to_string(level) + ": the board " + shape->name + " cannot be refilled";
            return false;
        }
    }

    // A hand-tuned level asks its goals at a share of the demand (percent).
    demand *= handInt("demand", 100) / 100.0;

    // Goals that need no element on the board.
    LevelGoals& g = plan.goals;
    const int scaled = std::max(1, static_cast<int>(std::lround(moves * demand)));
    if (hasIn(features, Feature::Line)) g.line = lesson ? 2 : std::clamp(scaled / 8, 1, 6);
    if (hasIn(features, Feature::Bomb)) g.bomb = lesson ? 2 : std::clamp(scaled / 12, 1, 4);
    if (hasIn(features, Feature::Same)) g.same = lesson ? 1 : std::clamp(scaled / 20, 1, 2);
    const int combos = 1;
    if (hasIn(features, Feature::ComboBombLine)) g.bombLine = combos;
    if (hasIn(features, Feature::ComboSameLine)) g.sameLine = combos;
    if (hasIn(features, Feature::ComboBombBomb)) g.bombBomb = combos;
    if (hasIn(features, Feature::ComboSameSame)) g.sameSame = 1;
    if (hasIn(features, Feature::ComboSameBomb)) g.sameBomb = 1;
    if (hasIn(features, Feature::Fruit)) g.fruit12 = lesson ? 2 : 2 + (ch >= 8 ? 1 : 0);
    if (hasIn(features, Feature::Fruit2)) g.fruit13 = lesson ? 2 : 2 + (ch >= 12 ? 1 : 0);

    // A budget far beyond what the board's own goals take makes a level a walk-over: the budget is
    // brought down to what they take at the chapter's demand, never below a handful of moves.
    const double effort = elementEffort(plan);
    if (effort > 0.5 && hand.count("moves") == 0 && hand.count("seconds") == 0) {
        // A timed level also spends the seconds the pieces take to fall.
        const int fair =
            std::max(timed ? 12 : 8, static_cast<int>(std::ceil(effort / std::min(0.95, demand))) + 2);
        if (fair < moves) {
            moves = fair;
            plan.moves = timed ? 0 : moves;
            plan.seconds = timed ? roundTo(moves * chapter.secondsPerMove, 5) : 0;
        }
    }

    // Colour goals: always when nothing else is asked, sometimes beside other goals.
    int colourGoals = 0;
    if (g.count() == 0)
        colourGoals = (lesson == nullptr && ch >= 2 && random.chance(50)) ? 2 : 1;
    else if (lesson == nullptr && g.count() < 3 && ch >= 2 && random.chance(35))
        colourGoals = 1;
    colourGoals = std::min(colourGoals, 4 - g.count());
    std::vector<int> palette;
    for (int c = 0; c < plan.colours; ++c)
        palette.push_back(c);
    random.shuffle(palette);
    const double perMove = colourPerMove(plan.colours);
    for (int i = 0; i < colourGoals; ++i) {
        const double share = colourGoals == 1 ? 1.0 : 0.7;
        g.colour[static_cast<size_t>(palette[static_cast<size_t>(i)])] =
            std::clamp(static_cast<int>(std::lround(moves * demand * share * perMove)), 8, 70);
    }
    if (g.count() < 1 || g.count() > 4) {
        error = "level " + std::to_string(level) + " has " + std::to_string(g.count()) + " goals";
        return false;
    }

    // Hand-tuned slack: moves (or their seconds) beyond what the goals were sized for.
    const int extra = handInt("extra", 0);
    if (extra != 0) {
        moves = std::max(timed ? 8 : 5, moves + extra);
        plan.moves = timed ? 0 : moves;
        plan.seconds = timed ? roundTo(moves * chapter.secondsPerMove, 5) : 0;
    }

    setStars(plan, moves, ch);
    // Star scores measured against the wins of the everyday player: the second and third star as a
    // share (percent) of the drawn ones, kept in order.
    const int star2 = handInt("star2", 100), star3 = handInt("star3", 100);
    if (star2 != 100)
        plan.stars[1] = std::max(plan.stars[0] + 500, roundTo(plan.stars[1] * star2 / 100.0, 500));
    if (star3 != 100) plan.stars[2] = roundTo(plan.stars[2] * star3 / 100.0, 500);
    plan.stars[2] = std::max(plan.stars[1] + 1000, plan.stars[2]);

    if (lesson != nullptr) {
        bool made = false;
        for (int attempt = 0; attempt < 5 && !made; ++attempt)
            made = makeLessonBoard(plan, *lesson, random);
        if (!made) {
            error = "level " + std::to_string(level) + ": no move of the lesson fits its board";
            return false;
        }
    }
    return true;
}
