// How the level screen shows its play: the mascot, the clock, goal pulses and ticks, stars, the
// warning sign, the bonus animation, the pause button, the booster pick and the banner.
#include "play/GameLayer.h"

#include "board/GameFlags.h"
#include "platform/core/Actions.h"
#include "platform/core/ClippingNode.h"
#include "platform/core/Layout.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/SpriteFrameCache.h"
#include "play/LevelHud.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The mascot sits on the top edge of the goals' panel; entering, it rises from behind that edge.
constexpr float kBearX = 253.44f, kBearY = 840.0f, kBearScale = 0.7f;
constexpr float kGoalPanelTop = 814.0f;
// One above the head-up display, which addHud places at depth 0; the sparks and hearts go one
// higher still.
constexpr int kBearZ = 1;
constexpr float kDesignWidth = 512.0f, kDesignHeight = 911.0f;
constexpr const char* kBear = "bear_dh";
constexpr const char* kBearJump = "Animation1";
constexpr const char* kBearRest = "Animation2";
constexpr const char* kBearDance = "Animation3";
constexpr const char* kBearEnter = "Animation5";

// The level-start clock of a timed level, over the board.
constexpr float kClockSpeed = 0.8f, kClockSeconds = 2.0f;
// Above the booster bar, which sits at 1000 in the same layer.
constexpr int kClockZ = 1001;

// The bonus phase's title animation.
constexpr float kBonusX = 230.4f, kBonusY = 464.61f;
constexpr int kBonusZ = 1001;

// Actions the level screen may restart on the same node get these tags.
constexpr int kPulseTag = 71, kBarTag = 72, kSignTag = 73;

// A disabled button is drawn dimmed.
constexpr uint8_t kDisabledOpacity = 128;

// The shade over the board's surroundings while a booster is picked.
constexpr uint8_t kShadeOpacity = 100;
// Depth among the booster bar's children: above ordinary icons and badges at 2 to 4, below the
// picked booster's parts from 11 up.
constexpr int kShadeZ = 10;
// A picked booster's icon and badge stand over the shade.
constexpr int kPickedIconZ = 11, kPickedBadgeZ = 12, kIconZ = 2, kBadgeZ = 3;

// Booster names, used to build picture and effect names; index 0, 1, 2 everywhere.
constexpr const char* tool_name[kBoosterKinds] = {"hammer", "bomb", "same"};

// Both scales are absolute: a base of 1.0 with fUp 0.1 grows to 1.1 and returns to exactly 1.0, so
// repeated pulses do not drift.
zb::Ptr<zb::FiniteTimeAction> pulse(float fBase, float fUp, float fGrow, float fBack) {
    return zb::Sequence::create(zb::ScaleTo::create(fGrow, fBase + fUp), zb::ScaleTo::create(fBack, fBase));
}

// All four mascot nodes share one place and scale and start hidden; showBear makes one of them
// visible at a time.
zb::Ptr<zb::SkeletonAnimation> bearNode(const std::string& name) {
    auto bear = zb::SkeletonAnimation::create(kBear);
    bear->setName(name);
    bear->setPosition(kBearX, kBearY);
    bear->setScale(kBearScale);
    bear->setVisible(false);
    return bear;
}

} // namespace

