// The level screen's creation, its goal slots, goal pieces flying to their icons, stars and score roll.
#include "play/GameLayer.h"

#include "app/Progress.h"
#include "board/GameFlags.h"
#include "level/LevelReader.h"
#include "platform/core/Actions.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Label.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/ProgressBar.h"
#include "platform/core/Rand48.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/SpriteFrameCache.h"
#include "platform/core/WallClock.h"
#include "play/LevelHud.h"
#include "play/PlaySounds.h"
#include "sound/SoundNames.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <utility>

GameLayer* GameLayer::g_this = nullptr;

namespace {

constexpr float kBoardScale = 0.621118f;
constexpr BoardPoint kBoardCentre{256.0f, 428.17f};
// The effect player lies over the board (999) and the flying goal pieces (1000).
constexpr int kEffectsZ = 1001;

// The game music of background 1 to 3.
constexpr _BGM_ID kGameMusic[3] = {BGM_GAME1, BGM_GAME2, BGM_GAME3};

// The star markers stand on the score bar, at their share of the third star's points.
constexpr float kStarMarkerX = 50.176f;
constexpr float kStarMarkerY = 756.13f;

// Goal icons: a row centred on the screen, 110 apart; the pie's icon stands higher.
constexpr float kGoalIconY = 747.795f;
constexpr float kPieGoalIconY = 756.13f;
constexpr float kGoalIconGap = 110.0f;
// The widest the row may be, from the first icon's centre to the last's.
constexpr float kGoalRowWidth = 255.0f;

// The seed of a level screen: the time of day in milliseconds.
long timeOfDaySeed() {
    return static_cast<long>(zb::wallClockMillis());
}

} // namespace

GameLayer::GameLayer(PlayDialogs* pDialogs, SoundSink fnSound)
    : m_pDialogs(pDialogs), m_fnSound(std::move(fnSound)) {}

zb::Ptr<zb::Scene> GameLayer::createScene(const zb::Ptr<GameLayer>& layer) {
    zb::Ptr<zb::Scene> scene = zb::Scene::create();
    scene->addChild(layer);
    return scene;
}

void GameLayer::runAfter(float fSeconds, std::function<void()> fn) {
    runAction(zb::Sequence::create(zb::DelayTime::create(fSeconds), zb::CallFunc::create(std::move(fn))));
}

GameLayer::~GameLayer() {
    m_vFlyingGoals.clear();
    if (m_pBoard) {
        m_pBoard->removeFromParent();
    }
    m_pBoard.reset();
    if (g_this == this) {
        g_this = nullptr;
    }
}

void GameLayer::play(_EFFECT_ID nEffect, float fGain) {
    // The sink only listens (the simulator lists the names); the sound plays here, once.
    if (m_fnSound) {
        m_fnSound(effectName(nEffect));
    }
    playAppEffect(nEffect, fGain);
}

void GameLayer::playMusic(_BGM_ID nMusic) {
    if (m_fnSound) {
        m_fnSound(musicName(nMusic));
    }
    playAppMusic(nMusic);
}

void GameLayer::playEffect(_EFFECT_ID nEffect) {
    play(nEffect);
}

void GameLayer::playBoardEffect(int32_t nId, float fX, float fY, int32_t nParam, bool bSound) {
    if (m_pBoard) {
        m_pBoard->playEffectAt(nId, fX, fY, nParam, bSound);
    }
}

bool GameLayer::create() {
    m_report = ParseXmlForLevelInfo(g_nLevelIndex, m_levelInfo);
    return build();
}

bool GameLayer::createFromText(const std::string& strText, const std::string& strName) {
    m_report = ParseXmlForLevelInfo(strText, strName, m_levelInfo);
    return build();
}

