// The object groups of a TMX tile map (Tiled's XML format): objects with their string properties.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zb {

// One object as the file gives it. TMX measures y downwards from the top of the map; callers
// that place nodes with y upwards convert with TmxMap::pixelHeight().
struct TmxObject {
    int id = 0;
    std::string name;
    std::string type; // "type", or "class" in files of newer editors
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    std::map<std::string, std::string> properties; // <property name= value=/>, every value as text

    bool hasProperty(const std::string& key) const { return properties.count(key) != 0; }
    std::string property(const std::string& key, const std::string& defaultValue = std::string()) const;
};

struct TmxObjectGroup {
    std::string name;
    std::vector<TmxObject> objects; // in file order
    std::map<std::string, std::string> properties;

    // The first object with this name, or nullptr.
    const TmxObject* findObject(const std::string& name) const;
};

class TmxMap final {
public:
    // Parses map text; false (with a logged error naming source) when it is not a TMX map.
    bool loadFromString(const std::string& xml, const std::string& source = "map");
    // Reads an asset through FileUtils; false (logged) when missing or not a TMX map.
    bool loadFromFile(const std::string& relativePath);

    int width() const { return m_nWidth; } // in tiles
    int height() const { return m_nHeight; }
    int tileWidth() const { return m_nTileWidth; }
    int tileHeight() const { return m_nTileHeight; }
    float pixelHeight() const { return static_cast<float>(m_nHeight) * static_cast<float>(m_nTileHeight); }

    // Every object group in file order, including those inside group layers.
    const std::vector<TmxObjectGroup>& objectGroups() const { return m_vGroups; }
    // The first group with this name, or nullptr.
    const TmxObjectGroup* objectGroup(const std::string& name) const;

private:
    int m_nWidth = 0, m_nHeight = 0, m_nTileWidth = 0, m_nTileHeight = 0;
    std::vector<TmxObjectGroup> m_vGroups;
};

} // namespace zb