// The display must exist before this call, as m_pHud is used without a test. When effects are off,
// the mascot pointers stay empty and showBear returns early for them.
void GameLayer::createBear() {
    if (!m_bEffectsShown) {
        return; // a run that nothing draws has no mascot; its moments still count
    }
    HudView& v = *m_pHud;
    // The entrance rises from behind the goals panel: the clip hides what is still below its edge.
    auto stencil = zb::Sprite::create("game/bear_clips.png");
    stencil->setAnchorPoint(zb::Vec2(0.5f, 1.0f));
    stencil->setPosition(kBearX, kGoalPanelTop);
    auto clip = zb::ClippingNode::create(stencil);
    // Inverted, the clip draws only what lies outside the stencil. The stencil hangs down from the
    // panel's top edge, so the rising mascot appears from there upwards. Only the entrance node
    // needs this; the others join the layer directly.
    clip->setInverted(true);
    clip->setName("bear_clip");
    addChild(clip, kBearZ);
    v.bearEnter = bearNode("bear_enter");
    clip->addChild(v.bearEnter);
    v.bearRest = bearNode("bear_rest");
    v.bearJump = bearNode("bear_jump");
    v.bearDance = bearNode("bear_dance");
    for (zb::SkeletonAnimation* bear : {v.bearRest.get(), v.bearJump.get(), v.bearDance.get()})
        addChild(zb::Ptr<zb::Node>(bear), kBearZ);
    // The entrance, a jump or a dance that has played goes back to rest, unless the level is won.
    auto backToRest = [this](zb::SkeletonAnimation* bear, zb::MovementEventType type, const std::string&) {
        // Once bearCelebrate has set the flag, a finished animation is left as it is, so the
        // winning dance is not replaced by the resting pose.
        if (type != zb::MovementEventType::COMPLETE || m_bBearCelebrating) return;
        bear->setVisible(false);
        showBear(m_pHud->bearRest.get(), kBearRest);
    };
    v.bearJump->setMovementEventCallFunc(backToRest);
    v.bearDance->setMovementEventCallFunc(backToRest);
    v.bearEnter->setMovementEventCallFunc(backToRest);
}

void GameLayer::showBear(zb::SkeletonAnimation* pBear, const char* strAnimation) {
    HudView& v = *m_pHud;
    if (!pBear) return; // no mascot built
    // createBear builds the four nodes together, so a pointer that is not null means the other
    // three exist too.
    for (zb::SkeletonAnimation* bear :
         {v.bearEnter.get(), v.bearRest.get(), v.bearJump.get(), v.bearDance.get()})
        bear->setVisible(bear == pBear);
    // Only the resting animation loops. The others play once, and their COMPLETE event brings the
    // rest back through backToRest.
    pBear->play(strAnimation, pBear == v.bearRest.get() ? 1 : 0);
}

void GameLayer::bearComeIN() {
    if (!m_pHud) return;
    // Set even if no mascot was built. Until then bearCheer does nothing, so a cheer cannot cut in
    // before the entrance starts.
    m_bBearEntered = true;
    showBear(m_pHud->bearEnter.get(), kBearEnter);
    if (m_nMode == 2) {
        // The sound belongs to the timed level's start and plays even when effects are off; only
        // the clock picture is skipped.
        play(EFFECT_BEGIN_TIME);
        if (!m_bEffectsShown) return;
        auto clock = zb::SkeletonAnimation::create("clock_dh");
        clock->setName("clock_dh");
        clock->setPosition(256.0f, 455.5f);
        clock->setSpeedScale(kClockSpeed);
        clock->playWithIndex(0, 0);
        addChild(clock, kClockZ);
        clock->runAction(
            zb::Sequence::create(zb::DelayTime::create(kClockSeconds), zb::RemoveSelf::create()));
    }
}

void GameLayer::bearCheer() {
    if (!m_pHud || !m_bBearEntered || m_bBearCelebrating) return;
    // A third cascade or more earns the dance, which returns before the sparks; anything smaller
    // gets the jump with sparks.
    if (m_pBoard && m_pBoard->state().m_nCascadeCount > 2) {
        showBear(m_pHud->bearDance.get(), kBearDance);
        return;
    }
    showBear(m_pHud->bearJump.get(), kBearJump);
    if (!m_bEffectsShown) return;
    auto sparks = zb::ParticleSystem::create("particle/pgy.plist");
    sparks->setName("pgy");
    sparks->setAutoRemoveOnFinish(true);
    sparks->setPosition(kBearX, kBearY);
    addChild(sparks, kBearZ + 1);
}

void GameLayer::bearCelebrate() {
    if (!m_pHud || m_bBearCelebrating) return;
    // Set before the dance starts, and tested by bearCheer and backToRest, so neither can
    // interrupt it. A second call returns on it as well.
    m_bBearCelebrating = true;
    showBear(m_pHud->bearDance.get(), kBearDance);
    if (!m_bEffectsShown) return;
    runAfter(1.0f, [this]() {
        auto hearts = zb::ParticleSystem::create("particle/heart.plist");
        hearts->setName("heart");
        hearts->setAutoRemoveOnFinish(true);
        hearts->setPosition(kBearX, kBearY);
        addChild(hearts, kBearZ + 1);
    });
}

