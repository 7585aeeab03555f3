// What a desktop session cost: the peak resident memory, the textures by picture and the game
// thread's time per frame on each kind of screen, written at the end for the memory benchmark.
#pragma once

#include <string>

namespace zb {
class TextureCache;
}

class SessionReport final {
public:
    enum class Screen { Loading, Map, Level, Count };

    // The screen on show now, from the game's screen objects.
    static Screen currentScreen();
    // Called around a frame's step and drawing.
    void beginFrame();
    void endFrame(Screen screen);

    // Writes the report; false (logged) when the file cannot be written.
    bool write(const std::string& path, const zb::TextureCache& textures) const;

private:
    struct Tally {
        long frames = 0;
        double frameCpu = 0.0; // seconds of the game thread in steps and drawing
        double loopCpu = 0.0;  // seconds of the game thread in the whole loop, waiting included
        double wall = 0.0;     // seconds of wall time
    };
    double m_dFrameStart = 0.0;
    double m_dLastCpu = -1.0, m_dLastWall = 0.0;
    Tally m_tally[static_cast<int>(Screen::Count)];
};
