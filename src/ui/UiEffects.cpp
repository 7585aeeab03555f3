// Effect nodes of the map and the dialogs.
#include "ui/UiEffects.h"

#include "platform/core/ParticleSystem.h"

zb::Ptr<zb::Node> makeParticles(const std::string& file) {
    auto particles = zb::ParticleSystem::create(file);
    particles->setName(file);
    return particles;
}

zb::Ptr<zb::SkeletonAnimation> makeSkeleton(const std::string& name, int nAnimation, bool bLoop) {
    auto skeleton = zb::SkeletonAnimation::create(name);
    skeleton->setName(name);
    skeleton->playWithIndex(nAnimation, bLoop ? 1 : 0);
    return skeleton;
}

void restartSkeleton(zb::Node* node) {
    if (auto* skeleton = dynamic_cast<zb::SkeletonAnimation*>(node))
        skeleton->playWithIndex(skeleton->getCurrentIndex() < 0 ? 0 : skeleton->getCurrentIndex(), 0);
}
