// Helpers shared by the SDL back end tests.
#include "SdlTestEnv.h"

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace zbtest {

namespace {

// Runs before main: the tests never need a display, a sound card or a GPU, even when the program
// is started by hand outside CTest.
const bool s_bDrivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    return true;
}();

} // namespace

void startSdlVideo() {
    (void)s_bDrivers;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

Rgba readPixel(SDL_Renderer* renderer, int x, int y) {
    Uint32 pixel = 0;
    SDL_Rect rect{x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return Rgba{static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
                static_cast<int>(pixel & 0xff), static_cast<int>(pixel >> 24)};
}

TempDir::TempDir() {
    std::random_device seed;
    m_strPath = (std::filesystem::temp_directory_path() / ("zb_sdl_" + std::to_string(seed()))).string();
    std::filesystem::create_directories(m_strPath);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_strPath, ignored);
}

bool writePng(const std::string& path, int w, int h, Rgba fill, bool quadrants) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        return false;
    }
    auto pack = [](Rgba c) {
        return (static_cast<Uint32>(c.a) << 24) | (static_cast<Uint32>(c.r) << 16) |
               (static_cast<Uint32>(c.g) << 8) | static_cast<Uint32>(c.b);
    };
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            Rgba c = fill;
            if (quadrants) {
                const bool right = x >= w / 2, lower = y >= h / 2;
                c = !lower ? (right ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 0, 255})
                           : (right ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 255, 255});
            }
            row[x] = pack(c);
        }
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

} // namespace zbtest
