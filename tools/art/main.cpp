// zembrilo-art: packs atlases, bakes bitmap fonts, writes JPEG backgrounds and draws contact sheets.
#include "AtlasPacker.h"
#include "ColourVision.h"
#include "ContactSheet.h"
#include "FontBaker.h"
#include "Image.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace zbart;

const char* const kUsage =
    "usage:\n"
    "  zembrilo-art pack LIST OUT_BASE [--scale N] [--max N]\n"
    "      LIST: lines 'FRAME_NAME<tab>PICTURE.png'; writes OUT_BASE.png and OUT_BASE.plist\n"
    "  zembrilo-art font STYLE.json OUT.fnt     (the page is OUT.png beside it)\n"
    "  zembrilo-art jpeg IN.png OUT.jpg [QUALITY]\n"
    "  zembrilo-art sheet OUT.png FONT.ttf TITLE ATLAS.plist\n"
    "  zembrilo-art colour-vision OUT.png FONT.ttf ATLAS.plist\n"
    "      the colour pieces and their specials as drawn, in grey and under simulated colour blindness\n"
    "Formats: docs/formats.md.\n";

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error(path + ": cannot write");
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int pack(const std::vector<std::string>& args) {
    if (args.size() < 2) throw std::runtime_error(kUsage);
    int scale = 2;
    PackOptions options;
    for (size_t i = 2; i + 1 < args.size(); i += 2) {
        if (args[i] == "--scale")
            scale = std::stoi(args[i + 1]);
        else if (args[i] == "--max")
            options.maxSize = std::stoi(args[i + 1]);
        else
            throw std::runtime_error("pack: unknown option " + args[i]);
    }
    std::istringstream list(readText(args[0]));
    std::vector<PackItem> items;
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) throw std::runtime_error(args[0] + ": line without a tab: " + line);
        items.push_back(PackItem{line.substr(0, tab), readPng(line.substr(tab + 1))});
    }
    const Atlas atlas = packAtlas(items, options);
    const std::string texture = baseName(args[1]) + ".png";
    writePng(args[1] + ".png", atlas.page);
    writeText(args[1] + ".plist", writeFramesPlist(atlas, texture, scale));
    return 0;
}

uint32_t colourOf(const rapidjson::Value& doc, const char* key, uint32_t fallback) {
    if (!doc.HasMember(key)) return fallback;
    const rapidjson::Value& v = doc[key];
    if (!v.IsString()) throw std::runtime_error(std::string("font style: ") + key + " is not a colour text");
    std::string s = v.GetString();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() == 6) s += "ff";
    if (s.size() != 8 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw std::runtime_error(std::string("font style: ") + key + " is not #rrggbb or #rrggbbaa");
    return static_cast<uint32_t>(std::stoul(s, nullptr, 16));
}

int intOf(const rapidjson::Value& doc, const char* key, int fallback) {
    if (!doc.HasMember(key)) return fallback;
    if (!doc[key].IsInt())
        throw std::runtime_error(std::string("font style: ") + key + " is not a whole number");
    return doc[key].GetInt();
}

int font(const std::vector<std::string>& args) {
    if (args.size() != 2) throw std::runtime_error(kUsage);
    rapidjson::Document doc;
    const std::string text = readText(args[0]);
    doc.Parse(text.c_str());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("font") || !doc["font"].IsString())
        throw std::runtime_error(args[0] + ": not a font style (an object with \"font\")");
    FontStyle style;
    style.fontFile = doc["font"].GetString();
    if (!style.fontFile.empty() && style.fontFile[0] != '/')
        style.fontFile = directoryOf(args[0]) + style.fontFile;
    style.pixelSize = intOf(doc, "size", style.pixelSize);
    if (doc.HasMember("chars") && doc["chars"].IsString()) style.chars = doc["chars"].GetString();
    style.fillTop = colourOf(doc, "fillTop", style.fillTop);
    style.fillBottom = colourOf(doc, "fillBottom", style.fillTop);
    style.outline = colourOf(doc, "outline", style.outline);
    style.outlineWidth = intOf(doc, "outlineWidth", style.outlineWidth);
    style.shadow = colourOf(doc, "shadow", style.shadow);
    style.shadowOffset = intOf(doc, "shadowOffset", style.shadowOffset);
    style.designScale = intOf(doc, "designScale", style.designScale);
    std::string out = args[1];
    const std::string page = (out.size() > 4 ? out.substr(0, out.size() - 4) : out) + ".png";
    const BakedFont baked = bakeFont(style, baseName(page));
    writePng(page, baked.page);
    writeText(out, baked.fnt);
    return 0;
}

int jpeg(const std::vector<std::string>& args) {
    if (args.size() < 2) throw std::runtime_error(kUsage);
    writeJpeg(args[1], readPng(args[0]), args.size() > 2 ? std::stoi(args[2]) : 88);
    return 0;
}

int sheet(const std::vector<std::string>& args) {
    if (args.size() != 4) throw std::runtime_error(kUsage);
    const FrameList list = readFramesPlist(readText(args[3]));
    const Image page = readPng(directoryOf(args[3]) + list.textureFileName);
    writePng(args[0], contactSheet(list, page, args[2], args[1]));
    return 0;
}

int colourVision(const std::vector<std::string>& args) {
    if (args.size() != 3) throw std::runtime_error(kUsage);
    const FrameList list = readFramesPlist(readText(args[2]));
    const Image page = readPng(directoryOf(args[2]) + list.textureFileName);
    writePng(args[0], colourVisionSheet(list, page, args[1]));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    try {
        if (command == "pack") return pack(args);
        if (command == "font") return font(args);
        if (command == "jpeg") return jpeg(args);
        if (command == "sheet") return sheet(args);
        if (command == "colour-vision") return colourVision(args);
        std::cerr << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "zembrilo-art " << command << ": " << e.what() << '\n';
        return 1;
    }
}