bool GameLayer::build() {
    // A level that breaks the limits of the format is refused before anything is built.
    if (!m_report.ok()) {
        return false;
    }
    g_this = this;
    m_nSeed = timeOfDaySeed();
    zb::zsrand48(m_nSeed);
    m_nBgIndex = 1 + static_cast<int32_t>(3.0 * (static_cast<double>(zb::zlrand48()) / 2147483648.0));
    m_nMovesLeft = m_nTimeLeft = m_nBonusCount = m_nMode = m_nStars = 0;
    m_nSelectedBooster = -1;
    m_bBoosterInUse = false;
    resetGameFlags();
    m_bGoalsComplete = m_bScoreRolling = m_bFailPending = m_bBonusPhase = m_bFiveMovesWarned = false;
    count_sum = 0;
    m_bHelpVisible = false;
    setGamePause(true);
    initInfo();
    addGameBoard();
    collectEleInfo();
    addBoosterTool();
    for (int i = 0; i < 3; ++i) {
        m_fStarPos[i] = m_levelInfo.target_score_star[2] > 0.0f
                            ? m_levelInfo.target_score_star[i] / m_levelInfo.target_score_star[2]
                            : 0.0f;
    }
    HudSetup hud;
    hud.nBgIndex = m_nBgIndex;
    hud.bTimed = m_nMode == 2;
    hud.bAmbience = m_bEffectsShown;
    for (int i = 0; i < 3; ++i)
        hud.stars[i] = starMarkerPos(i);
    for (int32_t g = 0; g < m_nGoalCount && g < 4; ++g)
        hud.goals[g] = goalIconPos(g);
    for (int32_t g = 0; g < m_nGoalCount && g < 4; ++g)
        m_fGoalIconScale[g] = goalIconScale(m_nGoalKind[g]);
    m_pHud = addHud(*this, hud);
    createBear();
    showHud();
    // A run that nothing draws shows the values only when its screen is read (readyForReading).
    if (m_bEffectsShown) {
        schedule([this](float) { showHud(); }, 0.0f, "hud");
        // Showing the same values again changes nothing: the clock's jump shows them once, at its end.
        setQuietFrames("hud", {[](uint64_t most, float) { return most; },
                               [this](uint64_t, float) { showHud(); }, nullptr, nullptr});
    }
    if (m_pDialogs) {
        m_pDialogs->showGoalDialog(*this);
    }
    playMusic(kGameMusic[m_nBgIndex - 1]);
    if (m_pDialogs) {
        m_pDialogs->levelBegin(g_nLevelIndex);
    }
    return true;
}

void GameLayer::initInfo() {
    m_nMovesLeft = m_levelInfo.moves_total;
    m_nTimeLeft = m_levelInfo.time_total;
    m_nMode = m_levelInfo.time_total > 0 ? 2 : 1;
    g_nScore = 0;
    m_fShownScore = 0.0f;
    m_fScoreStep = 0.0f;
    for (bool& b : m_bStarReached) {
        b = false;
    }
}

void GameLayer::addGameBoard() {
    // The effect player comes first: the board takes it while it loads the level.
    if (!m_pAnimManager) {
        m_pAnimManager = AnimationManager::create();
        m_pAnimManager->setShown(m_bEffectsShown);
        m_pAnimManager->setSoundOut([this](_EFFECT_ID nEffect, float fGain) { play(nEffect, fGain); });
        addChild(m_pAnimManager, kEffectsZ);
    }
    m_pBoard = GameBoard::create(this);
    m_pBoard->loadLevel(m_levelInfo);
    m_levelInfo.jelly_count = m_pBoard->jellyCount();
    m_pBoard->setScale(kBoardScale);
    m_pBoard->setCenterPos(kBoardCentre);
    addChild(m_pBoard, 999);
}

