// The headless simulator's script commands and its stand-in answers to the level screen's dialogs.
#include "Simulator.h"

#include "app/PreloadLists.h"
#include "app/Progress.h"
#include "board/GameFlags.h"
#include "level/LevelChecker.h"
#include "platform/core/Director.h"
#include "platform/core/DrawList.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/FileUtils.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/SpriteFrameCache.h"
#include "platform/core/WallClock.h"
#include "script/LevelDump.h"
#include "script/Screens.h"
#include "script/ScriptWords.h"
#include "services/SDKApi.h"
#include "services/SDKUtil.h"
#include "services/ServiceBridge.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <unistd.h>

namespace {

// The most frames settle() runs or jumps before it gives up: 600 seconds of 60 frames, which is
// 36000 frames or ten simulated minutes.
constexpr long kSettleFrames = 600L * 60L;

using script::parseFloat;
using script::parseInt;
using script::splitWords;

} // namespace

// The steps build on one another. The asset root and search paths are set before any file is
// looked up, the store is open before loadSetting() runs, and m_host is the transport before the
// facade is created. GameApp exists before the save handler that calls it is registered.
Simulator::Simulator(Options options) : m_options(std::move(options)) {
    std::string root =
        m_options.m_strAssets.empty() ? std::string(ZEMBRILO_ASSET_ROOT) : m_options.m_strAssets;
    zb::FileUtils& files = zb::FileUtils::getInstance();
    files.setAssetRoot(root);
    files.addSearchPath("csb_candy");
    files.addSearchPath("csb_ui");
    std::string store = m_options.m_strStore;
    if (store.empty()) {
        m_pTempStore = std::make_unique<TempStore>();
        store = m_pTempStore->path();
    }
    // The store made here goes when the run ends: its saves need not wait for the disk.
    zb::KeyValueStore::getInstance().open(store, m_pTempStore ? zb::StoreDurability::Throwaway
                                                              : zb::StoreDurability::Durable);
    ServiceBridge::setTransport(&m_host);
    SDKUtil::getInstance(); // the facade registers the game's answer handlers
    resetProgressGlobals();
    m_pApp = std::make_unique<GameApp>(m_platform);
    m_pApp->loadSetting();
    // The host's save answer saves the progress, as in the game.
    SDKApi::setSaveSettingHandler([this] { m_pApp->saveSetting(); });
    // Touches hit pieces by their frames' sizes, read from the game's piece atlas; when the asset
    // root has none, the small fixture frame list (88 x 88 frames under the piece picture names)
    // stands in for it.
    zb::SpriteFrameCache& frames = zb::SpriteFrameCache::getInstance();
    // The atlases the loading screen warms: pieces, level screen, map, obstacles and effects.
    for (const char* atlas : reloadPlists) {
        // The list name is joined without a dot, so each entry of reloadPlists has to end in one:
        // "x." becomes "x.plist". Atlases and animations missing from the asset root are skipped,
        // so a partial root still starts.
        const std::string list = std::string(atlas) + "plist";
        if (files.isFileExist(list)) {
            frames.addSpriteFramesWithFile(list);
        }
    }
    for (const char* animation : kPreloadAnimations) {
        if (files.isFileExist(animation)) {
            zb::SkeletonDataCache::getInstance().addFile(animation);
        }
    }
    // One piece frame serves as the probe: if f0.png is known after the atlases are loaded, the
    // fixture list is not read. If the fixture cannot be read either, the constructor carries on
    // without it.
    if (!frames.hasSpriteFrame("f0.png")) {
        std::string text;
        if (zb::FileUtils::readWholeFile(ZEMBRILO_FRAME_LIST, text)) {
            frames.addSpriteFramesWithContent(text, "jewels.png", ZEMBRILO_FRAME_LIST);
        }
    }
    zb::Director::getInstance().reset();
}

