// The game's window (or an offscreen surface) with its renderer and the design-area mapping.
#pragma once

#include "platform/sdl/DesignFit.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace zb {

struct ViewOptions {
    std::string title = "Zembrilo";
    int width = 512;
    int height = 911;
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    bool software = false; // force the software renderer
    bool hidden = false;
    DesignFit::Policy fit = DesignFit::Policy::ExactFit;
};

class View final {
public:
    // A window with a renderer; null (and a logged error) when no window can be made.
    static std::unique_ptr<View> createWindow(const ViewOptions& options);
    // A software renderer drawing into a memory surface: no display needed.
    static std::unique_ptr<View> createOffscreen(int width, int height,
                                                 DesignFit::Policy fit = DesignFit::Policy::ExactFit);
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    SDL_Window* window() const { return m_pWindow; }
    SDL_Renderer* renderer() const { return m_pRenderer; }
    bool hasVsync() const { return m_bVsync; }
    const std::string& rendererName() const { return m_strRendererName; }

    // Re-reads the window and pixel sizes; call after a resize or a display change.
    void refreshSize();
    // Design points to renderer pixels (drawing) and to window points (mouse positions).
    const DesignFit& pixelFit() const { return m_pixelFit; }
    const DesignFit& windowFit() const { return m_windowFit; }

    // The current picture as a PNG; call before present.
    bool savePng(const std::string& path) const;

private:
    View() = default;

    SDL_Window* m_pWindow = nullptr;
    SDL_Renderer* m_pRenderer = nullptr;
    SDL_Surface* m_pSurface = nullptr; // offscreen target only
    bool m_bVsync = false;
    std::string m_strRendererName;
    DesignFit::Policy m_fit = DesignFit::Policy::ExactFit;
    DesignFit m_pixelFit;
    DesignFit m_windowFit;
};

} // namespace zb
