// The start sequence's engine side over the director: design area, first scene, pausing frames.
#pragma once

#include "app/AppPlatform.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>

namespace zb {
class Scene;
}

// Headless as it stands (the simulator and tests); a window back end derives from it and adds the
// window, the frame pacing and the texture key's use.
class DirectorPlatform : public AppPlatform {
public:
    using SceneFactory = std::function<zb::Ptr<zb::Scene>()>;

    // firstScene makes the scene the game starts with (the preloading scene).
    explicit DirectorPlatform(SceneFactory firstScene);

    bool hasView() const override { return m_bHasView; }
    // Without a window the view is only its title and size.
    void createView(const std::string& title, float x, float y, float width, float height,
                    float zoom) override;
    void setDesignResolution(float width, float height, ResolutionPolicy policy) override;
    void setDisplayStats(bool on) override { m_bDisplayStats = on; }
    void setAnimationInterval(double seconds) override { m_fAnimationInterval = seconds; }
    void setTextureArchiveKey(const std::array<uint32_t, 4>& key) override;
    void runFirstScene() override;
    void stopAnimation() override;
    void startAnimation() override;

    const std::string& viewTitle() const { return m_strViewTitle; }
    ResolutionPolicy resolutionPolicy() const { return m_policy; }
    bool displayStats() const { return m_bDisplayStats; }
    double animationInterval() const { return m_fAnimationInterval; }
    bool hasTextureArchiveKey() const { return m_bHasKey; }
    const std::array<uint32_t, 4>& textureArchiveKey() const { return m_key; }

private:
    SceneFactory m_firstScene;
    std::string m_strViewTitle;
    ResolutionPolicy m_policy = ResolutionPolicy::ExactFit;
    std::array<uint32_t, 4> m_key{};
    double m_fAnimationInterval = 1.0 / 60.0;
    bool m_bHasView = false;
    bool m_bDisplayStats = false;
    bool m_bHasKey = false;
};
