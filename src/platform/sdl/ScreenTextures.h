// Textures follow the screens: a screen's pictures are loaded when first drawn; when another
// screen takes its place, every texture is dropped before the new one draws (so the two never
// weigh at once), and within a screen a picture file left undrawn for a while (a dialog's
// background after the dialog has gone) is dropped too. Atlas pages stay while their screen
// shows, so an effect never waits for its page in the middle of play.
#pragma once

#include <cstdint>

namespace zb {

class TextureCache;

class ScreenTextures final {
public:
    // Frames a picture file may stay undrawn before it is dropped, and how often that is looked at.
    static constexpr uint64_t kIdleFrames = 120;
    static constexpr uint64_t kSweepEvery = 60;

    explicit ScreenTextures(TextureCache& textures) : m_textures(textures) {}

    // Called once a frame before drawing, with the screen about to be drawn (any pointer naming
    // it, such as the running scene).
    void beforeFrame(const void* screen);
    // Called once a frame after drawing.
    void afterFrame();

private:
    TextureCache& m_textures;
    const void* m_pScreen = nullptr;
};

} // namespace zb