void GameLayer::collectEleInfo() {
    m_nGoalCount = 0;
    auto add = [this](int32_t nKind, int32_t nNeed) {
        // A level defines at most four goals; further ones have no slot.
        if (nNeed > 0 && m_nGoalCount < 4) {
            m_nGoalKind[m_nGoalCount] = nKind;
            m_nGoalDone[m_nGoalCount] = 0;
            m_nGoalNeed[m_nGoalCount] = nNeed;
            ++m_nGoalCount;
        }
    };
    const LevelInfo& li = m_levelInfo;
    constexpr int32_t kStoneKinds[4] = {JEWEL_STONE_1, JEWEL_STONE_OIL, JEWEL_TARGET_STONE_10,
                                        JEWEL_TARGET_STONE_20};
    for (int32_t c = 0; c < 6; ++c) {
        add(c, li.target_s[c]);
        if (c == 0) {
            add(JEWEL_FRUIT_12, li.target_s12);
        }
        if (c == 1) {
            add(JEWEL_FRUIT_13, li.target_s13);
        }
        if (c < 4) {
            add(kStoneKinds[c], li.target_stone[c]);
        }
    }
    if (li.clean_jelly) {
        add(JEWEL_JELLY_1, li.jelly_count);
    }
    add(JEWEL_LOCK_1, li.target_lock);
    add(JEWEL_MOVE_STONE_1, li.target_movestone);
    add(JEWEL_TARGET_LINE, li.target_line);
    add(JEWEL_TARGET_BOMB, li.target_bomb);
    add(JEWEL_TARGET_SAME, li.target_same);
    add(JEWEL_TARGET_BOMB_LINE, li.target_bomb_line);
    add(JEWEL_TARGET_BOMB_BOMB, li.target_bomb_bomb);
    add(JEWEL_TARGET_SAME_LINE, li.target_same_line);
    add(JEWEL_TARGET_SAME_BOMB, li.target_same_bomb);
    add(JEWEL_TARGET_SAME_SAME, li.target_same_same);
}

int32_t GameLayer::isTargetNotComplete(int32_t nKind) const {
    for (int32_t s = 0; s < m_nGoalCount; ++s) {
        if (m_nGoalKind[s] == nKind && m_nGoalDone[s] < m_nGoalNeed[s]) {
            return s;
        }
    }
    return -1;
}

void GameLayer::afterTagertMoveBack(int32_t nGift) {
    float d = m_nMode == 2 ? 1.0f : 0.0f;
    runAction(zb::Sequence::create(zb::DelayTime::create(0.2f), zb::CallFunc::create([this, nGift]() {
                                       bearComeIN();
                                       if (nGift >= 0) {
                                           changeCandyBfTool(nGift);
                                       }
                                   }),
                                   zb::DelayTime::create(1.0f + d), zb::CallFunc::create([this]() {
                                       onResume();
                                       showHelp();
                                   })));
}

void GameLayer::onResume() {
    m_pBoard->onResume();
    startTimer();
}

void GameLayer::showHelp() {
    setGamePause(false);
    if (m_levelInfo.has_help_screen && !m_bHelpVisible && g_nLevelIndex == g_nAvailableLevelIndex &&
        m_pDialogs) {
        m_bHelpVisible = m_pDialogs->showHelpOverlay(*this);
    }
}

void GameLayer::OnPause() {
    if (m_bHelpVisible || no_moves_flag || no_times_flag || g_GamePause || m_bGoalsComplete) {
        return;
    }
    play(EFFECT_BUTTON_CLICK);
    setGamePause(true);
    setPauseButtonShown(false);
    if (m_pDialogs) {
        m_pDialogs->showPause(*this);
    }
}

namespace {

// One step of the score roll: the shown score moves by the step towards the score (at once when
// the score went the other way); true when it has arrived.
bool rollScore(float& fShown, float& fStep, float fTarget) {
    if ((fTarget < fShown && fStep > 0.0f) || (fTarget > fShown && fStep < 0.0f)) {
        fShown = fTarget;
        fStep = 0.0f;
    }
    fShown += fStep;
    return std::fabs(fShown - fTarget) < 0.5f;
}

} // namespace

void GameLayer::showHud() {
    if (m_pHud) {
        // In the bonus phase the label counts the shots down (and shows zero when none is left).
        const int32_t left = m_nBonusShown >= 0 ? m_nBonusShown : m_nMode == 2 ? m_nTimeLeft : m_nMovesLeft;
        refreshHud(*this, *m_pHud, m_nMode == 2, left, m_fShownScore);
    }
}

void GameLayer::readyForReading() {
    if (!m_bEffectsShown) {
        showHud();
    }
}