void GameLayer::pulseGoalIcon(int32_t nSlot) {
    if (!m_pHud || nSlot < 0 || nSlot >= 4 || !m_pHud->goalIcons[nSlot]) return;
    zb::Node& icon = *m_pHud->goalIcons[nSlot];
    icon.stopActionByTag(kPulseTag);
    // A pulse stopped halfway leaves the icon enlarged, so the scale goes back to its base before
    // the next one starts.
    icon.setScale(m_fGoalIconScale[nSlot]);
    zb::Action* a = icon.runAction(pulse(m_fGoalIconScale[nSlot], 0.1f, 0.3f, 0.15f));
    a->setTag(kPulseTag);
}

// Hides the count and puts a tick in its place. The tick stays on the display and each call adds
// another, so a slot should be ticked once. The slot is not range-checked here, unlike in
// pulseGoalIcon.
void GameLayer::showGoalTick(int32_t nSlot) {
    if (!m_pHud || !m_pHud->goals[nSlot]) return;
    zb::Label& label = *m_pHud->goals[nSlot];
    label.setVisible(false);
    zb::Node* hud = label.getParent();
    auto tick = zb::Sprite::createWithSpriteFrameName("game_yes.png");
    tick->setName("hud_tick_" + std::to_string(nSlot));
    tick->setPosition(label.getPositionX() + 20.0f, label.getPositionY() + 8.0f);
    tick->setScale(0.0f);
    // Waits 0.3 s, swells from nothing to 1.5 in 0.3 s, then settles at 0.7 in 0.1 s.
    tick->runAction(zb::Sequence::create(zb::DelayTime::create(0.3f), zb::ScaleTo::create(0.3f, 1.5f),
                                         zb::ScaleTo::create(0.1f, 0.7f)));
    hud->addChild(tick, 7);
    const zb::Vec2 at = goalIconPos(nSlot);
    auto glow = zb::ParticleSystem::create("particle/xialuoguang.plist");
    glow->setName("xialuoguang");
    glow->setPosition(at);
    glow->setScale(0.8f);
    glow->runAction(zb::Sequence::create(zb::DelayTime::create(1.0f), zb::RemoveSelf::create()));
    hud->addChild(glow, 8);
}

void GameLayer::moveProgressBar(float fPercent) {
    if (!m_pHud || !m_pHud->bar) return;
    zb::ProgressBar& bar = *m_pHud->bar;
    // A full bar stays full, whatever percentage comes later.
    if (bar.getPercentage() >= 100.0f) return;
    const float to = std::min(100.0f, fPercent);
    // Calls that repeat the same target leave the running move alone; restarting it each time
    // would keep it from finishing its 0.3 s.
    if (m_fBarTarget == to) return;
    m_fBarTarget = to;
    bar.stopActionByTag(kBarTag);
    zb::Action* a = bar.runAction(zb::ProgressTo::create(0.3f, to));
    a->setTag(kBarTag);
}

void GameLayer::showStarMarker(int32_t nStar) {
    if (!m_pHud || !m_pHud->stars[nStar]) return;
    m_pHud->stars[nStar]->setSpriteFrame("game_star.png");
    if (nStar == 2) {
        // No real percentage is -1, so the equal-target test in moveProgressBar cannot skip the
        // fill to 100 that goes with the third star.
        m_fBarTarget = -1.0f;
        moveProgressBar(100.0f);
    }
}

