// Fuzz target: skeletal animation files.
#include "FuzzSupport.h"

#include "platform/core/SkeletonAnimation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool s_bReady = (fuzzsupport::silenceLog(), true);
    (void)s_bReady;
    using fuzzsupport::check;

    zb::SkeletonData skeleton;
    std::string error;
    if (!zb::SkeletonData::parse(fuzzsupport::text(data, size), "fuzz.ExportJson", skeleton, error)) {
        check(!error.empty(), "a refused skeleton file says why");
        return 0;
    }
    for (size_t i = 0; i < skeleton.animations.size(); ++i) {
        const int found = skeleton.indexOf(skeleton.animations[i].name);
        check(found >= 0 && static_cast<size_t>(found) <= i, "every animation is found by its name");
        check(skeleton.animations[i].duration >= 0, "an animation never lasts less than nothing");
    }
    return 0;
}
