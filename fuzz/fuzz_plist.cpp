// Fuzz target: property lists, the point, size and rectangle strings in them, and particle files.
#include "FuzzSupport.h"

#include "platform/core/ParticleSystem.h"
#include "platform/core/Plist.h"

namespace {

// Reads every value the ways the game's readers do, and every string as a point, size and rectangle.
void walk(const zb::PlistValue& value, int depth) {
    (void)value.asString();
    (void)value.asInt();
    (void)value.asDouble();
    (void)value.asFloat();
    (void)value.asBool();
    const std::string text = value.asString();
    zb::Vec2 point;
    zb::Size size;
    zb::Rect rect;
    (void)zb::parsePointString(text, point);
    (void)zb::parseSizeString(text, size);
    (void)zb::parseRectString(text, rect);
    if (depth > 200) return;
    for (const zb::PlistValue& item : value.array())
        walk(item, depth + 1);
    for (const auto& [key, member] : value.dict()) {
        fuzzsupport::check(value.has(key), "every member of a dictionary is found by its key");
        walk(member, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool s_bReady = (fuzzsupport::silenceLog(), true);
    (void)s_bReady;

    zb::PlistValue root;
    std::string error;
    if (!zb::parsePlist(fuzzsupport::text(data, size), root, error)) return 0;
    walk(root, 0);

    // A particle file is a property list; the effect is played for a few frames.
    zb::ParticleConfig config;
    if (!zb::ParticleConfig::fromPlist(root, "fuzz.plist", config, error)) return 0;
    auto effect = zb::ParticleSystem::createWithConfig(config);
    for (int frame = 0; frame < 4; ++frame)
        effect->update(1.0f / 60.0f);
    effect->stopSystem();
    effect->update(1.0f / 60.0f);
    effect->resetSystem();
    effect->update(1.0f / 60.0f);
    return 0;
}