void GameLayer::showWarningSign(float fSlide, _EFFECT_ID nSound) {
    if (!m_pHud || !m_pHud->sign) return;
    zb::Sprite& sign = *m_pHud->sign;
    sign.stopActionByTag(kSignTag);
    // The slides are relative, so a sign stopped halfway must return to x 0 first, or it would end
    // up shifted by what was left of the old slide.
    sign.setPosition(0.0f, sign.getPositionY());
    // Runs 3.1 s in all: 0.5 waiting, 0.3 in, 2.0 standing, 0.3 out, then hidden. The sound comes
    // with the sign, after the wait. The action runs on the sign itself, so the captured reference
    // holds while it plays.
    zb::Action* a = sign.runAction(
        zb::Sequence::create(zb::DelayTime::create(0.5f), zb::CallFunc::create([this, nSound, &sign]() {
                                 play(nSound);
                                 sign.setVisible(true);
                             }),
                             zb::MoveBy::create(0.3f, zb::Vec2(fSlide, 0.0f)), zb::DelayTime::create(2.0f),
                             zb::MoveBy::create(0.3f, zb::Vec2(-fSlide, 0.0f)), zb::Hide::create()));
    a->setTag(kSignTag);
}

void GameLayer::pulseMovesLabel() {
    if (!m_pHud || !m_pHud->moves) return;
    zb::Label& label = *m_pHud->moves;
    label.stopActionByTag(kPulseTag);
    label.setScale(1.0f);
    zb::Action* a = label.runAction(pulse(1.0f, 0.1f, 0.2f, 0.1f));
    a->setTag(kPulseTag);
}

void GameLayer::showBonusTitle() {
    if (!m_bEffectsShown) return;
    auto title = zb::SkeletonAnimation::create("bonus_time");
    title->setName("bonus_time");
    title->setPosition(kBonusX, kBonusY);
    title->playWithIndex(0, 0);
    addChild(title, kBonusZ);
    title->runAction(zb::Sequence::create(zb::DelayTime::create(1.5f), zb::RemoveSelf::create()));
}

// Gives null when there is no display or the index is out of range. The view keeps the ownership.
zb::Node* GameLayer::boosterButton(int32_t nIndex) const {
    return m_pHud && nIndex >= 0 && nIndex < kBoosterKinds ? m_pHud->icons[nIndex].get() : nullptr;
}

void GameLayer::setPauseButtonShown(bool bShown) {
    if (m_pHud && m_pHud->pause) m_pHud->pause->setVisible(bShown);
}

bool GameLayer::isPauseButtonShown() const {
    return m_pHud && m_pHud->pause && m_pHud->pause->isVisible();
}

void GameLayer::showButtonsEnabled() {
    if (!m_pHud) return;
    for (int i = 0; i < kBoosterKinds; ++i) {
        // The picked booster keeps full opacity even if it is disabled. This only dims: the touch
        // listener tests no opacity and still reports taps on a dimmed button.
        if (m_pHud->icons[i])
            m_pHud->icons[i]->setOpacity(m_bBoosterEnabled[i] || m_nSelectedBooster == i ? 255
                                                                                         : kDisabledOpacity);
    }
    if (m_pHud->pause) m_pHud->pause->setOpacity(m_bPauseEnabled ? 255 : kDisabledOpacity);
}

void GameLayer::onGoalsComplete() {
    // The flags must be cleared before showButtonsEnabled, which reads them to choose each
    // opacity.
    for (bool& enabled : m_bBoosterEnabled)
        enabled = false;
    m_bPauseEnabled = false;
    showButtonsEnabled();
    bearCelebrate();
}

