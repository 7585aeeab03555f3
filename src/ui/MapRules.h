// The world map's fixed facts and placement rules: screens, levels per screen, scroll, stars, pictures.
#pragma once

#include "app/Progress.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zb {
class TmxMap;
}

constexpr int kMapScreenCount = 18;
constexpr int kMapTemplateCount = 3;

// Levels on each map screen; entry 0 is 0 so that entry m is screen m.
constexpr int32_t map_size[kMapScreenCount + 1] = {0,  23, 27, 22, 23, 27, 22, 23, 27, 22,
                                                   23, 27, 22, 23, 27, 22, 23, 27, 22};

// Levels on each layout template (1..3), and where the map screens' content and view end.
constexpr int32_t kTemplateLevelCount[kMapTemplateCount + 1] = {0, 23, 27, 22};
constexpr float kMapViewWidth = 512.0f;
constexpr float kMapViewHeight = 911.0f;
constexpr float kMapContentHeight = 2277.0f;
// The scroll offset that shows the top end of a screen.
constexpr float kMapTopOffset = -(kMapContentHeight - kMapViewHeight);

// Where a node stands relative to the point its map file gives.
constexpr float kLevelNodeOffsetX = 30.0f, kLevelNodeOffsetY = 37.0f;
constexpr float kPassNodeOffsetX = 26.4f, kPassNodeOffsetY = 44.0f;

// Levels on the screens before screen m (the sum of map_size[0..m-1]); m is clamped to 0..19.
int32_t levelsBeforeScreen(int32_t m);
// The template a screen uses: m mod 3, with 3 for a remainder of 0.
int32_t mapTemplate(int32_t m);
// The smallest m in 0..18 whose screens 0..m hold at least `level` levels; 0 if none.
int32_t mapScreenOfLevel(int32_t level);
// "map/map%d.tmx" of screen m's template.
std::string mapFileName(int32_t m);

// The screen a new map shows: the newest open level's screen on the first map of a process, after
// playing the newest level, or when the level played lies below the screen shown last; otherwise
// the screen of the level just played.
int32_t chooseMapScreen(bool bInitFlag, int32_t nLevelIndex, int32_t nAvailableLevelIndex,
                        int32_t nLoadMapIndex);

// How a screen is first shown.
enum class MapView { Newest, Beyond, Below };
MapView mapViewOf(int32_t m, int32_t nNewestScreen);
// The vertical content offset that centres a node's y on the screen, clamped to the content.
float centredOffset(float fNodeY);
// The offset a screen below the newest one opens at: the remembered position, or the top end.
float rememberedOffset(int32_t nLevelLayerPos);

struct MapPoint {
    float x = 0.0f, y = 0.0f;
};

// The nodes read from a screen's map file.
struct MapScreenInfo {
    std::vector<MapPoint> levels; // in level order, offsets applied
    bool bHasPassUp = false, bHasPassDown = false;
    MapPoint passUp, passDown; // offsets applied
};
// Reads the "level" objects "1", "2", ... (stopping at the first missing one, and after kLevelCount)
// and the optional "pass_up" and "pass_down" of the "pass" group. Missing groups or properties
// leave fewer nodes; nothing is reported.
MapScreenInfo readMapScreen(const zb::TmxMap& map);

// The three pictures (normal, pressed, disabled) of level L's button.
struct LevelButtonPictures {
    const char* normal;
    const char* pressed;
    const char* disabled;
};
LevelButtonPictures levelButtonPictures(int32_t L, int32_t nAvailableLevelIndex);
inline bool isLevelOpen(int32_t L, int32_t nAvailableLevelIndex) {
    return L <= nAvailableLevelIndex;
}
// Star j (0..2) of a level with nStars stars: filled or empty.
const char* levelStarPicture(int32_t j, int32_t nStars);
// Where star j stands, from the button's centre and size.
MapPoint levelStarPosition(MapPoint button, float fButtonWidth, float fButtonHeight, int32_t j);
// The player's marker above a node.
inline MapPoint markerPosition(MapPoint node) {
    return {node.x - 2.0f, node.y + 100.0f};
}

// Forgets in memory the stars of levels not yet open.
void forgetStarsOfClosedLevels();
