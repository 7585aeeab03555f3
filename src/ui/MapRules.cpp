// The world map's placement rules.
#include "ui/MapRules.h"

#include "platform/core/TmxMap.h"

#include <cstdio>
#include <cstdlib>

int32_t levelsBeforeScreen(int32_t m) {
    int32_t sum = 0;
    for (int32_t i = 0; i < m && i <= kMapScreenCount; ++i)
        sum += map_size[i];
    return sum;
}

int32_t mapTemplate(int32_t m) {
    int32_t t = m % kMapTemplateCount;
    return t == 0 ? kMapTemplateCount : t;
}

int32_t mapScreenOfLevel(int32_t level) {
    int32_t sum = 0;
    for (int32_t m = 0; m <= kMapScreenCount; ++m) {
        sum += map_size[m];
        if (sum >= level) return m;
    }
    return 0;
}

std::string mapFileName(int32_t m) {
    char name[32];
    std::snprintf(name, sizeof name, "map/map%d.tmx", mapTemplate(m));
    return name;
}

int32_t chooseMapScreen(bool bInitFlag, int32_t nLevelIndex, int32_t nAvailableLevelIndex,
                        int32_t nLoadMapIndex) {
    int32_t newest = mapScreenOfLevel(nAvailableLevelIndex);
    int32_t played = mapScreenOfLevel(nLevelIndex);
    if (bInitFlag || nLevelIndex >= nAvailableLevelIndex || played < nLoadMapIndex) return newest;
    return played;
}

MapView mapViewOf(int32_t m, int32_t nNewestScreen) {
    if (m == nNewestScreen) return MapView::Newest;
    return m > nNewestScreen ? MapView::Beyond : MapView::Below;
}

float centredOffset(float fNodeY) {
    const float half = kMapViewHeight / 2.0f;
    if (fNodeY - half < 0.0f) return 0.0f;
    if (fNodeY + half > kMapContentHeight) return kMapTopOffset;
    return -(fNodeY - half);
}

float rememberedOffset(int32_t nLevelLayerPos) {
    return nLevelLayerPos != 0 ? -static_cast<float>(nLevelLayerPos) : kMapTopOffset;
}

namespace {

// A property read as a number; false when it is absent or not a number.
bool numberProperty(const zb::TmxObject& object, const char* key, float& value) {
    if (!object.hasProperty(key)) return false;
    std::string text = object.property(key);
    char* end = nullptr;
    float parsed = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) return false;
    value = parsed;
    return true;
}

bool pointOf(const zb::TmxObject* object, float dx, float dy, MapPoint& point) {
    float x = 0.0f, y = 0.0f;
    if (!object || !numberProperty(*object, "x", x) || !numberProperty(*object, "y", y)) return false;
    point = {x + dx, y + dy};
    return true;
}

} // namespace

MapScreenInfo readMapScreen(const zb::TmxMap& map) {
    MapScreenInfo info;
    if (const zb::TmxObjectGroup* group = map.objectGroup("level")) {
        for (int k = 1; k <= kLevelCount; ++k) {
            MapPoint point;
            if (!pointOf(group->findObject(std::to_string(k)), kLevelNodeOffsetX, kLevelNodeOffsetY, point))
                break;
            info.levels.push_back(point);
        }
    }
    if (const zb::TmxObjectGroup* group = map.objectGroup("pass")) {
        info.bHasPassUp =
            pointOf(group->findObject("pass_up"), kPassNodeOffsetX, kPassNodeOffsetY, info.passUp);
        info.bHasPassDown =
            pointOf(group->findObject("pass_down"), kPassNodeOffsetX, kPassNodeOffsetY, info.passDown);
    }
    return info;
}

LevelButtonPictures levelButtonPictures(int32_t L, int32_t nAvailableLevelIndex) {
    if (L == nAvailableLevelIndex) return {"map/level_03.png", "map/level_03.png", "map/level_01.png"};
    return {"map/level_02.png", "map/level_02.png", "map/level_01.png"};
}

const char* levelStarPicture(int32_t j, int32_t nStars) {
    return j < nStars ? "map/level_star_1.png" : "map/level_star_2.png";
}

MapPoint levelStarPosition(MapPoint button, float fButtonWidth, float fButtonHeight, int32_t j) {
    float x0 = button.x - 0.05f * fButtonWidth;
    float y0 = button.y - 0.5f * fButtonHeight;
    return {x0 + 20.0f * static_cast<float>(j) - 20.0f, j % 2 == 0 ? y0 + 5.0f : y0};
}

void forgetStarsOfClosedLevels() {
    for (int32_t i = g_nAvailableLevelIndex < 0 ? 0 : g_nAvailableLevelIndex; i < kLevelCount; ++i)
        g_nLevelStars[i] = 0;
}
