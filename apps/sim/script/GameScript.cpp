// The whole game's script commands: fingers, keys, waiting for screens, what is shown and stored.
#include "script/GameScript.h"

#include "app/GameApp.h"
#include "app/Progress.h"
#include "board/BoardModel.h"
#include "board/GameFlags.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Rand48.h"
#include "platform/core/WallClock.h"
#include "play/GoalDialog.h"
#include "script/Recorder.h"
#include "script/Screens.h"
#include "script/ScriptWords.h"
#include "script/StateChecksum.h"
#include "services/ServiceBridge.h"
#include "ui/UiCommon.h"

#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

namespace script {

namespace {

// Plays a script against the running game, turning each line into touches, keys, frames or a line
// of JSON. run() feeds lines to runLine(), which picks out host answers from the raw text and
// splits the rest into words for command(), which hands finger and level commands on. A step that
// fails fills a Failure and returns false, and its code becomes the exit code. Frames pass only
// through the stage: some commands run none, while those that play on the board end in settle().
// Sounds gather in m_lists until a dump prints and clears them.
constexpr long kFramesPerSecond = 60;
// 600 seconds at 60 frames each, so settle() gives up after 36000 frames.
constexpr long kSettleFrames = 600L * kFramesPerSecond;
// Serves both as the default limit of wait-for and as the time openLevel() gives a level screen to
// appear: 1800 frames.
constexpr float kWaitSeconds = 30.0f;
constexpr int kDragFrames = 6;
// A swap lifts the finger this far from the cell's centre, in board units.
constexpr float kSwapReach = 40.0f;

// The dialogs that wait for the player when they are over the level screen.
constexpr const char* kWaitingDialogs[] = {"ShopLayer", "BuyBooster",   "CompleteLayer",
                                           "LoseLayer", "FailureLayer", "PauseLayer",
                                           "RateLayer", "SignLayer",    "Loading"};

// Searches depth first, a node before its children, and returns the first match. An invisible node
// hides its whole subtree, so a hit is visible all the way up to root. The pointer still belongs
// to the tree and should not be kept across a frame.
template <class T> const T* findIn(const zb::Node* root) {
    if (!root || !root->isVisible()) return nullptr;
    if (const auto* hit = dynamic_cast<const T*>(root)) return hit;
    for (const auto& child : root->getChildren())
        if (const T* hit = findIn<T>(child.get())) return hit;
    return nullptr;
}

zb::EventDispatcher& input() {
    return zb::Director::getInstance().getEventDispatcher();
}

bool onShow(const std::string& name) {
    for (const std::string& shown : screensOnShow())
        if (shown == name) return true;
    return false;
}

// The centre is taken in the node's own space and then converted: a node of 100 by 60 gives the
// local point (50, 30), whatever its place or parent.
zb::Vec2 centreOf(const zb::Node& node) {
    const zb::Size& size = node.getContentSize();
    return node.convertToWorldSpace(zb::Vec2(size.width / 2.0f, size.height / 2.0f));
}

} // namespace

// Joins the board's own state with the global flags and the layer's. A picked booster counts as
// not ready, which is why the booster command takes back a refused pick before it settles;
// otherwise settle() could wait out its whole limit.
bool isReadyForMove(const GameLayer& layer) {
    const GameBoard* board = layer.board();
    return board && board->isReadyForMove() && !no_moves_flag && !no_times_flag && !g_GameOver &&
           !g_GamePause && !g_GameWin && layer.selectedBooster() < 0 && !layer.m_bBoosterInUse &&
           !layer.hasFlyingGoals();
}

// The goal display is found by type and counts only in offer mode, so it can't simply be one more
// name in kWaitingDialogs.
bool isDialogWaiting(const GameLayer& layer) {
    if (const GameTagert* goals = findIn<GameTagert>(&layer))
        if (goals->isOfferMode()) return true;
    for (const std::string& shown : screensOnShow())
        for (const char* name : kWaitingDialogs)
            if (shown == name) return true;
    return false;
}

// The first line with words other than a bare recorded-host decides. "recorded-host" then "day 3"
// gives 3, while "seed 5" then "day 3" gives false. `day` is written only on success, so the
// caller's value survives a false.
bool leadingDay(const std::string& text, int& day) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> w = splitWords(line);
        if (w.empty()) continue;
        if (w[0] == "recorded-host" && w.size() == 1) continue;
        long n = 0;
        if (w[0] != "day" || w.size() != 2 || !parseInt(w[1], n) || n < 1 || n > 31) return false;
        day = static_cast<int>(n);
        return true;
    }
    return false;
}