// The order matters. The save handler captures this and uses m_pApp, so it goes first. The layer
// is released before the application, and the store is flushed only after the application has
// saved into it.
Simulator::~Simulator() {
    SDKApi::setSaveSettingHandler(nullptr);
    zb::Director::getInstance().reset();
    m_pLayer.reset();
    m_pApp.reset(); // saves the progress
    // The temporary store folder is a member, so it outlives this body and is still there for the
    // flush.
    zb::KeyValueStore::getInstance().flush();
    // The clock source set in start() captures this, so it must not stay installed once the
    // simulator is gone.
    zb::setWallClockMillisSource(nullptr);
    // Another transport may have been installed since the constructor ran; only our own is taken
    // down.
    if (ServiceBridge::transport() == &m_host) {
        ServiceBridge::setTransport(nullptr);
    }
}

// A bad file does not stop the loop: the rest are still checked and their issues printed, and a
// single failed report is enough to make the result kCheckFailed.
int Simulator::check(const std::vector<std::string>& files, std::ostream& out) {
    int code = kDone;
    for (const std::string& f : files) {
        LevelReport report = checkLevelFile(f);
        for (const LevelIssue& issue : report.m_vIssues) {
            out << report.describe(issue) << "\n";
        }
        if (!report.ok()) {
            code = kCheckFailed;
        }
    }
    return code;
}

// Reads line by line until "quit", the end of the input or the first failure. Blank lines are
// skipped but still counted, so the number in a message matches the script. Each way out flushes
// out, so dumps written before a failure are not lost.
int Simulator::run(std::istream& in, std::ostream& out, std::ostream& err) {
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string answer;
        // Host lines are recognised before the line is split, so the answer text reaches the
        // bridge as one string. They skip command() altogether and therefore work before a level
        // is started and run no frame.
        if (script::hostLine(line, answer)) {
            if (answer.empty()) {
                err << "line " << lineNo << ": host needs an answer text\n";
                out.flush();
                return kBadScript;
            }
            hostAnswer(answer);
            continue;
        }
        std::vector<std::string> words = splitWords(line);
        if (words.empty()) {
            continue;
        }
        // A "quit" followed by more words does not end the run here; it goes to command(), which
        // rejects it as unknown.
        if (words[0] == "quit" && words.size() == 1) {
            break;
        }
        Failure failure{kDone, ""};
        if (!command(words, out, failure)) {
            err << "line " << lineNo << ": " << failure.m_strMessage << "\n";
            out.flush();
            return failure.m_nCode;
        }
    }
    out.flush();
    return kDone;
}

void Simulator::hostAnswer(const std::string& text) {
    ServiceBridge::CPPNativeCallHandler(text);
}

