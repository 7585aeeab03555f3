// What the application object asks of the engine, answered by the desktop window and its loop.
#include "DesktopPlatform.h"

#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/sdl/DesktopLoop.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/TextureArchive.h"

#include <cmath>
#include <cstdlib>

void DesktopPlatform::createView(const std::string& title, float, float, float width, float height,
                                 float zoom) {
    zb::ViewOptions view;
    view.title = title;
    // The command line may ask for another window size; the design area is stretched to it.
    const bool sized = m_options.width != 512 || m_options.height != 911;
    view.width = sized ? m_options.width : static_cast<int>(std::lround(width * zoom));
    view.height = sized ? m_options.height : static_cast<int>(std::lround(height * zoom));
    view.software = m_options.software;
    view.hidden = m_options.hidden;
    // A fixed-step run draws as fast as it can; waiting for the display would only slow it.
    view.vsync = !m_options.fixedClock();
    view.fit = m_options.letterbox ? zb::DesignFit::Policy::Letterbox : zb::DesignFit::Policy::ExactFit;
    m_pView = zb::View::createWindow(view);
}

void DesktopPlatform::setDesignResolution(float width, float height, ResolutionPolicy) {
    // The design area is fixed at 512 x 911 in the drawing and input mapping.
    if (width != zb::DesignFit::kDesignWidth || height != zb::DesignFit::kDesignHeight) {
        zb::logWarning("the desktop view draws a 512 x 911 design area, not the one asked for");
    }
    if (m_pView) {
        m_pView->refreshSize();
    }
}

void DesktopPlatform::setDisplayStats(bool on) {
    if (on) {
        zb::logInfo("the desktop view has no frame-statistics display");
    }
}

void DesktopPlatform::setAnimationInterval(double seconds) {
    if (std::fabs(seconds - zb::FramePacer::kFrameInterval) > 1e-6) {
        zb::logWarning("the desktop loop runs at 60 frames per second");
    }
}

void DesktopPlatform::setTextureArchiveKey(const std::array<uint32_t, 4>& key) {
    zb::TextureArchive::setKey(key);
}

void DesktopPlatform::stopAnimation() {
    // The director stops too: a script in the window goes on counting frames in the background,
    // and the game's time stands still in them, as on a phone.
    zb::Director::getInstance().pause();
    if (m_pLoop) {
        m_pLoop->stopAnimation();
    }
}

void DesktopPlatform::startAnimation() {
    zb::Director::getInstance().resume();
    if (m_pLoop) {
        m_pLoop->startAnimation();
    }
}