GameScript::GameScript(ScriptStage& stage, GameApp& app) : m_stage(stage), m_app(app) {}

// Queued readings come first, one used up by each call, so the order and number of the game's
// clock reads matter. Once they run out, a seed of zero or more gives seed plus simulated
// milliseconds: seed 5000 at frame 90 reads 5000 + 90 * 1000 / 60 = 6500. Working from the total
// frame count keeps rounding from adding up. With neither, the last reading repeats, 0 at the
// start.
int64_t GameScript::nextClock() {
    if (!m_clockReadings.empty()) {
        m_nLastClock = m_clockReadings.front();
        m_clockReadings.pop_front();
    } else if (m_nSeed >= 0) {
        // The wall clock reads the seed plus the simulated time, so every draw seeded from it repeats.
        m_nLastClock = static_cast<int64_t>(m_nSeed) + static_cast<int64_t>(m_stage.frames()) * 1000 / 60;
    }
    return m_nLastClock;
}

// The source holds `this`, so this object must outlive the clock reads made through it. Installing
// it again is harmless, as the queue and the seed live in the object.
void GameScript::useScriptClock() {
    zb::setWallClockMillisSource([this] { return nextClock(); });
}

// The sink also holds `this` and must not be called after the script is gone.
GameLayer::SoundSink GameScript::soundSink() {
    return [this](const std::string& name) { m_lists.m_vSounds.push_back(name); };
}

// Stops at the first failing line and returns its code; the end of the input and quit both give
// kDone. Blank lines count too, so the number in a message matches the script's text.
int GameScript::run(std::istream& in, std::ostream& out, std::ostream& err) {
    std::string line;
    int lineNo = 0;
    while (!m_bQuit && std::getline(in, line)) {
        ++lineNo;
        Failure failure;
        if (!runLine(line, out, failure)) {
            // Flushed first so that answers already given come out ahead of the message when both
            // streams go to one place.
            out.flush();
            err << "line " << lineNo << ": " << failure.m_strMessage << "\n";
            return failure.m_nCode;
        }
    }
    out.flush();
    return kDone;
}

bool GameScript::runLine(const std::string& line, std::ostream& out, Failure& failure) {
    std::string answer;
    // Host lines are tried on the raw line, before splitWords() would break the answer's text into
    // words.
    if (hostLine(line, answer)) {
        if (answer.empty()) {
            failure = {kBadScript, "host needs an answer text"};
            return false;
        }
        // The recorder hears the answer before the game acts on it. The host-post branch below
        // tells the recorder nothing.
        if (m_pRecorder) m_pRecorder->hostAnswer(answer);
        ServiceBridge::CPPNativeCallHandler(answer);
        return true;
    }
    if (textLine(line, "host-post", answer)) {
        if (answer.empty()) {
            failure = {kBadScript, "host-post needs an answer text"};
            return false;
        }
        ServiceBridge::postAnswer(answer);
        return true;
    }
    const std::vector<std::string> words = splitWords(line);
    // A line without words is a success and runs no frame.
    if (words.empty()) return true;
    return command(words, out, failure);
}

void GameScript::frames(long n) {
    for (long i = 0; i < n; ++i)
        m_stage.frame();
}

// Asks before each frame and once more after the last. A condition that already holds costs no
// frame, one that comes true in the last frame still counts, and maxFrames 0 is a plain test.
bool GameScript::runUntil(const std::function<bool()>& done, long maxFrames) {
    for (long i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        m_stage.frame();
    }
    return done();
}

