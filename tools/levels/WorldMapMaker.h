// Making a world-map layout (a TMX map that opens in Tiled) from its path file.
#pragma once

#include <string>
#include <vector>

// Map points: x to the right, y upwards from the bottom of the 512 x 2277 scroll content.
struct MapPathPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct WorldMapDesign {
    int nTemplate = 0;
    int nLevels = 0;
    std::string strBackground;
    std::vector<MapPathPoint> vPath; // the road the levels stand on, bottom to top
    MapPathPoint passUp, passDown;   // centres of the buttons to the next and the previous screen
};

constexpr float kMapWidth = 512.0f;
constexpr float kMapHeight = 2277.0f;
// A level button is drawn centred at its object's x + 30, y + 37, a pass button at x + 26.4, y + 44.
constexpr float kLevelOffsetX = 30.0f, kLevelOffsetY = 37.0f;
constexpr float kPassOffsetX = 26.4f, kPassOffsetY = 44.0f;

// Reads "template", "levels", "background", "path", "pass_up" and "pass_down" lines ("#" comments).
bool parseWorldMapDesign(const std::string& text, WorldMapDesign& design, std::string& error);

// The centres of the level buttons, spread evenly along the path from its first point to its last.
std::vector<MapPathPoint> levelCentres(const WorldMapDesign& design);

// The TMX text: object groups "level" (objects "1" .. n) and "pass" ("pass_up", "pass_down"), each
// object with the properties "x" and "y" the game reads, and a rectangle Tiled shows where the
// button stands.
std::string writeWorldMapTmx(const WorldMapDesign& design);
