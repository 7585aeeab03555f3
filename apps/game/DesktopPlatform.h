// What the application object asks of the engine, answered by the desktop window and its loop.
#pragma once

#include "app/AppPlatform.h"

#include "platform/sdl/LaunchOptions.h"
#include "platform/sdl/View.h"

#include <memory>

namespace zb {
class DesktopLoop;
}

class DesktopPlatform final : public AppPlatform {
public:
    explicit DesktopPlatform(const zb::LaunchOptions& options) : m_options(options) {}

    bool hasView() const override { return m_pView != nullptr; }
    void createView(const std::string& title, float x, float y, float width, float height,
                    float zoom) override;
    void setDesignResolution(float width, float height, ResolutionPolicy policy) override;
    void setDisplayStats(bool on) override;
    void setAnimationInterval(double seconds) override;
    void setTextureArchiveKey(const std::array<uint32_t, 4>& key) override;
    void runFirstScene() override { m_bFirstSceneAsked = true; }
    void stopAnimation() override;
    void startAnimation() override;

    zb::View* view() const { return m_pView.get(); }
    bool firstSceneAsked() const { return m_bFirstSceneAsked; }
    // The loop that background and foreground stop and start; set once it exists.
    void setLoop(zb::DesktopLoop* loop) { m_pLoop = loop; }

private:
    zb::LaunchOptions m_options;
    std::unique_ptr<zb::View> m_pView;
    zb::DesktopLoop* m_pLoop = nullptr;
    bool m_bFirstSceneAsked = false;
};
