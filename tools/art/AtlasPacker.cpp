// Packing of trimmed pictures by free rectangles, and the "format 2" frame list of the page.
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

// Packs named pictures onto one page and converts the page's frame list to and from property-list
// XML. packAtlas trims the pictures, sorts the pieces and lets freeRectPack lay them out at a
// series of page widths under both rules, then copies the pixels of the smallest layout. Placement
// carries the index of its item through the sorting, so the frames come back in the order of the
// input. writeFramesPlist puts those frames into text and readFramesPlist takes such text apart
// again, finding values through valueOf and coordinates through numbersOf.
struct Placement {
    size_t item;
    Rect trimmed; // part of the picture that is kept
    int x = 0, y = 0;
};

// Lays the pieces on a page of the given width by free rectangles (each placement splits the free
// space into the largest rectangles left; a piece takes the free place whose top is lowest, or
// the one that fits its shorter side best); returns the height used, or a height above maxHeight
// when the pieces do not fit.
enum class Rule { LowestTop, BestShortSide };

bool contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Greedy: pieces are placed in the order given and never moved again, so the caller's sorting
// decides how well they pack. Positions are written into pieces as it goes, and a failed run
// leaves some of them set.
int freeRectPack(std::vector<Placement>& pieces, int width, int maxHeight, int padding, Rule rule) {
    // The page is inset by the padding at the left and top only, because each piece brings its own
    // padding at the right and bottom. With width 64 and padding 2 the free width is 62, so a
    // picture 60 wide just fits: 2 + 60 + 2.
    std::vector<Rect> free = {Rect{padding, padding, width - padding, maxHeight - padding}};
    int used = padding;
    for (Placement& p : pieces) {
        const int w = p.trimmed.w + padding, h = p.trimmed.h + padding;
        // Points into free, so it holds only until that list is rebuilt below; the corner is
        // copied into placed before then.
        const Rect* best = nullptr;
        long long bestA = 0, bestB = 0;
        for (const Rect& f : free) {
            if (w > f.w || h > f.h) continue;
            long long a = 0, b = 0;
            if (rule == Rule::LowestTop) {
                // h is the same for every candidate of one piece, so this compares the tops; the
                // leftmost wins among equal tops.
                a = f.y + h;
                b = f.x;
            } else {
                // Leftover on the tighter side, then on the looser one. A 30 x 20 piece leaves 10
                // and 30 in a 40 x 50 space but 2 and 70 in a 100 x 22 one, so the second is
                // taken.
                a = std::min(f.w - w, f.h - h);
                b = std::max(f.w - w, f.h - h);
            }
            // Ties go down to the corner's y and x, so the position does not depend on the order
            // of the free list. Candidates still tied share a corner and give the same place.
            if (!best || a < bestA ||
                (a == bestA &&
                 (b < bestB || (b == bestB && (f.y < best->y || (f.y == best->y && f.x < best->x)))))) {
                best = &f;
                bestA = a;
                bestB = b;
            }
        }
        if (!best) return maxHeight + 1;
        const Rect placed{best->x, best->y, w, h};
        p.x = placed.x;
        p.y = placed.y;
        // h includes the padding, so the height returned already has the empty strip below the
        // lowest piece.
        used = std::max(used, placed.y + h);
        // Every free rectangle the piece overlaps gives way to the parts of it left around the piece.
        std::vector<Rect> next;
        for (const Rect& f : free) {
            // Rectangles that merely touch the piece are not overlapped and stay whole.
            if (placed.x >= f.x + f.w || placed.x + w <= f.x || placed.y >= f.y + f.h ||
                placed.y + h <= f.y) {
                next.push_back(f);
                continue;
            }
            // The strips run the full length of the old rectangle and may overlap each other. A 40
            // x 30 piece in the corner of a 100 x 100 space leaves 60 x 100 at its right and 100 x
            // 70 below, both covering the far corner. That is why every free rectangle must be
            // checked against each new piece, not just the one it was put in.
            if (placed.x > f.x) next.push_back(Rect{f.x, f.y, placed.x - f.x, f.h});
            if (placed.x + w < f.x + f.w)
                next.push_back(Rect{placed.x + w, f.y, f.x + f.w - placed.x - w, f.h});
            if (placed.y > f.y) next.push_back(Rect{f.x, f.y, f.w, placed.y - f.y});
            if (placed.y + h < f.y + f.h)
                next.push_back(Rect{f.x, placed.y + h, f.w, f.y + f.h - placed.y - h});
        }
        free.clear();
        // Splitting leaves rectangles that lie inside others. They offer no place the larger one
        // lacks, and keeping them would make the list grow with each piece.
        for (size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (size_t j = 0; j < next.size() && !inside; ++j)
                inside = i != j && contains(next[j], next[i]) &&
                         (!contains(next[i], next[j]) || j < i); // of two equal rectangles one stays
            if (!inside) free.push_back(next[i]);
        }
    }
    return used;
}

