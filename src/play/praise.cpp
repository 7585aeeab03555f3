// What the level screen shows for the board's results: the praise word of a long turn and the star
// flying from a score number to its icon.
#include "play/GameLayer.h"

#include "platform/core/Actions.h"
#include "platform/core/Layout.h"
#include "platform/core/ParticleSystem.h"

namespace {

// Praise by level 1 to 5: its sound and its animated word.
struct Praise {
    _EFFECT_ID nSound;
    const char* strNode;
};
constexpr Praise kPraise[5] = {
    {EFFECT_SOUND_GOOD, "good_Node.csb"},       {EFFECT_SOUND_GREAT, "great_Node.csb"},
    {EFFECT_SOUND_COOL, "cool_Node.csb"},       {EFFECT_SOUND_EXCELLENT, "excellent_Node.csb"},
    {EFFECT_SOUND_PERFECT, "perfect_Node.csb"},
};
// The word stands on the board's centre, in front of it, for 1.7 s.
constexpr float kPraiseX = 256.0f;
constexpr float kPraiseY = 428.17f;
constexpr int kPraiseZ = 1010;
constexpr float kPraiseSeconds = 1.7f;

constexpr const char* kFlyingStar = "particle/particle_award_star_fly.plist";
constexpr float kFlyingStarScale = 1.5f;
constexpr int kFlyingStarZ = 1000;
constexpr float kFlyingStarSeconds = 0.8f;

} // namespace

void GameLayer::showMsg(int32_t nLevel) {
    if (m_bGoalsComplete || nLevel < 1 || nLevel > 5) {
        return;
    }
    const Praise& praise = kPraise[nLevel - 1];
    play(praise.nSound);
    if (!m_bEffectsShown) {
        return;
    }
    zb::Ptr<zb::LayoutNode> word = zb::LayoutNode::create(praise.strNode);
    if (!word->isLoaded()) {
        return; // the loader has said why
    }
    word->setName(praise.strNode);
    word->setPosition(kPraiseX, kPraiseY);
    addChild(word, kPraiseZ);
    word->playTimeline(1.0f);
    word->runAction(zb::Sequence::create(zb::DelayTime::create(kPraiseSeconds), zb::RemoveSelf::create()));
}

void GameLayer::showFlyingStar(int32_t nStar, float fX, float fY) {
    if (nStar < 0 || nStar > 2 || !m_bEffectsShown) {
        return;
    }
    zb::Ptr<zb::ParticleSystem> star = zb::ParticleSystem::create(kFlyingStar);
    star->setName(kFlyingStar);
    star->setPosition(fX, fY);
    star->setScale(kFlyingStarScale);
    addChild(star, kFlyingStarZ);
    star->runAction(zb::Sequence::create(zb::MoveTo::create(kFlyingStarSeconds, starMarkerPos(nStar)),
                                         zb::RemoveSelf::create()));
}