void GameLayer::showBoosterPick(int32_t nIndex, bool bPicked) {
    if (!m_pHud || !m_pHud->boosterBar) return;
    zb::Node& bar = *m_pHud->boosterBar;
    zb::Node* icon = m_pHud->icons[nIndex].get();
    // The effect is built on a booster's first pick and then kept; later picks only show or hide
    // it.
    if (!m_pBoosterSelected[nIndex]) {
        const std::string file =
            std::string("effect_magic/csbeffect_magic_") + tool_name[nIndex] + "_selected.csb";
        std::shared_ptr<const zb::LayoutDesc> desc = zb::loadLayoutFile(file);
        // If the layout cannot be loaded, an empty node stands in, so the code below still has
        // something to show and hide.
        zb::Ptr<zb::Node> effect =
            desc ? zb::Ptr<zb::Node>(zb::LayoutNode::createFromDesc(desc)) : zb::Node::create();
        effect->setName("booster_selected_" + std::to_string(nIndex));
        effect->setPosition(icon->getPosition());
        effect->setScale(0.95f);
        if (desc && !desc->timeline.empty() && desc->timeline.duration > 0)
            effect->runAction(zb::RepeatForever::create(zb::LayoutTimeline::create(desc)));
        bar.addChild(effect, kPickedIconZ);
        m_pBoosterSelected[nIndex] = effect;
    }
    m_pBoosterSelected[nIndex]->setVisible(bPicked);
    icon->setVisible(!bPicked);
    // Icon, badge, plus sign and number move above the shade together and return together. The
    // number stays one above its badge: 13 over 12 when picked, 4 over 3 otherwise.
    bar.reorderChild(icon, bPicked ? kPickedIconZ : kIconZ);
    bar.reorderChild(m_pHud->badges[nIndex].get(), bPicked ? kPickedBadgeZ : kBadgeZ);
    bar.reorderChild(m_pHud->adds[nIndex].get(), bPicked ? kPickedBadgeZ : kBadgeZ);
    bar.reorderChild(m_pHud->stocks[nIndex].get(), bPicked ? kPickedBadgeZ + 1 : kBadgeZ + 1);
    // Built once and kept, so its pieces follow the board's place, scale and gaps as they were at
    // that moment.
    if (!m_pHud->shade) m_pHud->shade = makeBoosterShade();
    m_pHud->shade->setVisible(bPicked);
    // Reads m_nSelectedBooster, so the caller must have updated it before calling this method.
    showButtonsEnabled();
}

zb::Ptr<zb::Node> GameLayer::makeBoosterShade() {
    zb::Node& bar = *m_pHud->boosterBar;
    auto shade = zb::Node::create();
    shade->setName("booster_shade");
    // Edges on whole points: pieces of shade that meet leave no seam between them.
    auto add = [&bar, &shade](float x0, float y0, float x1, float y1) {
        x0 = std::round(x0);
        y0 = std::round(y0);
        x1 = std::round(x1);
        y1 = std::round(y1);
        // Drops pieces with no area, such as the left strip when the board starts at x 0.
        if (x1 <= x0 || y1 <= y0) return;
        auto rect = zb::LayerColor::create(zb::Color3B::BLACK, kShadeOpacity);
        rect->setContentSize(zb::Size(x1 - x0, y1 - y0));
        rect->setPosition(bar.convertToNodeSpace(zb::Vec2(x0, y0)));
        shade->addChild(rect);
    };
    const GameBoard& board = *m_pBoard;
    // The horizontal scale serves both directions, so the board must be scaled evenly for the
    // shade to fit its cells.
    const float s = board.getScaleX(), cell = kCellSize * s;
    const float bx = board.getPositionX(), by = board.getPositionY();
    const float bw = static_cast<float>(board.colCount()) * cell,
                bh = static_cast<float>(board.rowCount()) * cell;
    // Around the board: below, above, then left and right of it.
    add(0.0f, 0.0f, kDesignWidth, by);
    add(0.0f, by + bh, kDesignWidth, kDesignHeight);
    add(0.0f, by, bx, by + bh);
    add(bx + bw, by, kDesignWidth, by + bh);
    for (int32_t r = 0; r < board.rowCount(); ++r) {
        for (int32_t c = 0; c < board.colCount(); ++c) {
            // Places inside the board's rectangle that hold no cell are shaded too, so only the
            // real cells stay bright.
            if (board.mapValue(c, r) < 1) {
                const float x = bx + static_cast<float>(c) * cell, y = by + static_cast<float>(r) * cell;
                add(x, y, x + cell, y + cell);
            }
        }
    }
    bar.addChild(shade, kShadeZ);
    return shade;
}

void GameLayer::onEnter() {
    zb::Layer::onEnter();
    if (m_pDialogs) m_pDialogs->showBanner(true);
}

void GameLayer::onExit() {
    // The banner is taken down before the base class leaves the scene, the reverse of the order in
    // onEnter.
    if (m_pDialogs) m_pDialogs->showBanner(false);
    zb::Layer::onExit();
}