// Smallest power of two not below v: 100 gives 128, 64 stays 64, and anything up to 1 gives 1.
int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

std::string rectText(const Rect& r) {
    return "{{" + std::to_string(r.x) + "," + std::to_string(r.y) + "},{" + std::to_string(r.w) + "," +
           std::to_string(r.h) + "}}";
}

// Offsets are whole or half pixels, so 3 is written as "3" and -1.5 as "-1.5".
std::string numberText(float v) {
    char buf[32];
    if (v == std::floor(v))
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
    else
        std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// "{{1,2},{3,4}}" or "{3,4}" into its numbers.
std::vector<float> numbersOf(const char* text) {
    std::vector<float> out;
    // Missing text gives an empty list, which callers catch by checking how many numbers they got.
    if (!text) return out;
    std::string token;
    // The loop has no end condition because the terminating zero must still pass through the body:
    // it closes the last token, so "3,4" yields the 4 as well.
    for (const char* c = text;; ++c) {
        if (*c == '-' || *c == '.' || (*c >= '0' && *c <= '9') || *c == 'e') {
            token += *c;
        } else {
            if (!token.empty()) out.push_back(std::stof(token));
            token.clear();
            if (!*c) break;
        }
    }
    return out;
}

// A property-list dictionary keeps keys and values as alternating siblings, so the value is the
// element right after its key. Only direct children are searched and the first match wins. A null
// dict gives null, which lets lookups be chained without checks between them.
const tinyxml2::XMLElement* valueOf(const tinyxml2::XMLElement* dict, const char* key) {
    for (const tinyxml2::XMLElement* e = dict ? dict->FirstChildElement("key") : nullptr; e;
         e = e->NextSiblingElement("key"))
        if (e->GetText() && std::string(e->GetText()) == key) return e->NextSiblingElement();
    return nullptr;
}

} // namespace

Atlas packAtlas(const std::vector<PackItem>& items, const PackOptions& options) {
    std::set<std::string> names;
    std::vector<Placement> pieces;
    // Starts at 1 so that an empty item list still gets a page; with the default options that is
    // 16 x 4.
    int widest = 1;
    for (size_t i = 0; i < items.size(); ++i) {
        // Unique names also leave the sort below without ties, which matters because std::sort
        // does not keep the order of equal elements.
        if (!names.insert(items[i].name).second)
            throw std::runtime_error("atlas: frame name '" + items[i].name + "' given twice");
        const Image& img = items[i].image;
        if (img.empty()) throw std::runtime_error("atlas: frame '" + items[i].name + "' has no pixels");
        Rect r = options.trim ? opaqueBounds(img) : Rect{0, 0, img.width, img.height};
        if (r.w == 0) // a blank picture keeps one transparent pixel, so its frame still exists
            r = Rect{0, 0, 1, 1};
        pieces.push_back(Placement{i, r});
        // Padding counts on both sides here, which gives the narrowest page freeRectPack can use
        // for this piece.
        widest = std::max(widest, r.w + 2 * options.padding);
    }
    // Tallest first, then by name, so shelves fill evenly and the order never depends on the input's.
    std::sort(pieces.begin(), pieces.end(), [&](const Placement& a, const Placement& b) {
        if (a.trimmed.h != b.trimmed.h) return a.trimmed.h > b.trimmed.h;
        return items[a.item].name < items[b.item].name;
    });
    // Page widths from the widest piece up to the limit are tried with both rules (in steps of 64
    // pixels; pages need not be powers of two); the page of least area wins (then the squarer
    // one), so little memory is spent on empty page.
    std::vector<int> widths;
    // Widths start at a multiple of 4, so a widest piece of 101 tries 104, 168, 232 and so on.
    for (int w = std::max(16, (widest + 3) / 4 * 4); w <= options.maxSize; w += 64)
        widths.push_back(w);
    // Powers of two are tried as well: 101 adds 128, 256 and up. A width in both series does no
    // harm, since an equal result does not replace the earlier one. If the widest piece exceeds
    // the limit, neither loop adds anything.
    for (int w = std::max(16, nextPowerOfTwo(widest)); w <= options.maxSize; w *= 2)
        widths.push_back(w);
    int width = 0, height = 0;
    std::vector<Placement> chosen;
    for (int w : widths) {
        for (Rule rule : {Rule::LowestTop, Rule::BestShortSide}) {
            // Each trial gets its own copy, so the winner can be moved into chosen while later
            // trials start again from the sorted list.
            std::vector<Placement> trial = pieces;
            int h = freeRectPack(trial, w, options.maxSize, options.padding, rule);
            if (h > options.maxSize) continue;
            h = (h + 3) / 4 * 4;
            // Computed in 64 bits, since the product of two large sides can overflow an int.
            const long long a = static_cast<long long>(w) * h, best = static_cast<long long>(width) * height;
            // A width of 0 means no layout has been kept yet. With equal areas the shorter long
            // side wins: 256 x 256 replaces 128 x 512.
            if (width == 0 || a < best || (a == best && std::max(w, h) < std::max(width, height))) {
                width = w;
                height = h;
                chosen = std::move(trial);
            }
        }
    }
    // Reached when every trial failed or when there was no width to try.
    if (width == 0)
        throw std::runtime_error("atlas: the pictures do not fit on a page of " +
                                 std::to_string(options.maxSize) + " x " + std::to_string(options.maxSize));
    pieces = std::move(chosen);
    Atlas atlas;
    atlas.page = Image(width, height);
    atlas.frames.resize(items.size());
    for (const Placement& p : pieces) {
        const Image& img = items[p.item].image;
        copyInto(atlas.page, img, p.trimmed, p.x, p.y);
        PackedFrame& f = atlas.frames[p.item];
        f.name = items[p.item].name;
        // The frame covers the picture alone; the padding reserved while packing is left out.
        f.frame = Rect{p.x, p.y, p.trimmed.w, p.trimmed.h};
        f.sourceColorRect = p.trimmed;
        f.sourceWidth = img.width;
        f.sourceHeight = img.height;
    }
    return atlas;
}

