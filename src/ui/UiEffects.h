// Particle effects and skeletal animations of the map and the dialogs, named after their files.
#pragma once

#include "platform/core/Node.h"
#include "platform/core/SkeletonAnimation.h"

#include <string>

// A particle effect from its file; the node carries the file name as its name.
zb::Ptr<zb::Node> makeParticles(const std::string& file);
// A skeletal animation by name playing its animation number nAnimation (0 = the first), in a loop or once.
zb::Ptr<zb::SkeletonAnimation> makeSkeleton(const std::string& name, int nAnimation = 0, bool bLoop = true);
// Plays a skeleton's current animation again from its start.
void restartSkeleton(zb::Node* node);
