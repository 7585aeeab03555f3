// The game's window (or an offscreen surface) with its renderer and the design-area mapping.
#include "platform/sdl/View.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

namespace zb {

namespace {

std::string sdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// Software drawing goes to the window as it is: without this, SDL would show the window's picture
// through a GL texture, loading the whole GL stack (tens of megabytes) to copy one picture.
void softwareWindowSurface() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

} // namespace

std::unique_ptr<View> View::createWindow(const ViewOptions& options) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logError(sdlError("cannot start the video system"));
        return nullptr;
    }
    // Stretched textures look smoother with linear filtering; pieces are scaled on every screen.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (options.software) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        softwareWindowSurface();
    }

    Uint32 flags = SDL_WINDOW_SHOWN;
    if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (options.highDpi) {
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    }
    if (options.hidden) {
        flags = (flags & ~SDL_WINDOW_SHOWN) | SDL_WINDOW_HIDDEN;
    }
    std::unique_ptr<View> view(new View());
    view->m_fit = options.fit;
    view->m_pWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!view->m_pWindow) {
        logError(sdlError("cannot open the window"));
        return nullptr;
    }

    Uint32 rendererFlags = options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (options.vsync) {
        rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    }
    view->m_pRenderer = SDL_CreateRenderer(view->m_pWindow, -1, rendererFlags);
    if (!view->m_pRenderer && !options.software) {
        // No accelerated driver (a server, a virtual display): the software renderer always works.
        logWarning(sdlError("no accelerated renderer, drawing in software"));
        softwareWindowSurface();
        view->m_pRenderer = SDL_CreateRenderer(view->m_pWindow, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!view->m_pRenderer) {
        logError(sdlError("cannot create a renderer"));
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(view->m_pRenderer, &info) == 0) {
        view->m_bVsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        view->m_strRendererName = info.name ? info.name : "";
    }
    SDL_SetRenderDrawBlendMode(view->m_pRenderer, SDL_BLENDMODE_BLEND);
    view->refreshSize();
    return view;
}

std::unique_ptr<View> View::createOffscreen(int width, int height, DesignFit::Policy fit) {
    std::unique_ptr<View> view(new View());
    view->m_fit = fit;
    view->m_pSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!view->m_pSurface) {
        logError(sdlError("cannot create the offscreen picture"));
        return nullptr;
    }
    view->m_pRenderer = SDL_CreateSoftwareRenderer(view->m_pSurface);
    if (!view->m_pRenderer) {
        logError(sdlError("cannot create the offscreen renderer"));
        return nullptr;
    }
    view->m_strRendererName = "software (offscreen)";
    SDL_SetRenderDrawBlendMode(view->m_pRenderer, SDL_BLENDMODE_BLEND);
    view->refreshSize();
    return view;
}

View::~View() {
    if (m_pRenderer) {
        SDL_DestroyRenderer(m_pRenderer);
    }
    if (m_pWindow) {
        SDL_DestroyWindow(m_pWindow);
    }
    if (m_pSurface) {
        SDL_FreeSurface(m_pSurface);
    }
}

void View::refreshSize() {
    int pixelW = 0, pixelH = 0;
    SDL_GetRendererOutputSize(m_pRenderer, &pixelW, &pixelH);
    m_pixelFit.setPolicy(m_fit);
    m_windowFit.setPolicy(m_fit);
    m_pixelFit.setTarget(static_cast<float>(pixelW), static_cast<float>(pixelH));
    if (m_pWindow) {
        int windowW = 0, windowH = 0;
        SDL_GetWindowSize(m_pWindow, &windowW, &windowH);
        m_windowFit.setTarget(static_cast<float>(windowW), static_cast<float>(windowH));
    } else {
        m_windowFit.setTarget(static_cast<float>(pixelW), static_cast<float>(pixelH));
    }
}

bool View::savePng(const std::string& path) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_pRenderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        logError(sdlError("cannot make the screenshot"));
        return false;
    }
    bool ok =
        SDL_RenderReadPixels(m_pRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (!ok) {
        logError(sdlError("cannot read the picture"));
    } else if (IMG_SavePNG(shot, path.c_str()) != 0) {
        logError(sdlError(("cannot write " + path).c_str()));
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

} // namespace zb
