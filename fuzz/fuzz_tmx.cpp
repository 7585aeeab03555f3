// Fuzz target: the TMX map reader on arbitrary map texts.
#include "FuzzSupport.h"

#include "platform/core/TmxMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool s_bReady = (fuzzsupport::silenceLog(), true);
    (void)s_bReady;
    using fuzzsupport::check;

    zb::TmxMap map;
    if (!map.loadFromString(fuzzsupport::text(data, size), "fuzz.tmx")) return 0;
    (void)map.pixelHeight();
    for (const zb::TmxObjectGroup& group : map.objectGroups()) {
        check(map.objectGroup(group.name) != nullptr, "every group is found by its name");
        for (const zb::TmxObject& object : group.objects) {
            check(group.findObject(object.name) != nullptr, "every object is found by its name");
            for (const auto& [key, value] : object.properties)
                check(object.hasProperty(key) && object.property(key) == value,
                      "every property reads as stored");
        }
    }
    return 0;
}