// Returning true means only that waiting is over: the board may be ready, but the level may also
// be decided, covered by a dialog or gone.
bool GameScript::settle() {
    for (long i = 0; i < kSettleFrames; ++i) {
        GameLayer* layer = GameLayer::getInstance();
        // Readiness isn't tested before the first frame: just after a touch the board may still
        // look ready because the move hasn't begun, and settling would end too early.
        if (!layer || layer->m_bLevelDecided || isDialogWaiting(*layer)) return true;
        m_stage.frame();
        // Fetched again because the frame may have replaced or removed the level screen, leaving
        // the old pointer dangling.
        layer = GameLayer::getInstance();
        if (!layer || isReadyForMove(*layer) || layer->m_bLevelDecided || isDialogWaiting(*layer))
            return true;
    }
    return false;
}

// The layer must have a board, which levelCommand() checks before any call.
zb::Vec2 GameScript::boardToWorld(const GameLayer& layer, float x, float y) {
    return layer.board()->convertToWorldSpace(zb::Vec2(x, y));
}

// Both ends are sent with no frame between them, unlike tap, which holds the finger for one frame.
void GameScript::touch(const zb::Vec2& from, const zb::Vec2& to) {
    input().dispatchTouchBegan(from);
    input().dispatchTouchEnded(to);
}

// Fails with kBadScript when the level screen doesn't appear within 1800 frames, and with kStuck
// when it appears but doesn't settle. The caller has already checked the range, so the number fits
// the cast below.
bool GameScript::openLevel(long nLevel, Failure& failure) {
    // As the map does: the level's number, then its level screen through the game's scene maker.
    g_nLevelIndex = static_cast<int32_t>(nLevel);
    zb::Director::getInstance().replaceScene(newLevelScene());
    // An instance alone isn't enough: the layer must also be running and be among the screens on
    // show before the script may touch it.
    const bool shown = runUntil(
        [] {
            GameLayer* layer = GameLayer::getInstance();
            return layer && layer->isRunning() && onShow("GameLayer");
        },
        static_cast<long>(kWaitSeconds) * kFramesPerSecond);
    if (!shown) {
        failure = {kBadScript, "level " + std::to_string(nLevel) + " cannot be played"};
        return false;
    }
    if (!settle()) {
        failure = {kStuck, "stuck board"};
        return false;
    }
    return true;
}

