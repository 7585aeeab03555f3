// Shelf packing of trimmed pictures, and the "format 2" frame list of the page.
#include "AtlasPacker.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <set>
#include <sstream>
#include <stdexcept>

namespace zbart {

namespace {

struct Placement {
    size_t item;
    Rect trimmed; // part of the picture that is kept
    int x = 0, y = 0;
};

// Lays the pieces on shelves of a page of the given width; returns the height used.
int shelfPack(std::vector<Placement>& pieces, int width, int padding)
{
    int x = padding, y = padding, shelf = 0;
    for (Placement& p : pieces) {
        if (x + p.trimmed.w + padding > width) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        p.x = x;
        p.y = y;
        x += p.trimmed.w + padding;
        shelf = std::max(shelf, p.trimmed.h);
    }
    return y + shelf + padding;
}

int nextPowerOfTwo(int v)
{
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

std::string rectText(const Rect& r)
{
    return "{{" + std::to_string(r.x) + "," + std::to_string(r.y) + "},{" + std::to_string(r.w) + "," +
           std::to_string(r.h) + "}}";
}

std::string numberText(float v)
{
    char buf[32];
    if (v == std::floor(v))
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
    else
        std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// "{{1,2},{3,4}}" or "{3,4}" into its numbers.
std::vector<float> numbersOf(const char* text)
{
    std::vector<float> out;
    if (!text)
        return out;
    std::string token;
    for (const char* c = text;; ++c) {
        if (*c == '-' || *c == '.' || (*c >= '0' && *c <= '9') || *c == 'e') {
            token += *c;
        } else {
            if (!token.empty())
                out.push_back(std::stof(token));
            token.clear();
            if (!*c)
                break;
        }
    }
    return out;
}

const tinyxml2::XMLElement* valueOf(const tinyxml2::XMLElement* dict, const char* key)
{
    for (const tinyxml2::XMLElement* e = dict ? dict->FirstChildElement("key") : nullptr; e;
         e = e->NextSiblingElement("key"))
        if (e->GetText() && std::string(e->GetText()) == key)
            return e->NextSiblingElement();
    return nullptr;
}

} // namespace

Atlas packAtlas(const std::vector<PackItem>& items, const PackOptions& options)
{
    std::set<std::string> names;
    std::vector<Placement> pieces;
    long long area = 0;
    int widest = 1;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!names.insert(items[i].name).second)
            throw std::runtime_error("atlas: frame name '" + items[i].name + "' given twice");
        const Image& img = items[i].image;
        if (img.empty())
            throw std::runtime_error("atlas: frame '" + items[i].name + "' has no pixels");
        Rect r = options.trim ? opaqueBounds(img) : Rect{0, 0, img.width, img.height};
        if (r.w == 0) // a blank picture keeps one transparent pixel, so its frame still exists
            r = Rect{0, 0, 1, 1};
        pieces.push_back(Placement{i, r});
        area += static_cast<long long>(r.w + options.padding) * (r.h + options.padding);
        widest = std::max(widest, r.w + 2 * options.padding);
    }
    // Tallest first, then by name, so shelves fill evenly and the order never depends on the input's.
    std::sort(pieces.begin(), pieces.end(), [&](const Placement& a, const Placement& b) {
        if (a.trimmed.h != b.trimmed.h)
            return a.trimmed.h > b.trimmed.h;
        return items[a.item].name < items[b.item].name;
    });
    int width = nextPowerOfTwo(std::max(widest, static_cast<int>(std::sqrt(static_cast<double>(area) * 1.1))));
    width = std::max(width, 16);
    int height = shelfPack(pieces, width, options.padding);
    // A wide page that is far from square wastes memory; take the next width up when that helps.
    while (height > width && width * 2 <= options.maxSize) {
        width *= 2;
        height = shelfPack(pieces, width, options.padding);
    }
    height = (height + 3) / 4 * 4;
    if (width > options.maxSize || height > options.maxSize)
        throw std::runtime_error("atlas: pictures need a page of " + std::to_string(width) + " x " +
                                 std::to_string(height) + ", more than " + std::to_string(options.maxSize));
    Atlas atlas;
    atlas.page = Image(width, height);
    atlas.frames.resize(items.size());
    for (const Placement& p : pieces) {
        const Image& img = items[p.item].image;
        copyInto(atlas.page, img, p.trimmed, p.x, p.y);
        PackedFrame& f = atlas.frames[p.item];
        f.name = items[p.item].name;
        f.frame = Rect{p.x, p.y, p.trimmed.w, p.trimmed.h};
        f.sourceColorRect = p.trimmed;
        f.sourceWidth = img.width;
        f.sourceHeight = img.height;
    }
    return atlas;
}

std::string writeFramesPlist(const Atlas& atlas, const std::string& textureFileName, int designScale)
{
    std::vector<size_t> order(atlas.frames.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return atlas.frames[a].name < atlas.frames[b].name; });
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        << "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (size_t i : order) {
        const PackedFrame& f = atlas.frames[i];
        out << "        <key>" << f.name << "</key>\n        <dict>\n"
            << "            <key>frame</key>\n            <string>" << rectText(f.frame) << "</string>\n"
            << "            <key>offset</key>\n            <string>{" << numberText(f.offsetX()) << ","
            << numberText(f.offsetY()) << "}</string>\n"
            << "            <key>rotated</key>\n            <false/>\n"
            << "            <key>sourceColorRect</key>\n            <string>" << rectText(f.sourceColorRect)
            << "</string>\n"
            << "            <key>sourceSize</key>\n            <string>{" << f.sourceWidth << ","
            << f.sourceHeight << "}</string>\n        </dict>\n";
    }
    out << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
        << "        <key>designScale</key>\n        <integer>" << designScale << "</integer>\n"
        << "        <key>format</key>\n        <integer>2</integer>\n"
        << "        <key>realTextureFileName</key>\n        <string>" << textureFileName << "</string>\n"
        << "        <key>size</key>\n        <string>{" << atlas.page.width << "," << atlas.page.height
        << "}</string>\n"
        << "        <key>textureFileName</key>\n        <string>" << textureFileName << "</string>\n"
        << "    </dict>\n</dict>\n</plist>\n";
    return out.str();
}

