// Textures that follow the screens.
#include "platform/sdl/ScreenTextures.h"

#include "platform/core/Log.h"
#include "platform/core/SpriteFrameCache.h"
#include "platform/sdl/TextureCache.h"

#include <string>

namespace zb {

void ScreenTextures::beforeFrame(const void* screen) {
    if (screen == m_pScreen) {
        return;
    }
    if (m_pScreen) {
        const long long dropped = m_textures.dropUnusedSince(m_textures.frame());
        if (dropped > 0) {
            logInfo("textures of the last screen dropped: " + std::to_string(dropped / 1024) + " KiB");
        }
    }
    m_pScreen = screen;
}

void ScreenTextures::afterFrame() {
    const uint64_t frame = m_textures.frame();
    if (frame % kSweepEvery == 0 && frame > kIdleFrames) {
        const SpriteFrameCache& frames = SpriteFrameCache::getInstance();
        m_textures.dropUnusedSince(frame - kIdleFrames,
                                   [&frames](const std::string& name) { return frames.isAtlasPage(name); });
    }
    m_textures.nextFrame();
}

} // namespace zb