// Arguments are checked before anything is sent or run, so a malformed line leaves the game as it
// was.
bool GameScript::command(const std::vector<std::string>& w, std::ostream& out, Failure& failure) {
    const std::string& c = w[0];
    auto bad = [&failure](const std::string& message) {
        failure = {kBadScript, message};
        return false;
    };
    // Counts without the command word: "tap 10 20" has three words and satisfies argc(2).
    auto argc = [&w](size_t n) { return w.size() == n + 1; };
    if (c == "quit") {
        if (!argc(0)) return bad("quit takes no arguments");
        m_bQuit = true;
        return true;
    }
    if (c == "tap") {
        float x = 0, y = 0;
        if (!argc(2) || !parseFloat(w[1], x) || !parseFloat(w[2], y))
            return bad("tap needs a point: x and y in design points");
        input().dispatchTouchBegan({x, y});
        // The finger rests for one frame. None follows the lift, so what the tap sets off goes on
        // in the frames of later commands.
        m_stage.frame();
        input().dispatchTouchEnded({x, y});
        return true;
    }
    if (c == "drag") {
        float v[4];
        long steps = kDragFrames;
        if ((!argc(4) && !argc(5)) || !parseFloat(w[1], v[0]) || !parseFloat(w[2], v[1]) ||
            !parseFloat(w[3], v[2]) || !parseFloat(w[4], v[3]) ||
            (argc(5) && (!parseInt(w[5], steps) || steps < 1)))
            return bad("drag needs two points in design points and, optionally, a number of frames");
        const zb::Vec2 from(v[0], v[1]), to(v[2], v[3]);
        input().dispatchTouchBegan(from);
        // Each step runs a frame and then moves the finger an even share of the way. From (0, 0)
        // to (60, 0) in 6 steps the moves land at x = 10, 20 and so on to 60. One more frame
        // passes with the finger at the end before it lifts, so a drag takes steps + 1 frames, 7
        // by default.
        for (long i = 1; i <= steps; ++i) {
            m_stage.frame();
            input().dispatchTouchMoved(from +
                                       (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        }
        m_stage.frame();
        input().dispatchTouchEnded(to);
        return true;
    }
    if (c == "back") {
        if (!argc(0)) return bad("back takes no arguments");
        input().dispatchKeyPressed(zb::KeyCode::Back);
        input().dispatchKeyReleased(zb::KeyCode::Back);
        return true;
    }
    if (c == "background" || c == "foreground") {
        if (!argc(0)) return bad(c + " takes no arguments");
        // Told before the app is called; true stands for the background, false for the foreground.
        if (m_pRecorder) m_pRecorder->lifecycle(c == "background");
        if (c == "background")
            m_app.applicationDidEnterBackground();
        else
            m_app.applicationWillEnterForeground();
        return true;
    }
    if (c == "wait-for") {
        float seconds = kWaitSeconds;
        if ((!argc(1) && !argc(2)) || (argc(2) && !parseSeconds(w[2], seconds)))
            return bad("wait-for needs a screen or dialog name and, optionally, seconds (0 to 86400)");
        // A mistyped name would never show and would use up the whole wait, so it is refused at
        // once as a bad script rather than reported as stuck.
        if (!isScreenName(w[1])) return bad("wait-for: unknown screen or dialog " + w[1]);
        const std::string name = w[1];
        // Seconds are rounded to whole frames: 0.5 gives 30, and 0 only asks whether the screen is
        // on show now.
        if (!runUntil([&name] { return onShow(name); }, std::lround(seconds * kFramesPerSecond))) {
            failure = {kStuck, name + " never showed"};
            return false;
        }
        return true;
    }
    if (c == "screen" || c == "draw" || c == "store") {
        if (!argc(0)) return bad(c + " takes no arguments");
        if (c == "screen")
            out << screenJson(m_stage.frames()) << "\n";
        else if (c == "draw")
            out << zb::drawListJson(m_stage.frames(), m_stage.drawList()) << "\n";
        else
            out << storeJson() << "\n";
        return true;
    }
    if (c == "seed") {
        long s = 0;
        if (!argc(1) || !parseInt(w[1], s)) return bad("seed needs one integer");
        if (m_pRecorder) m_pRecorder->seed(s);
        m_nSeed = s;
        // The clock and the random generator are both tied to the seed here. Readings queued by
        // clock lines still come first.
        useScriptClock();
        zb::zsrand48(s);
        return true;
    }
    if (c == "recorded-host") {
        if (!argc(0)) return bad("recorded-host takes no arguments");
        // Without a quieter from the caller the line is accepted and changes nothing.
        if (m_fnQuietHost) m_fnQuietHost();
        return true;
    }
    if (c == "clock") {
        long ms = 0;
        if (!argc(1) || !parseInt(w[1], ms) || ms < 0)
            return bad("clock needs a reading of the wall clock in milliseconds");
        // Readings queue up instead of replacing each other: after "clock 100" and "clock 200" the
        // next two reads give 100 and 200.
        m_clockReadings.push_back(static_cast<int64_t>(ms));
        useScriptClock();
        return true;
    }
    if (c == "day") {
        long day = 0;
        if (!argc(1) || !parseInt(w[1], day) || day < 1 || day > 31)
            return bad("day needs a day of the month from 1 to 31");
        // The day is copied into the source, so it outlives this call. It affects only later
        // reads; a day needed at the game's start must already be in place by then.
        zb::setLocalDayOfMonthSource([d = static_cast<int>(day)] { return d; });
        return true;
    }
    if (c == "expect") {
        // Only the length is checked. The comparison is by text, so a wrong digit or a different
        // letter case counts as a mismatch, not a bad script.
        if (!argc(1) || w[1].size() != 16)
            return bad("expect needs a checksum of sixteen hexadecimal digits");
        const std::string now = stateChecksum();
        if (now != w[1]) {
            failure = {kMismatch, "the state differs from the recording at frame " +
                                      std::to_string(m_stage.frames()) + ": " + now + ", expected " + w[1]};
            return false;
        }
        return true;
    }
    if (c == "checksum") {
        if (!argc(0)) return bad("checksum takes no arguments");
        out << "{\"frame\":" << m_stage.frames() << ",\"checksum\":\"" << stateChecksum() << "\"}\n";
        return true;
    }
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Any finger- word goes there, and unknown ones are refused there.
    if (c.rfind("finger-", 0) == 0) return fingerCommand(w, failure);
    if (c == "step" || c == "run") {
        if (c == "step") {
            long n = 0;
            if (!argc(1) || !parseInt(w[1], n) || n < 0) return bad("step needs a number of frames");
            frames(n);
        } else {
            float s = 0.0f;
            if (!argc(1) || !parseSeconds(w[1], s)) return bad("run needs a number of seconds (0 to 86400)");
            // Rounded to the nearest frame: 1.5 seconds runs 90 frames, 0.01 runs one and 0.005
            // none.
            frames(std::lround(s * static_cast<float>(kFramesPerSecond)));
        }
        return true;
    }
    if (c == "level") {
        long n = 0;
        if (!argc(1) || !parseInt(w[1], n) || n < 1 || n > kLevelCount)
            return bad("level needs a level number from 1 to " + std::to_string(kLevelCount));
        return openLevel(n, failure);
    }
    if (c == "swap" || c == "touch" || c == "booster" || c == "settle" || c == "dump")
        return levelCommand(w, out, failure);
    if (c == "start" || c == "level-file")
        return bad(c + " is a command of the level mode; in the whole game use level N");
    return bad("unknown command " + c);
}

// Runs no frames, so several finger lines in a row act within the same frame and a finger stays
// down across step lines until it is lifted or cancelled. Without a number the finger is 0.
bool GameScript::fingerCommand(const std::vector<std::string>& w, Failure& failure) {
    const std::string& c = w[0];
    if (c == "finger-cancel") {
        if (w.size() != 1) {
            failure = {kBadScript, "finger-cancel takes no arguments"};
            return false;
        }
        input().dispatchTouchCancelled();
        return true;
    }
    float x = 0, y = 0;
    long id = 0;
    if ((c != "finger-down" && c != "finger-move" && c != "finger-up") || (w.size() != 3 && w.size() != 4) ||
        !parseFloat(w[1], x) || !parseFloat(w[2], y) || (w.size() == 4 && (!parseInt(w[3], id) || id < 0))) {
        failure = {kBadScript,
                   c == "finger-down" || c == "finger-move" || c == "finger-up"
                       ? c + " needs a point in design points and, optionally, the finger's number"
                       : "unknown command " + c};
        return false;
    }
    const zb::Vec2 at(x, y);
    const int finger = static_cast<int>(id);
    if (c == "finger-down")
        input().dispatchTouchBegan(at, finger);
    else if (c == "finger-move")
        input().dispatchTouchMoved(at, finger);
    else
        input().dispatchTouchEnded(at, finger);
    return true;
}

// Each command but dump ends by settling. `layer` must not be used after that, since the frames
// run there may remove the level screen.
bool GameScript::levelCommand(const std::vector<std::string>& w, std::ostream& out, Failure& failure) {
    const std::string& c = w[0];
    auto bad = [&failure](const std::string& message) {
        failure = {kBadScript, message};
        return false;
    };
    auto settled = [this, &failure] {
        if (settle()) return true;
        failure = {kStuck, "stuck board"};
        return false;
    };
    auto argc = [&w](size_t n) { return w.size() == n + 1; };
    GameLayer* layer = GameLayer::getInstance();
    if (!layer || !layer->board() || !onShow("GameLayer")) return bad(c + " needs a level screen on show");
    if (c == "swap") {
        long col = 0, row = 0;
        // The count is tested first so that w[3] isn't read when the line is too short.
        const std::string dir = argc(3) ? w[3] : "";
        if (!argc(3) || !parseInt(w[1], col) || !parseInt(w[2], row) ||
            (dir != "up" && dir != "down" && dir != "left" && dir != "right"))
            return bad("swap needs a column, a row and up, down, left or right");
        // Half a cell is added to reach the centre: column 2, row 3 gives 2.5 and 3.5 times
        // kCellSize.
        const float x = (static_cast<float>(col) + 0.5f) * kCellSize;
        const float y = (static_cast<float>(row) + 0.5f) * kCellSize;
        // Up is positive y. "right" lifts the finger 40 units to the right of the centre at the
        // same height; the direction not asked for stays 0.
        const float dx = dir == "right" ? kSwapReach : dir == "left" ? -kSwapReach : 0.0f;
        const float dy = dir == "up" ? kSwapReach : dir == "down" ? -kSwapReach : 0.0f;
        touch(boardToWorld(*layer, x, y), boardToWorld(*layer, x + dx, y + dy));
        return settled();
    }
    if (c == "touch") {
        float v[4];
        if (!argc(4) || !parseFloat(w[1], v[0]) || !parseFloat(w[2], v[1]) || !parseFloat(w[3], v[2]) ||
            !parseFloat(w[4], v[3]))
            return bad("touch needs four numbers");
        touch(boardToWorld(*layer, v[0], v[1]), boardToWorld(*layer, v[2], v[3]));
        return settled();
    }
    if (c == "booster") {
        long k = 0, col = 0, row = 0;
        if (!argc(3) || !parseInt(w[1], k) || k < 0 || k > 2 || !parseInt(w[2], col) || !parseInt(w[3], row))
            return bad("booster needs a booster 0 to 2, a column and a row");
        const int32_t index = static_cast<int32_t>(k);
        // The tap on the booster bar's icon, then (when it picked the booster) the tap on the cell's centre.
        zb::Node* icon = layer->findByName("hud_icon_" + std::to_string(index));
        if (icon) {
            const zb::Vec2 at = centreOf(*icon);
            touch(at, at);
        }
        // The cell is tapped only when the booster is really picked; otherwise the tap would reach
        // the board as an ordinary touch. A booster that can't be picked isn't a failure: the
        // command just settles.
        if (layer->selectedBooster() == index) {
            const zb::Vec2 cell = boardToWorld(*layer, (static_cast<float>(col) + 0.5f) * kCellSize,
                                               (static_cast<float>(row) + 0.5f) * kCellSize);
            touch(cell, cell);
            // Still picked and not in use means the cell didn't take it. This is only noted on
            // stderr, and the script goes on.
            if (!layer->m_bBoosterInUse && layer->isBoosterPicked(index)) {
                std::fputs("booster refused on that cell\n", stderr);
                // A refused tap leaves the booster picked; the button takes it back.
                if (icon) {
                    const zb::Vec2 at = centreOf(*icon);
                    touch(at, at);
                }
            }
        }
        return settled();
    }
    if (c == "settle") {
        if (!argc(0)) return bad("settle takes no arguments");
        return settled();
    }
    // dump
    if (!argc(0)) return bad("dump takes no arguments");
    // Replaces the list rather than adding to it, as the source hands over what came since the
    // last take.
    if (m_fnHostRequests) m_lists.m_vHost = m_fnHostRequests();
    out << levelDumpJson(*layer, g_nLevelIndex, m_stage.frames(), layer->m_nSeed, m_lists) << "\n";
    // Cleared after printing so that the next dump lists only what happens from here on. Dump runs
    // no frame and doesn't need a ready board.
    m_lists.clear();
    return true;
}

} // namespace script
