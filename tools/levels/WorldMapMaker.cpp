// Making a world-map layout from its path file.
#include "WorldMapMaker.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

bool readPoint(const std::string& text, MapPathPoint& point) {
    return std::sscanf(text.c_str(), "%f,%f", &point.x, &point.y) == 2;
}

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(value));
    std::string s = text;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

void writeObject(std::ostringstream& out, int id, const std::string& name, MapPathPoint centre, float offsetX,
                 float offsetY) {
    // The game reads the properties, measured upwards; Tiled draws the rectangle, measured downwards.
    const float x = centre.x - offsetX, y = centre.y - offsetY;
    const float w = offsetX * 2.0f, h = offsetY * 2.0f;
    out << "  <object id=\"" << id << "\" name=\"" << name << "\" x=\"" << number(x) << "\" y=\""
        << number(kMapHeight - y - h) << "\" width=\"" << number(w) << "\" height=\"" << number(h) << "\">\n"
        << "   <properties>\n"
        << "    <property name=\"x\" value=\"" << number(x) << "\"/>\n"
        << "    <property name=\"y\" value=\"" << number(y) << "\"/>\n"
        << "   </properties>\n"
        << "  </object>\n";
}

} // namespace

bool parseWorldMapDesign(const std::string& text, WorldMapDesign& design, std::string& error) {
    design = WorldMapDesign();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool up = false, down = false;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword[0] == '#') continue;
        bool ok = true;
        if (keyword == "template") {
            ok = static_cast<bool>(words >> design.nTemplate);
        } else if (keyword == "levels") {
            ok = static_cast<bool>(words >> design.nLevels);
        } else if (keyword == "background") {
            ok = static_cast<bool>(words >> design.strBackground);
        } else if (keyword == "path") {
            std::string item;
            while (ok && words >> item) {
                MapPathPoint p;
                ok = readPoint(item, p);
                design.vPath.push_back(p);
            }
        } else if (keyword == "pass_up" || keyword == "pass_down") {
            std::string item;
            MapPathPoint p;
            ok = words >> item && readPoint(item, p);
            (keyword == "pass_up" ? design.passUp : design.passDown) = p;
            (keyword == "pass_up" ? up : down) = true;
        } else {
            ok = false;
        }
        if (!ok) {
            error = "line " + std::to_string(lineNo) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    if (design.nTemplate < 1 || design.nTemplate > 3 || design.nLevels < 1 || design.vPath.size() < 2 ||
        !up || !down) {
        error =
            "a map layout needs template 1 to 3, levels, a path of two points or more, pass_up and pass_down";
        return false;
    }
    for (const MapPathPoint& p : design.vPath)
        if (p.x < 0.0f || p.x > kMapWidth || p.y < 0.0f || p.y > kMapHeight) {
            error = "a path point lies outside the 512 x 2277 map";
            return false;
        }
    return true;
}

std::vector<MapPathPoint> levelCentres(const WorldMapDesign& design) {
    std::vector<double> lengths(design.vPath.size(), 0.0);
    for (size_t i = 1; i < design.vPath.size(); ++i)
        lengths[i] = lengths[i - 1] + std::hypot(design.vPath[i].x - design.vPath[i - 1].x,
                                                 design.vPath[i].y - design.vPath[i - 1].y);
    std::vector<MapPathPoint> out;
    const double total = lengths.back();
    for (int k = 0; k < design.nLevels; ++k) {
        const double at = design.nLevels > 1 ? total * k / (design.nLevels - 1) : 0.0;
        size_t i = 1;
        while (i + 1 < lengths.size() && lengths[i] < at)
            ++i;
        const double span = lengths[i] - lengths[i - 1];
        const double t = span > 0.0 ? (at - lengths[i - 1]) / span : 0.0;
        const MapPathPoint& a = design.vPath[i - 1];
        const MapPathPoint& b = design.vPath[i];
        // Whole map points keep the files tidy; nobody sees a fraction of a point.
        out.push_back(MapPathPoint{static_cast<float>(std::round(a.x + (b.x - a.x) * t)),
                                   static_cast<float>(std::round(a.y + (b.y - a.y) * t))});
    }
    return out;
}

std::string writeWorldMapTmx(const WorldMapDesign& design) {
    const std::vector<MapPathPoint> centres = levelCentres(design);
    std::ostringstream out;
    // 16 x 69 tiles of 32 x 33 points make exactly the 512 x 2277 scroll content.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.10\" tiledversion=\"1.10.2\" orientation=\"orthogonal\" "
           "renderorder=\"right-down\" "
           "width=\"16\" height=\"69\" tilewidth=\"32\" tileheight=\"33\" infinite=\"0\" nextlayerid=\"4\" "
           "nextobjectid=\""
        << centres.size() + 3 << "\">\n"
        << " <properties>\n"
        << "  <property name=\"template\" type=\"int\" value=\"" << design.nTemplate << "\"/>\n"
        << "  <property name=\"made_by\" value=\"zembrilo-levels from assets/worldmap/map" << design.nTemplate
        << ".txt\"/>\n"
        << " </properties>\n"
        << " <imagelayer id=\"1\" name=\"background\">\n"
        << "  <image source=\"" << design.strBackground << "\" width=\"512\" height=\"2277\"/>\n"
        << " </imagelayer>\n"
        << " <objectgroup id=\"2\" name=\"level\">\n";
    int id = 1;
    for (size_t k = 0; k < centres.size(); ++k)
        writeObject(out, id++, std::to_string(k + 1), centres[k], kLevelOffsetX, kLevelOffsetY);
    out << " </objectgroup>\n"
        << " <objectgroup id=\"3\" name=\"pass\">\n";
    writeObject(out, id++, "pass_up", design.passUp, kPassOffsetX, kPassOffsetY);
    writeObject(out, id++, "pass_down", design.passDown, kPassOffsetX, kPassOffsetY);
    out << " </objectgroup>\n"
        << "</map>\n";
    return out.str();
}