// Returns true to go on with the script; on false, failure holds the message and exit code. The
// commands up to "store" work without a level, while those after the known-word test need
// m_pLayer.
bool Simulator::command(const std::vector<std::string>& w, std::ostream& out, Failure& failure) {
    const std::string& c = w[0];
    auto bad = [&failure](const std::string& message) {
        failure = {kBadScript, message};
        return false;
    };
    auto stuck = [&failure]() {
        failure = {kStuck, "stuck board"};
        return false;
    };
    // Counts the words after the command itself: argc(1) is true for "level 5", where w has two
    // entries.
    auto argc = [&w](size_t n) { return w.size() == n + 1; };
    if (c == "level") {
        long n = 0;
        if (!argc(1) || !parseInt(w[1], n) || n < 1 || n > kLevelCount) {
            return bad("level needs a level number from 1 to " + std::to_string(kLevelCount));
        }
        m_nLevel = static_cast<int32_t>(n);
        m_strLevelFile.clear();
        return true;
    }
    if (c == "level-file") {
        if (!argc(1)) {
            return bad("level-file needs one path");
        }
        // Level 0 marks a level file, a positive number a built-in level, and -1 that nothing has
        // been chosen. Neither this command nor "level" touches a running level; the choice takes
        // effect at the next "start".
        m_nLevel = 0;
        m_strLevelFile = w[1];
        return true;
    }
    if (c == "seed") {
        long s = 0;
        if (!argc(1) || !parseInt(w[1], s)) {
            return bad("seed needs one integer");
        }
        m_bSeedGiven = true;
        m_nSeed = s;
        return true;
    }
    if (c == "start") {
        if (!argc(0)) {
            return bad("start takes no arguments");
        }
        if (m_nLevel < 0) {
            return bad("start needs a level or level-file first");
        }
        if (!start(failure)) {
            return false;
        }
        // A level that cannot be loaded ends with kBadScript, one that loads but never comes to
        // rest with kStuck. On success the next command finds the board ready or the level
        // decided.
        return settle() ? true : stuck();
    }
    if (c == "store") {
        if (!argc(0)) {
            return bad("store takes no arguments");
        }
        out << script::storeJson() << "\n";
        return true;
    }
    // The word is checked before the layer, so a misspelt command is reported as unknown even when
    // no level has been started.
    bool known = c == "swap" || c == "touch" || c == "booster" || c == "step" || c == "run" ||
                 c == "settle" || c == "dump" || c == "tap" || c == "drag" || c == "back" || c == "screen" ||
                 c == "draw";
    if (!known) {
        return bad("unknown command " + c);
    }
    if (!m_pLayer) {
        return bad(c + " needs a started level");
    }
    GameBoard* board = m_pLayer->board();
    if (c == "swap") {
        long col = 0, row = 0;
        // w[3] is read only when the argument count is right; otherwise dir stays empty and the
        // test below rejects the line.
        const std::string dir = argc(3) ? w[3] : "";
        if (!argc(3) || !parseInt(w[1], col) || !parseInt(w[2], row) ||
            (dir != "up" && dir != "down" && dir != "left" && dir != "right")) {
            return bad("swap needs a column, a row and up, down, left or right");
        }
        // The swap is played as a touch in board coordinates, from the cell centre to a point 40
        // units away. "swap 2 3 up" begins at 2.5 cells across and 3.5 cells up and ends 40 units
        // higher, since up adds to y. Column and row are not range-checked here; the board decides
        // whether it takes the touch.
        float x = (static_cast<float>(col) + 0.5f) * kCellSize;
        float y = (static_cast<float>(row) + 0.5f) * kCellSize;
        float dx = dir == "right" ? 40.0f : dir == "left" ? -40.0f : 0.0f;
        float dy = dir == "up" ? 40.0f : dir == "down" ? -40.0f : 0.0f;
        // The end of a touch is sent only if the board accepted its beginning. A refused touch is
        // no script error: the board just settles and the script goes on.
        if (board->onTouchBegan({x, y})) {
            board->onTouchEnded({x + dx, y + dy});
        }
        return settle() ? true : stuck();
    }
    if (c == "touch") {
        float v[4];
        if (!argc(4) || !parseFloat(w[1], v[0]) || !parseFloat(w[2], v[1]) || !parseFloat(w[3], v[2]) ||
            !parseFloat(w[4], v[3])) {
            return bad("touch needs four numbers");
        }
        if (board->onTouchBegan({v[0], v[1]})) {
            board->onTouchEnded({v[2], v[3]});
        }
        return settle() ? true : stuck();
    }
    if (c == "booster") {
        long k = 0, col = 0, row = 0;
        if (!argc(3) || !parseInt(w[1], k) || k < 0 || k > 2 || !parseInt(w[2], col) ||
            !parseInt(w[3], row)) {
            return bad("booster needs a booster 0 to 2, a column and a row");
        }
        GameLayer& layer = *m_pLayer;
        int32_t index = static_cast<int32_t>(k);
        layer.OnToolSelect(layer.boosterButton(index), index);
        // If the button did not select the booster, no tap is sent and the command only settles.
        if (layer.selectedBooster() == index) {
            // The tap on the cell centre, in screen units.
            float x =
                board->getPositionX() + (static_cast<float>(col) + 0.5f) * kCellSize * board->getScaleX();
            // Unlike "swap", this tap goes to the layer, so the cell centre is scaled and shifted
            // by the board's position. For row 3 that is the board's y plus 3.5 cells times its y
            // scale.
            float y =
                board->getPositionY() + (static_cast<float>(row) + 0.5f) * kCellSize * board->getScaleY();
            if (layer.onBoosterTouchBegan(zb::Vec2(x, y))) {
                layer.onBoosterTouchEnded(zb::Vec2(x, y));
            }
            // The booster has to be given back: isReady() is false while selectedBooster() is 0 or
            // more, so settle() would otherwise run to its limit and report a stuck board. The
            // note goes to stderr rather than to run()'s err stream, and the script continues.
            if (!layer.m_bBoosterInUse && layer.isBoosterPicked(index)) {
                // A refused tap leaves the booster picked; the button takes it back.
                std::fputs("booster refused on that cell\n", stderr);
                layer.OnToolSelect(layer.boosterButton(index), index);
            }
        }
        return settle() ? true : stuck();
    }
    zb::EventDispatcher& input = zb::Director::getInstance().getEventDispatcher();
    if (c == "tap") {
        float x = 0.0f, y = 0.0f;
        if (!argc(2) || !parseFloat(w[1], x) || !parseFloat(w[2], y)) {
            return bad("tap needs a point: x and y in design points");
        }
        // Taps go through the dispatcher, so they can reach whatever listens on the screen and not
        // only the board. One frame runs between press and release, none after it, and nothing
        // settles: the script has to step on to see the result.
        input.dispatchTouchBegan({x, y});
        frame();
        input.dispatchTouchEnded({x, y});
        return true;
    }
    if (c == "drag") {
        float v[4];
        long steps = 6;
        if ((!argc(4) && !argc(5)) || !parseFloat(w[1], v[0]) || !parseFloat(w[2], v[1]) ||
            !parseFloat(w[3], v[2]) || !parseFloat(w[4], v[3]) ||
            (argc(5) && (!parseInt(w[5], steps) || steps < 1))) {
            return bad("drag needs two points in design points and, optionally, a number of frames");
        }
        const zb::Vec2 from(v[0], v[1]), to(v[2], v[3]);
        // Each move follows a frame of its own, and one more frame runs before the release, so a
        // drag takes steps + 1 frames. With 4 steps from x 0 to x 100 the moves land on 25, 50, 75
        // and 100, and 5 frames pass. Without a count, 6 steps are used.
        input.dispatchTouchBegan(from);
        for (long i = 1; i <= steps; ++i) {
            frame();
            input.dispatchTouchMoved(from +
                                     (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        }
        frame();
        input.dispatchTouchEnded(to);
        return true;
    }
    if (c == "back") {
        if (!argc(0)) {
            return bad("back takes no arguments");
        }
        // Press and release are sent with no frame between them, and no frame is run afterwards.
        input.dispatchKeyPressed(zb::KeyCode::Back);
        input.dispatchKeyReleased(zb::KeyCode::Back);
        return true;
    }
    if (c == "screen" || c == "draw") {
        if (!argc(0)) {
            return bad(c + " takes no arguments");
        }
        if (c == "screen") {
            out << script::screenJson(m_nFrames) << "\n";
        } else {
            if (m_pLayer) m_pLayer->readyForReading();
            out << zb::drawListJson(m_nFrames, zb::collectDrawList(zb::Director::getInstance())) << "\n";
        }
        return true;
    }
    if (c == "step") {
        long n = 0;
        if (!argc(1) || !parseInt(w[1], n) || n < 0) {
            return bad("step needs a number of frames");
        }
        // Stepped and jumped frames both count towards n. For "step 10", one frame is run; if 4
        // quiet ones are then jumped, i is 5. The jump is limited to n - i, so the command ends on
        // exactly the frame asked for.
        for (long i = 0; i < n;) {
            frame();
            ++i;
            i += skipQuiet(n - i);
        }
        return true;
    }
    if (c == "run") {
        float s = 0.0f;
        if (!argc(1) || !script::parseSeconds(w[1], s)) {
            return bad("run needs a number of seconds (0 to 86400)");
        }
        // Seconds are rounded to the nearest frame: 1.5 gives 90 frames, and 0.01 (0.6 of a frame)
        // gives 1.
        long n = std::lround(s * 60.0f);
        for (long i = 0; i < n;) {
            frame();
            ++i;
            i += skipQuiet(n - i);
        }
        return true;
    }
    if (c == "settle") {
        if (!argc(0)) {
            return bad("settle takes no arguments");
        }
        return settle() ? true : stuck();
    }
    // dump
    if (!argc(0)) {
        return bad("dump takes no arguments");
    }
    out << dump() << "\n";
    return true;
}

// Sets up a fresh run: the old scene and layer go, counters and lists are emptied, and only then
// is the new layer created. This function does not settle the board; the "start" command does
// that.
bool Simulator::start(Failure& failure) {
    zb::Director::getInstance().reset();
    zb::Director::getInstance().setLazyActions(m_options.m_bSkipQuietFrames);
    m_pLayer.reset();
    // Without a "seed" command the clock is read once and the value kept as if it had been given,
    // so a later "start" in the same script repeats the same seed.
    if (!m_bSeedGiven) {
        m_nSeed = static_cast<long>(zb::wallClockMillis());
        m_bSeedGiven = true;
    }
    // The counters are cleared before the clock source is installed, because the source reads
    // m_nFrames on each call. With seed 5 the clock starts at 5 and reads 1505 after 90 frames.
    m_nFrames = 0;
    m_nFramesStepped = 0;
    // The wall clock reads the seed plus the simulated time, so every reseed is repeatable.
    zb::setWallClockMillisSource([this]() { return static_cast<int64_t>(m_nSeed) + m_nFrames * 1000 / 60; });
    g_nLevelIndex = m_nLevel;
    // Cleared before the layer exists, so whatever the layer reports while it is being created is
    // kept for the first dump.
    m_vSounds.clear();
    m_vRequests.clear();
    m_pLayer = GameLayer::create(this, [this](const std::string& s) { m_vSounds.push_back(s); });
    m_pLayer->setEffectsShown(!m_options.m_bEffectsUnseen);
    zb::Director::getInstance().runWithScene(GameLayer::createScene(m_pLayer));
    bool ok = false;
    if (m_nLevel > 0) {
        ok = m_pLayer->create();
    } else {
        std::string text;
        if (!zb::FileUtils::readWholeFile(m_strLevelFile, text)) {
            failure = {kBadScript, "cannot read the level file " + m_strLevelFile};
            m_pLayer.reset();
            return false;
        }
        ok = m_pLayer->createFromText(text, m_strLevelFile);
    }
    if (!ok) {
        // The reason is taken from the layer's report before the layer is released. A null
        // m_pLayer afterwards means that no level is started.
        std::string why = m_pLayer->levelReport().summary();
        failure = {kBadScript, "the level cannot be played: " + why};
        m_pLayer.reset();
        return false;
    }
    return true;
}

// Does nothing without a layer, so the frame counters move only while a level is present.
void Simulator::frame() {
    if (m_pLayer) {
        zb::Director::getInstance().stepTicks(zb::kTicksPerFrame);
        ++m_nFrames;
        ++m_nFramesStepped;
    }
}

// -- the jump over quiet frames --------------------------------------------------------------
long Simulator::skipQuiet(long most) {
    // Returns 0 when jumping is switched off or no frames are left, so the calling loops simply
    // run each frame.
    if (!m_options.m_bSkipQuietFrames || !m_pLayer || most <= 0) {
        return 0;
    }
    const long jumped =
        static_cast<long>(zb::Director::getInstance().skipQuietFrames(static_cast<uint64_t>(most)));
    // Jumped frames count as simulated time but not in m_nFramesStepped. The wall clock follows,
    // as it is worked out from m_nFrames.
    m_nFrames += jumped;
    return jumped;
}

bool Simulator::isDecided() const {
    return m_pLayer && m_pLayer->m_bLevelDecided;
}

// Needs a layer, unlike isDecided(), which answers false without one. A board ready for a move is
// not enough: the game must not be paused, won or over, no booster may be selected or in use, and
// no goals may still be flying.
bool Simulator::isReady() const {
    const GameBoard* board = m_pLayer->board();
    return board->isReadyForMove() && !no_moves_flag && !no_times_flag && !g_GameOver && !g_GamePause &&
           !g_GameWin && m_pLayer->selectedBooster() < 0 && !m_pLayer->m_bBoosterInUse &&
           !m_pLayer->hasFlyingGoals();
}

// Runs until the board is ready or the level is decided. A decided level returns at once, but
// readiness is tested only after a frame has run, so input sent just before gets at least one
// frame. False means the limit was reached, which command() reports as a stuck board.
bool Simulator::settle() {
    for (long i = 0; i < kSettleFrames;) {
        if (isDecided()) {
            return true;
        }
        frame();
        ++i;
        if (isReady() || isDecided()) {
            return true;
        }
        // Readiness can only come with the last frame jumped over.
        const long jumped = skipQuiet(kSettleFrames - i);
        i += jumped;
        // Without a jump the state is the one tested just above, so it is tested again only when
        // frames were jumped.
        if (jumped > 0 && (isReady() || isDecided())) {
            return true;
        }
    }
    return false;
}

// Answers within the call, so the level goes on without waiting for a player. The request is
// recorded first, which keeps it ahead of any that the callback causes.
void Simulator::showGoalDialog(GameLayer& layer) {
    m_vRequests.push_back("goal_dialog");
    layer.afterTagertMoveBack(-1);
}

bool Simulator::showHelpOverlay(GameLayer& /*layer*/) {
    m_vRequests.push_back("help_overlay");
    return false;
}

// The offer is turned down at once by going straight to showLose(). The fail type is kept in the
// request: type 2 is recorded as "continue_offer 2".
void Simulator::showContinueOffer(GameLayer& layer, int32_t nFailType) {
    m_vRequests.push_back("continue_offer " + std::to_string(nFailType));
    layer.showLose();
}

void Simulator::showLevelLost(GameLayer& /*layer*/) {
    m_vRequests.push_back("level_lost");
}

void Simulator::showLevelComplete(GameLayer& /*layer*/, int32_t nStars) {
    m_vRequests.push_back("level_complete " + std::to_string(nStars));
}

void Simulator::showPause(GameLayer& /*layer*/) {
    m_vRequests.push_back("pause_dialog");
}

void Simulator::levelBegin(int32_t nLevel) {
    m_vRequests.push_back("level_begin " + std::to_string(nLevel));
}

// Leaves no request, so a dump shows nothing for this call.
void Simulator::levelSucceeded(int32_t /*nLevel*/) {}

void Simulator::showBuyBooster(GameLayer& layer, int32_t nBooster) {
    m_vRequests.push_back("buy_booster " + std::to_string(nBooster));
    // Closed at once, nothing bought.
    layer.onBuyBoosterClosed();
}

void Simulator::useBooster(int32_t nNumber) {
    m_vRequests.push_back("use_booster " + std::to_string(nNumber));
}

// Needs a started level, and empties what it reports: sounds, requests and host requests are those
// since the last dump, so a second dump straight after the first lists none. The lists are cleared
// after the move because a moved-from vector's contents are unspecified.
std::string Simulator::dump() {
    script::DumpLists lists;
    lists.m_vSounds = std::move(m_vSounds);
    lists.m_vRequests = std::move(m_vRequests);
    lists.m_vHost = std::move(m_host.m_vRequests);
    m_vSounds.clear();
    m_vRequests.clear();
    m_host.m_vRequests.clear();
    return script::levelDumpJson(*m_pLayer, m_nLevel, m_nFrames, m_nSeed, lists);
}
