// Helpers shared by the SDL back end tests: headless drivers, pixels of a software picture.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

namespace zbtest {

// Starts SDL video on the dummy driver once per process (the drivers are set before any test runs).
void startSdlVideo();

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// The pixel at (x, y) of what the renderer has drawn so far.
Rgba readPixel(SDL_Renderer* renderer, int x, int y);

// A temporary folder that is removed with its files when the object goes.
class TempDir final {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_strPath; }
    std::string file(const std::string& name) const { return m_strPath + "/" + name; }

private:
    std::string m_strPath;
};

// Writes a w x h PNG filled with one colour, or with four colour quadrants when quadrants is set
// (upper left red, upper right green, lower left blue, lower right white).
bool writePng(const std::string& path, int w, int h, Rgba fill, bool quadrants = false);

} // namespace zbtest
