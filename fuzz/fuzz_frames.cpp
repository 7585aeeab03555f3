// Fuzz target: atlas frame lists read into the sprite frame cache, and picture headers.
#include "FuzzSupport.h"

#include "platform/core/PictureHeader.h"
#include "platform/core/SpriteFrameCache.h"

#include <string>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool s_bReady = (fuzzsupport::silenceLog(), true);
    (void)s_bReady;
    using fuzzsupport::check;

    // The same bytes as the header of a picture file.
    const std::vector<unsigned char> bytes(data, data + size);
    int width = 0, height = 0;
    (void)zb::readPngSize(bytes, width, height);
    (void)zb::readJpegSize(bytes, width, height);
    std::string refusal;
    if (zb::isPictureAcceptable(data, size, refusal)) {
        zb::PictureHeader header;
        check(zb::readPictureHeader(data, size, header) && header.width > 0 && header.height > 0 &&
                  header.width <= zb::kMostPictureSide && header.height <= zb::kMostPictureSide,
              "an accepted picture has a size inside the limits");
    } else {
        check(!refusal.empty(), "a refused picture says why");
    }

    zb::SpriteFrameCache& cache = zb::SpriteFrameCache::getInstance();
    cache.removeSpriteFrames();
    (void)cache.addSpriteFramesWithContent(fuzzsupport::text(data, size), "fuzz.png", "fuzz.plist");
    for (const std::string& name : cache.getFrameNames()) {
        zb::SpriteFrame* frame = cache.getSpriteFrameByName(name);
        check(frame != nullptr && cache.hasSpriteFrame(name), "every listed frame is found by its name");
        (void)frame->getRect();
        (void)frame->getOriginalSize();
    }
    cache.removeSpriteFramesFromFile("fuzz.plist");
    cache.removeSpriteFrames();
    return 0;
}
