// The effect player: builds each numbered effect from its table row, plays its sound, and removes it when its
// time is over.
#include "play/AnimationManager.h"

#include "platform/core/Actions.h"
#include "platform/core/Layout.h"
#include "platform/core/Log.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/SkeletonAnimation.h"
#include "play/GameLayer.h"
#include "play/PlaySounds.h"

#include <algorithm>

namespace {

// The colour layer every effect player holds; no effect shows it.
constexpr uint8_t kShadeAlpha = 150;
constexpr float kShadeScale = 100.0f;

void removeAfter(zb::Node* pNode, float fSeconds) {
    pNode->runAction(zb::Sequence::create(zb::DelayTime::create(fSeconds), zb::RemoveSelf::create()));
}

} // namespace

AnimationManager::AnimationManager() {
    auto shade = zb::LayerColor::create(zb::Color3B::BLACK, kShadeAlpha);
    shade->setScale(kShadeScale);
    shade->setOpacity(0);
    m_pShade = shade.get();
    addChild(shade);
}

size_t AnimationManager::effectCount() const {
    size_t count = 0;
    for (const auto& child : getChildren()) {
        count += child.get() == m_pShade ? 0u : 1u;
    }
    return count;
}

std::string AnimationManager::effectFileName(const char* strPattern, int32_t nNumber) {
    std::string name = strPattern ? strPattern : "";
    size_t at = name.find("%d");
    if (at != std::string::npos) {
        name.replace(at, 2, std::to_string(nNumber));
    }
    return name;
}

void AnimationManager::playArmatureWithName(int32_t nId, const zb::Vec2& pos, int32_t nParam, bool bSound) {
    const EffectDesc* desc = findEffect(nId);
    if (!desc) {
        zb::logWarning("effect " + std::to_string(nId) + ": no such effect, nothing played");
        return;
    }
    if (desc->m_node.m_strFile && m_bShown) {
        addNode(nId, desc->m_node, pos, nParam);
    }
    if (desc->m_particle.m_strFile && m_bShown) {
        addParticle(nId, desc->m_particle, pos, nParam);
    }
    playSound(nId, bSound);
}

void AnimationManager::addNode(int32_t nId, const EffectNodeDesc& desc, const zb::Vec2& pos, int32_t nParam) {
    const std::string file = effectFileName(desc.m_strFile, effectArgValue(desc.m_arg, nId, nParam));
    zb::Ptr<zb::LayoutNode> node = zb::LayoutNode::create(file);
    // A node file that cannot be read shows nothing; the loader has said why.
    if (!node->isLoaded()) {
        return;
    }
    node->setName(file);
    node->setTag(nId);
    node->setPosition(pos);
    node->setScale(desc.m_fScale);
    node->setRotation(desc.m_fRotation);
    addChild(node);
    node->playTimeline(desc.m_fSpeed);
    removeAfter(node.get(), desc.m_fLifetime);
}

void AnimationManager::addParticle(int32_t nId, const EffectParticleDesc& desc, const zb::Vec2& pos,
                                   int32_t nParam) {
    zb::Ptr<zb::ParticleSystem> particle;
    if (desc.m_strTexture || desc.m_bRateByParam) {
        const std::string texture =
            desc.m_strTexture ? effectFileName(desc.m_strTexture, effectArgValue(desc.m_arg, nId, nParam))
                              : "";
        // Harder stones give fewer pieces; a rate below nothing is none.
        const float rate =
            desc.m_bRateByParam ? std::max(0.0f, 60.0f - 10.0f * static_cast<float>(nParam)) : -1.0f;
        if (auto variant = zb::ParticleSystem::loadVariant(desc.m_strFile, texture, rate)) {
            particle = zb::ParticleSystem::createWithConfig(std::move(variant));
        }
    }
    if (!particle) {
        particle = zb::ParticleSystem::create(desc.m_strFile);
    }
    particle->setName(desc.m_strFile);
    particle->setTag(nId);
    particle->setPosition(pos);
    particle->setScale(desc.m_fScale);
    addChild(particle);
    removeAfter(particle.get(), kEffectParticleSeconds);
}

void AnimationManager::playSound(int32_t nId, bool bSound) {
    const EffectDesc* desc = findEffect(nId);
    if (!desc) {
        return;
    }
    float gain = 1.0f;
    switch (desc->m_soundRule) {
    case EffectSoundRule::Never:
        return;
    case EffectSoundRule::WhenAsked:
        if (!bSound) {
            return;
        }
        if (GameLayer* layer = GameLayer::getInstance(); layer && layer->m_bGoalsComplete) {
            gain = kEffectQuietLineGain;
        }
        break;
    case EffectSoundRule::Always:
        break;
    }
    if (m_fnSound) {
        m_fnSound(desc->m_sound, gain);
    } else {
        playAppEffect(desc->m_sound, gain);
    }
}

void AnimationManager::playArmatureWithNameJewels(int32_t nFlag, const zb::Vec2& pos) {
    if (nFlag != 0 || !m_bShown) {
        return;
    }
    zb::SkeletonDataCache& skeletons = zb::SkeletonDataCache::getInstance();
    if (!skeletons.hasData(kJewelsSkeleton)) {
        // Normally preloaded at start; without the file the animation ends at once and goes.
        skeletons.addFile(kJewelsSkeletonFile);
    }
    zb::Ptr<zb::SkeletonAnimation> jewels = zb::SkeletonAnimation::create(kJewelsSkeleton);
    jewels->setName(kJewelsSkeleton);
    jewels->setPosition(pos);
    jewels->setScale(1.0f);
    jewels->setSpeedScale(1.0f);
    addChild(jewels);
    jewels->setMovementEventCallFunc(
        [](zb::SkeletonAnimation* pSkeleton, zb::MovementEventType type, const std::string&) {
            if (type == zb::MovementEventType::COMPLETE) {
                removeAfter(pSkeleton, kJewelsRemoveDelay);
            }
        });
    jewels->playWithIndex(0, 0);
}