void GameLayer::scoreRoll() {
    float target = static_cast<float>(g_nScore);
    if (rollScore(m_fShownScore, m_fScoreStep, target)) {
        m_fShownScore = target;
        m_bScoreRolling = false;
        unschedule("roll");
    }
    updateGameInfos();
    if (m_bEffectsShown) {
        showHud();
    }
}

// The roll steps before it arrives, while no goal tick is due, only move the shown score.
uint64_t GameLayer::quietScoreRolls(uint64_t most) const {
    if (isGoalTickDue()) {
        return 0;
    }
    const float target = static_cast<float>(g_nScore);
    float shown = m_fShownScore, step = m_fScoreStep;
    for (uint64_t roll = 0; roll < most; ++roll) {
        if (rollScore(shown, step, target)) {
            return roll;
        }
    }
    return most;
}

void GameLayer::replayScoreRolls(uint64_t rolls) {
    const float target = static_cast<float>(g_nScore);
    for (uint64_t roll = 0; roll < rolls; ++roll) {
        rollScore(m_fShownScore, m_fScoreStep, target);
    }
    if (m_bEffectsShown) {
        showHud();
    }
}

void GameLayer::setTargetCandyFly(int32_t nCell, int32_t nKind, int32_t nSlot) {
    FlyingGoal fly;
    fly.m_nKind = nKind;
    fly.m_nSlot = nSlot;
    fly.m_pSprite = zb::Sprite::createWithSpriteFrameName(
        jewelPicture(nKind == JEWEL_TARGET_STONE_20 ? JEWEL_PIE_FRAME : nKind));
    zb::Sprite* p = fly.m_pSprite.get();
    float bx = static_cast<float>(m_pBoard->cellCol(nCell)) * kCellSize;
    float by = static_cast<float>(m_pBoard->cellRow(nCell)) * kCellSize;
    bool big = nKind == JEWEL_TARGET_STONE_10 || nKind == JEWEL_TARGET_STONE_20;
    bx += big ? 88.0f : 44.0f;
    by += big ? 88.0f : 44.0f;
    float sx = m_pBoard->getPositionX() + bx * m_pBoard->getScaleX();
    float sy = m_pBoard->getPositionY() + by * m_pBoard->getScaleY();
    p->setPosition(sx, sy);
    p->setScale(kBoardScale);
    p->setTag(nKind);
    zb::Vec2 icon = goalIconPos(nSlot);
    float ix = icon.x, iy = icon.y;
    float jx = sx - 15.0f, jy = sy - 15.0f;
    double dist = std::hypot(ix - jx, iy - jy);
    int k = static_cast<int>((sy - 44.0f) / 88.0f);
    float t = static_cast<float>(dist / 800.0 + 0.02 * std::max(0, k));
    p->runAction(zb::Sequence::create(
        zb::JumpBy::create(0.2f, zb::Vec2(-15.0f, -15.0f), 10.0f, 1),
        zb::Spawn::create(zb::MoveTo::create(t, zb::Vec2(ix, iy)), zb::ScaleTo::create(t, 0.7f)),
        zb::CallFunc::create([this, p]() { destroyCandy(p); })));
    addChild(fly.m_pSprite, 1000);
    m_vFlyingGoals.push_back(fly);
}

void GameLayer::destroyCandy(zb::Sprite* pPiece) {
    zb::Ptr<zb::Sprite> hold(pPiece);
    int32_t slot = 0, kind = 0;
    for (auto it = m_vFlyingGoals.begin(); it != m_vFlyingGoals.end(); ++it) {
        if (it->m_pSprite.get() == pPiece) {
            slot = it->m_nSlot;
            kind = it->m_nKind;
            m_vFlyingGoals.erase(it);
            break;
        }
    }
    pPiece->removeFromParent();
    ++m_nGoalDone[slot];
    bool otherFlying = false;
    for (const FlyingGoal& f : m_vFlyingGoals) {
        otherFlying = otherFlying || f.m_nSlot == slot;
    }
    if (!otherFlying && m_nGoalDone[slot] < m_nGoalNeed[slot]) {
        pulseGoalIcon(slot);
        play(EFFECT_COLLECT_ONE);
    }
    if (kind == JEWEL_FRUIT_12 || kind == JEWEL_FRUIT_13) {
        m_pBoard->dropItemCounted();
    }
    updateGameInfos();
    bearCheer();
}