std::string writeFramesPlist(const Atlas& atlas, const std::string& textureFileName, int designScale) {
    // Sorting indices leaves the atlas untouched and makes the text independent of the item order.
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
        // Each value must directly follow its key, as valueOf relies on it. The offset repeats
        // what sourceColorRect and sourceSize imply: a 60 x 40 part at 10,10 of a 100 x 80 picture
        // gives {-10,10}. Pieces are never turned, hence the fixed false.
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

// Strict about frames, metadata and format, which throw when absent, but lenient about
// designScale, textureFileName and size, which keep their defaults. Elements belong to doc and die
// with it, so everything returned is copied out.
FrameList readFramesPlist(const std::string& text) {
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
    // Read as a decimal and rounded, so "1.6" becomes 2; the minimum of 1 matters because
    // contactSheet divides by it.
    if (const tinyxml2::XMLElement* v = valueOf(meta, "designScale"))
        list.designScale = std::max(1, static_cast<int>(v->FloatText(1.0f) + 0.5f));
    if (const tinyxml2::XMLElement* v = valueOf(meta, "textureFileName"); v && v->GetText())
        list.textureFileName = v->GetText();
    if (const tinyxml2::XMLElement* v = valueOf(meta, "size")) {
        const std::vector<float> n = numbersOf(v->GetText());
        // Any other count of numbers leaves the page size at 0 x 0 instead of failing.
        if (n.size() == 2) {
            list.pageWidth = static_cast<int>(n[0]);
            list.pageHeight = static_cast<int>(n[1]);
        }
    }
    for (const tinyxml2::XMLElement* k = frames->FirstChildElement("key"); k;
         k = k->NextSiblingElement("key")) {
        const tinyxml2::XMLElement* d = k->NextSiblingElement();
        // The name check also catches a key followed directly by another key, which would
        // otherwise pair it with the wrong element.
        if (!k->GetText() || !d || std::string(d->Name()) != "dict")
            throw std::runtime_error("frame list: frame without a dictionary");
        PackedFrame f;
        f.name = k->GetText();
        // Braces only separate numbers, so "{{2,2},{60,40}}" arrives as four values in a row. The
        // name in the message requires f.name to be set before the first call.
        const auto rect = [&](const char* key) {
            const tinyxml2::XMLElement* v = valueOf(d, key);
            const std::vector<float> n = numbersOf(v ? v->GetText() : nullptr);
            if (n.size() != 4) throw std::runtime_error("frame list: frame '" + f.name + "' has no " + key);
            return Rect{static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]),
                        static_cast<int>(n[3])};
        };
        f.frame = rect("frame");
        f.sourceColorRect = rect("sourceColorRect");
        const tinyxml2::XMLElement* size = valueOf(d, "sourceSize");
        const std::vector<float> n = numbersOf(size ? size->GetText() : nullptr);
        if (n.size() != 2) throw std::runtime_error("frame list: frame '" + f.name + "' has no sourceSize");
        f.sourceWidth = static_cast<int>(n[0]);
        f.sourceHeight = static_cast<int>(n[1]);
        list.frames.push_back(f);
    }
    return list;
}

} // namespace zbart
