// What the application object asks of the engine when it starts and when it leaves or regains the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The director and the window stand behind this; tests and the simulator record the calls.
class AppPlatform {
public:
    enum class ResolutionPolicy { ExactFit };

    virtual ~AppPlatform() = default;

    // Under a host that made the window itself, a view exists before the game starts.
    virtual bool hasView() const = 0;
    virtual void createView(const std::string& title, float x, float y, float width, float height,
                            float zoom) = 0;
    virtual void setDesignResolution(float width, float height, ResolutionPolicy policy) = 0;
    virtual void setDisplayStats(bool on) = 0;
    virtual void setAnimationInterval(double seconds) = 0;
    // Must come before the first texture is loaded.
    virtual void setTextureArchiveKey(const std::array<uint32_t, 4>& key) = 0;
    // Starts the frame loop with the preloading scene.
    virtual void runFirstScene() = 0;
    // Going to the background stops updates and drawing; coming back restarts them.
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
};
