// An engine that has its window already and does nothing when asked: for the simulator and tests.
#pragma once

#include "app/AppPlatform.h"

// The application object then only loads and saves the progress; whoever holds it puts its scenes
// up itself. A test that watches one call derives and overrides it.
class NullPlatform : public AppPlatform {
public:
    bool hasView() const override { return true; }
    void createView(const std::string&, float, float, float, float, float) override {}
    void setDesignResolution(float, float, ResolutionPolicy) override {}
    void setDisplayStats(bool) override {}
    void setAnimationInterval(double) override {}
    void setTextureArchiveKey(const std::array<uint32_t, 4>&) override {}
    void runFirstScene() override {}
    void stopAnimation() override {}
    void startAnimation() override {}
};