bool GameLayer::isGoalTickDue() const {
    for (int32_t s = 0; s < m_nGoalCount; ++s) {
        if (m_nGoalNeed[s] - m_nGoalDone[s] < 1 && !(m_nTickShown & (1 << s))) {
            return true;
        }
    }
    return false;
}

void GameLayer::showScoreShare() {
    const float top = m_levelInfo.target_score_star[2];
    moveProgressBar(top > 0.0f ? static_cast<float>(g_nScore) / top * 100.0f : 0.0f);
}

void GameLayer::updateGameInfos() {
    showScoreShare();
    for (int32_t s = 0; s < m_nGoalCount; ++s) {
        // The tick shows once, when the remaining count first drops below 1.
        bool done = m_nGoalNeed[s] - m_nGoalDone[s] < 1;
        if (done && !(m_nTickShown & (1 << s))) {
            m_nTickShown |= 1 << s;
            showGoalTick(s);
            if (m_pAnimManager) {
                m_pAnimManager->playArmatureWithName(120, goalIconPos(s), 0);
            }
            play(EFFECT_COLLECT_TARGET);
        }
    }
}

bool GameLayer::isTargetCompleteCheck() {
    for (int32_t s = 0; s < m_nGoalCount; ++s) {
        if (m_nGoalNeed[s] - m_nGoalDone[s] > 0) {
            return false;
        }
    }
    onGoalsComplete();
    return true;
}

void GameLayer::setStarAni(int32_t nStar) {
    ++m_nStars;
    if (nStar >= 0 && nStar < 3) {
        showStarMarker(nStar);
    }
    if (m_pAnimManager && nStar >= 0 && nStar < 3) {
        m_pAnimManager->playArmatureWithName(119, starMarkerPos(nStar), 0);
    }
    play(EFFECT_GET_STAR);
}

zb::Vec2 GameLayer::goalIconPos(int32_t nSlot) const {
    // 110 apart; four goals stand closer, so the row stays between the score bar and the moves box.
    const float gap = m_nGoalCount > 1
                          ? std::min(kGoalIconGap, kGoalRowWidth / static_cast<float>(m_nGoalCount - 1))
                          : kGoalIconGap;
    float x = 256.0f - static_cast<float>(m_nGoalCount - 1) * 0.5f * gap + gap * static_cast<float>(nSlot);
    bool pie = nSlot >= 0 && nSlot < m_nGoalCount && m_nGoalKind[nSlot] == JEWEL_TARGET_STONE_20;
    return zb::Vec2(x, pie ? kPieGoalIconY : kGoalIconY);
}

zb::Vec2 GameLayer::starMarkerPos(int32_t nStar) const {
    // The bar's height comes from its frame; before its atlas is loaded the markers sit at its foot.
    zb::SpriteFrameCache& frames = zb::SpriteFrameCache::getInstance();
    float barHeight = frames.hasSpriteFrame(kScoreBarFrame)
                          ? frames.getSpriteFrameByName(kScoreBarFrame)->getOriginalSize().height
                          : 0.0f;
    return zb::Vec2(kStarMarkerX, kStarMarkerY + barHeight * m_fStarPos[nStar]);
}

void GameLayer::startUpdate() {
    // The bar sets off towards the new score at once, so it moves the same whether or not the
    // clock jumps over the roll's quiet steps.
    showScoreShare();
    m_fScoreStep = (static_cast<float>(g_nScore) - m_fShownScore) / 10.0f;
    if (!m_bScoreRolling) {
        m_bScoreRolling = true;
        schedule([this](float) { scoreRoll(); }, 0.05f, "roll");
        setQuietFrames("roll", {nullptr, nullptr, [this](uint64_t most) { return quietScoreRolls(most); },
                                [this](uint64_t rolls) { replayScoreRolls(rolls); }});
    }
}
