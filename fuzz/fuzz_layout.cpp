// Fuzz target: layout files read, sampled, built into widget trees and their timelines played.
#include "FuzzSupport.h"

#include "platform/core/BitmapFont.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Layout.h"
#include "platform/core/LayoutFile.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/SpriteFrameCache.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Pictures, fonts and effects are looked up by the names the file gives; in the fuzzer they name
// nothing under an empty asset root, and never a path outside it.
void keepNamesInside(std::string& name) {
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') c = '_';
}

void keepFilesInside(zb::WidgetDesc& widget, int depth) {
    for (std::string* name : {&widget.image, &widget.pressed, &widget.disabled, &widget.font, &widget.file})
        keepNamesInside(*name);
    if (depth < 100)
        for (zb::WidgetDesc& child : widget.children)
            keepFilesInside(child, depth + 1);
}

void checkTracks(const zb::LayoutDesc& layout) {
    using fuzzsupport::check;
    for (const zb::TimelineTrack& track : layout.timeline.tracks) {
        // Values beyond any screen may overflow in between; those prove nothing.
        bool bSane = true;
        for (const zb::TimelineKey& key : track.keys)
            bSane = bSane && std::fabs(key.value) < 1e6f;
        for (size_t i = 1; i < track.keys.size(); ++i)
            check(track.keys[i - 1].frame <= track.keys[i].frame, "a track's keys are sorted by frame");
        const float frames[] = {-1.0f,
                                0.0f,
                                0.5f,
                                1.0f,
                                7.25f,
                                static_cast<float>(layout.timeline.duration),
                                static_cast<float>(layout.timeline.duration) + 1.0f,
                                1e9f};
        if (!bSane) continue;
        for (float frame : frames)
            check(std::isfinite(zb::sampleTrack(track, frame)), "a track gives a number at every frame");
        for (const zb::TimelineKey& key : track.keys)
            check(std::isfinite(zb::sampleTrack(track, static_cast<float>(key.frame))),
                  "a track gives a number at its keys");
    }
    for (const zb::TimelineRange& range : layout.timeline.ranges)
        check(layout.timeline.range(range.name) != nullptr, "every range is found by its name");
}

void play(const std::shared_ptr<const zb::LayoutDesc>& layout, zb::Node* root, int start, int end) {
    auto timeline = zb::LayoutTimeline::create(layout, 1.0f, start, end);
    fuzzsupport::check(timeline->getDurationTicks() >= 0, "a timeline never lasts less than nothing");
    timeline->startWithTarget(root);
    for (double t : {0.0, 0.25, 0.5, 1.0})
        timeline->update(t);
    timeline->stop();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool s_bReady = [] {
        fuzzsupport::silenceLog();
        std::error_code error;
        const fs::path root =
            fs::temp_directory_path() / ("zembrilo-fuzz-layout-" + std::to_string(::getpid()));
        fs::create_directories(root, error);
        zb::FileUtils::getInstance().setAssetRoot(root.string());
        return true;
    }();
    (void)s_bReady;

    auto layout = std::make_shared<zb::LayoutDesc>();
    if (!zb::parseLayout(fuzzsupport::text(data, size), "fuzz.csb", *layout)) return 0;
    checkTracks(*layout);
    keepFilesInside(layout->root, 0);

    zb::Ptr<zb::LayoutNode> node = zb::LayoutNode::createFromDesc(layout);
    fuzzsupport::check(node != nullptr && node->isLoaded(), "a layout that reads builds");
    play(layout, node.get(), 0, -1);
    for (const zb::TimelineRange& range : layout->timeline.ranges)
        play(layout, node.get(), range.start, range.end);

    zb::BitmapFontCache::getInstance().clear();
    zb::ParticleSystem::clearCache();
    zb::SkeletonDataCache::getInstance().clear();
    zb::SpriteFrameCache::getInstance().removeSpriteFrames();
    return 0;
}