FrameList readFramesPlist(const std::string& text)
{
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS)
        throw std::runtime_error(std::string("frame list: not XML: ") + doc.ErrorStr());
    const tinyxml2::XMLElement* plist = doc.FirstChildElement("plist");
    const tinyxml2::XMLElement* root = plist ? plist->FirstChildElement("dict") : nullptr;
    const tinyxml2::XMLElement* frames = valueOf(root, "frames");
    const tinyxml2::XMLElement* meta = valueOf(root, "metadata");
    if (!frames || std::string(frames->Name()) != "dict" || !meta)
        throw std::runtime_error("frame list: no frames or metadata");
    FrameList list;
    if (const tinyxml2::XMLElement* v = valueOf(meta, "format"); !v || v->IntText(0) != 2)
        throw std::runtime_error("frame list: format is not 2");
    if (const tinyxml2::XMLElement* v = valueOf(meta, "designScale"))
        list.designScale = std::max(1, static_cast<int>(v->FloatText(1.0f) + 0.5f));
    if (const tinyxml2::XMLElement* v = valueOf(meta, "textureFileName"); v && v->GetText())
        list.textureFileName = v->GetText();
    if (const tinyxml2::XMLElement* v = valueOf(meta, "size")) {
        const std::vector<float> n = numbersOf(v->GetText());
        if (n.size() == 2) {
            list.pageWidth = static_cast<int>(n[0]);
            list.pageHeight = static_cast<int>(n[1]);
        }
    }
    for (const tinyxml2::XMLElement* k = frames->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        const tinyxml2::XMLElement* d = k->NextSiblingElement();
        if (!k->GetText() || !d || std::string(d->Name()) != "dict")
            throw std::runtime_error("frame list: frame without a dictionary");
        PackedFrame f;
        f.name = k->GetText();
        const auto rect = [&](const char* key) {
            const tinyxml2::XMLElement* v = valueOf(d, key);
            const std::vector<float> n = numbersOf(v ? v->GetText() : nullptr);
            if (n.size() != 4)
                throw std::runtime_error("frame list: frame '" + f.name + "' has no " + key);
            return Rect{static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]),
                        static_cast<int>(n[3])};
        };
        f.frame = rect("frame");
        f.sourceColorRect = rect("sourceColorRect");
        const tinyxml2::XMLElement* size = valueOf(d, "sourceSize");
        const std::vector<float> n = numbersOf(size ? size->GetText() : nullptr);
        if (n.size() != 2)
            throw std::runtime_error("frame list: frame '" + f.name + "' has no sourceSize");
        f.sourceWidth = static_cast<int>(n[0]);
        f.sourceHeight = static_cast<int>(n[1]);
        list.frames.push_back(f);
    }
    return list;
}

} // namespace zbart
