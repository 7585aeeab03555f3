// Reading our JSON layout files into widget descriptions and timelines.
#include "platform/core/LayoutFile.h"

#include "platform/core/FileUtils.h"
#include "platform/core/Log.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zb {

namespace {

struct EaseName {
    const char* name;
    TimelineEase ease;
};
constexpr EaseName kEaseNames[] = {
    {"linear", TimelineEase::Linear},
    {"in", TimelineEase::In},
    {"out", TimelineEase::Out},
    {"inOut", TimelineEase::InOut},
    {"sineIn", TimelineEase::SineIn},
    {"sineOut", TimelineEase::SineOut},
    {"sineInOut", TimelineEase::SineInOut},
    {"backOut", TimelineEase::BackOut},
    {"step", TimelineEase::Step},
};

struct PropertyName {
    const char* name;
    TimelineProperty property;
};
constexpr PropertyName kPropertyNames[] = {
    {"x", TimelineProperty::X},
    {"y", TimelineProperty::Y},
    {"scaleX", TimelineProperty::ScaleX},
    {"scaleY", TimelineProperty::ScaleY},
    {"rotation", TimelineProperty::Rotation},
    {"opacity", TimelineProperty::Opacity},
    {"visible", TimelineProperty::Visible},
};

bool propertyOf(const std::string& name, TimelineProperty& out) {
    for (const PropertyName& p : kPropertyNames) {
        if (name == p.name) {
            out = p.property;
            return true;
        }
    }
    return false;
}

constexpr const char* kFormatName = "zembrilo-layout";
constexpr int kFormatVersion = 1;
// Deeper trees are certainly broken files; stopping keeps a hostile file from exhausting the stack.
constexpr int kMaxDepth = 64;

using Json = rapidjson::Value;

class Reader {
public:
    explicit Reader(const std::string& source) : m_source(source) {}

    void warn(const std::string& where, const char* field, const char* expected) {
        logWarning("layout " + m_source + ": " + where + " \"" + field + "\" is not " + expected +
                   "; default kept");
    }

    void readString(const Json& object, const char* field, std::string& out, const std::string& where) {
        auto it = object.FindMember(field);
        if (it == object.MemberEnd()) return;
        if (!it->value.IsString()) {
            warn(where, field, "a text");
            return;
        }
        out.assign(it->value.GetString(), it->value.GetStringLength());
    }
    void readBool(const Json& object, const char* field, bool& out, const std::string& where) {
        auto it = object.FindMember(field);
        if (it == object.MemberEnd()) return;
        if (!it->value.IsBool()) {
            warn(where, field, "true or false");
            return;
        }
        out = it->value.GetBool();
    }
    bool readFloat(const Json& object, const char* field, float& out, const std::string& where) {
        auto it = object.FindMember(field);
        if (it == object.MemberEnd()) return false;
        if (!it->value.IsNumber() || !std::isfinite(it->value.GetDouble())) {
            warn(where, field, "a number");
            return false;
        }
        out = static_cast<float>(it->value.GetDouble());
        return true;
    }
    void readInt(const Json& object, const char* field, int& out, const std::string& where) {
        float value = 0.0f;
        if (readFloat(object, field, value, where)) {
            if (std::fabs(value) > 1e9f) {
                warn(where, field, "a number in range");
                return;
            }
            out = static_cast<int>(value);
        }
    }
    // [x, y], or one number for both when bothFromOne.
    bool readPair(const Json& object, const char* field, float out[2], const std::string& where,
                  bool bothFromOne) {
        auto it = object.FindMember(field);
        if (it == object.MemberEnd()) return false;
        return pairValue(it->value, out, where, field, bothFromOne);
    }
    bool pairValue(const Json& value, float out[2], const std::string& where, const char* field,
                   bool bothFromOne) {
        if (bothFromOne && value.IsNumber() && std::isfinite(value.GetDouble())) {
            out[0] = out[1] = static_cast<float>(value.GetDouble());
            return true;
        }
        if (value.IsArray() && value.Size() == 2 && value[0].IsNumber() && value[1].IsNumber() &&
            std::isfinite(value[0].GetDouble()) && std::isfinite(value[1].GetDouble())) {
            out[0] = static_cast<float>(value[0].GetDouble());
            out[1] = static_cast<float>(value[1].GetDouble());
            return true;
        }
        warn(where, field, bothFromOne ? "a number or a pair of numbers" : "a pair of numbers");
        return false;
    }

    // "#rrggbb".
    void readColor(const Json& object, const char* field, WidgetDesc& out, const std::string& where) {
        std::string text;
        readString(object, field, text, where);
        if (text.empty()) return;
        unsigned r = 0, g = 0, b = 0;
        if (text.size() != 7 || text[0] != '#' ||
            std::sscanf(text.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3) {
            warn(where, field, "a colour \"#rrggbb\"");
            return;
        }
        out.bHasColor = true;
        out.color[0] = static_cast<uint8_t>(r);
        out.color[1] = static_cast<uint8_t>(g);
        out.color[2] = static_cast<uint8_t>(b);
    }

    bool readWidget(const Json& json, WidgetDesc& out, int depth) {
        if (depth > kMaxDepth) {
            if (m_bTooDeep) return false;
            m_bTooDeep = true;
            logError("layout " + m_source + ": widgets nested deeper than " + std::to_string(kMaxDepth));
            return false;
        }
        if (!json.IsObject()) {
            logWarning("layout " + m_source + ": a widget that is not an object is left out");
            return false;
        }
        readString(json, "name", out.name, "a widget's");
        const std::string where = "widget \"" + out.name + "\":";
        readString(json, "type", out.type, where);
        readPair(json, "position", out.position, where, false);
        readFloat(json, "x", out.position[0], where);
        readFloat(json, "y", out.position[1], where);
        out.bHasSize = readPair(json, "size", out.size, where, false);
        out.bHasAnchor = readPair(json, "anchor", out.anchor, where, false);
        readPair(json, "scale", out.scale, where, true);
        readFloat(json, "scaleX", out.scale[0], where);
        readFloat(json, "scaleY", out.scale[1], where);
        readFloat(json, "rotation", out.rotation, where);
        readBool(json, "visible", out.bVisible, where);
        readInt(json, "opacity", out.opacity, where);
        out.opacity = std::clamp(out.opacity, 0, 255);
        readInt(json, "zorder", out.zOrder, where);
        readInt(json, "z", out.zOrder, where);
        readInt(json, "tag", out.tag, where);
        readString(json, "image", out.image, where);
        readString(json, "frame", out.image, where);
        readString(json, "normal", out.image, where);
        readString(json, "pressed", out.pressed, where);
        readString(json, "disabled", out.disabled, where);
        readString(json, "title", out.title, where);
        readString(json, "text", out.text, where);
        readString(json, "font", out.font, where);
        readFloat(json, "fontSize", out.fontSize, where);
        readString(json, "file", out.file, where);
        readString(json, "animation", out.animation, where);
        readColor(json, "color", out, where);
        readInt(json, "bgOpacity", out.bgOpacity, where);
        out.bgOpacity = std::clamp(out.bgOpacity, 0, 255);
        out.bHasTouch = json.HasMember("touch") || json.HasMember("touchEnabled");
        readBool(json, "touch", out.bTouchEnabled, where);
        readBool(json, "touchEnabled", out.bTouchEnabled, where);
        readBool(json, "enabled", out.bEnabled, where);
        readBool(json, "flipX", out.bFlipX, where);
        readBool(json, "flipY", out.bFlipY, where);
        auto children = json.FindMember("children");
        if (children != json.MemberEnd()) {
            if (!children->value.IsArray()) {
                warn(where, "children", "a list");
            } else {
                for (const Json& child : children->value.GetArray()) {
                    WidgetDesc desc;
                    if (readWidget(child, desc, depth + 1))
                        out.children.push_back(std::move(desc));
                    else if (m_bTooDeep)
                        return false;
                }
            }
        }
        return true;
    }

    // A key of a track; it may set several properties at once.
    void readKey(const Json& keyJson, const std::string& widget, const std::string& property,
                 std::map<std::string, TimelineTrack>& tracks) {
        TimelineKey key;
        readInt(keyJson, "frame", key.frame, "a key's");
        std::string ease;
        readString(keyJson, "ease", ease, "a key's");
        if (!ease.empty() && !timelineEaseOf(ease, key.ease))
            logWarning("layout " + m_source + ": widget \"" + widget + "\": unknown ease \"" + ease +
                       "\", eased linearly");
        auto add = [&](const std::string& name, float value) {
            TimelineProperty kind;
            if (!propertyOf(name, kind)) {
                logWarning("layout " + m_source + ": widget \"" + widget + "\": no timeline property \"" +
                           name + "\", the track is left out");
                return;
            }
            TimelineTrack& track = tracks[name];
            track.widget = widget;
            track.property = name;
            track.kind = kind;
            TimelineKey k = key;
            k.value = value;
            if (kind == TimelineProperty::Visible) k.ease = TimelineEase::Step;
            track.keys.push_back(k);
        };
        for (const char* name : {"x", "y", "scaleX", "scaleY", "rotation", "opacity"}) {
            float value = 0.0f;
            if (readFloat(keyJson, name, value, "a key's")) add(name, value);
        }
        bool visible = true;
        if (keyJson.HasMember("visible")) {
            readBool(keyJson, "visible", visible, "a key's");
            add("visible", visible ? 1.0f : 0.0f);
        }
        // The older form: one named property per track with a "value".
        auto value = keyJson.FindMember("value");
        if (value == keyJson.MemberEnd() || property.empty()) return;
        float pair[2] = {0.0f, 0.0f};
        if (value->value.IsBool())
            pair[0] = pair[1] = value->value.GetBool() ? 1.0f : 0.0f;
        else if (!pairValue(value->value, pair, "a key's", "value", true))
            return;
        if (property == "position") {
            add("x", pair[0]);
            add("y", pair[1]);
        } else if (property == "scale") {
            add("scaleX", pair[0]);
            add("scaleY", pair[1]);
        } else {
            add(property, pair[0]);
        }
    }

    void readTimeline(const Json& json, TimelineDesc& out) {
        if (!json.IsObject()) {
            logWarning("layout " + m_source + ": the timeline is not an object; no timeline");
            return;
        }
        readInt(json, "duration", out.duration, "the timeline's");
        readFloat(json, "fps", out.fps, "the timeline's");
        if (!(out.fps > 0.0f)) out.fps = 60.0f;
        auto tracks = json.FindMember("tracks");
        if (tracks != json.MemberEnd() && tracks->value.IsArray()) {
            for (const Json& trackJson : tracks->value.GetArray()) {
                if (!trackJson.IsObject()) continue;
                std::string widget, property;
                readString(trackJson, "widget", widget, "a track's");
                readString(trackJson, "property", property, "a track's");
                auto keys = trackJson.FindMember("keys");
                if (widget.empty() || keys == trackJson.MemberEnd() || !keys->value.IsArray()) continue;
                std::map<std::string, TimelineTrack> byProperty;
                for (const Json& keyJson : keys->value.GetArray())
                    if (keyJson.IsObject()) readKey(keyJson, widget, property, byProperty);
                for (auto& [name, track] : byProperty) {
                    std::stable_sort(
                        track.keys.begin(), track.keys.end(),
                        [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
                    out.duration = std::max(out.duration, track.keys.back().frame);
                    out.tracks.push_back(std::move(track));
                }
            }
        }
        auto ranges = json.FindMember("animations");
        if (ranges != json.MemberEnd() && ranges->value.IsArray()) {
            for (const Json& rangeJson : ranges->value.GetArray()) {
                if (!rangeJson.IsObject()) continue;
                TimelineRange range;
                readString(rangeJson, "name", range.name, "an animation's");
                readInt(rangeJson, "start", range.start, "an animation's");
                readInt(rangeJson, "end", range.end, "an animation's");
                out.ranges.push_back(range);
            }
        }
    }

private:
    const std::string& m_source;
    bool m_bTooDeep = false;
};

double easeOf(TimelineEase ease, double t) {
    constexpr double kPi = 3.14159265358979323846;
    switch (ease) {
    case TimelineEase::Linear:
        return t;
    case TimelineEase::Step:
        return t < 1.0 ? 0.0 : 1.0;
    case TimelineEase::In:
        return t * t;
    case TimelineEase::Out:
        return 1.0 - (1.0 - t) * (1.0 - t);
    case TimelineEase::InOut:
        return t < 0.5 ? 2.0 * t * t : 1.0 - 2.0 * (1.0 - t) * (1.0 - t);
    case TimelineEase::SineIn:
        return 1.0 - std::cos(t * kPi / 2.0);
    case TimelineEase::SineOut:
        return std::sin(t * kPi / 2.0);
    case TimelineEase::SineInOut:
        return -0.5 * (std::cos(kPi * t) - 1.0);
    case TimelineEase::BackOut: {
        constexpr double s = 1.70158;
        double u = t - 1.0;
        return u * u * ((s + 1.0) * u + s) + 1.0;
    }
    }
    return t;
}

} // namespace

bool timelineEaseOf(const std::string& name, TimelineEase& out) {
    for (const EaseName& e : kEaseNames) {
        if (name == e.name) {
            out = e.ease;
            return true;
        }
    }
    return false;
}

const TimelineRange* TimelineDesc::range(const std::string& name) const {
    for (const TimelineRange& r : ranges)
        if (r.name == name) return &r;
    return nullptr;
}

bool parseLayout(const std::string& text, const std::string& source, LayoutDesc& out) {
    out = LayoutDesc();
    out.source = source;
    rapidjson::Document doc;
    // Iterative parsing: a deeply nested text cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        logError("layout " + source + ": not JSON at offset " + std::to_string(doc.GetErrorOffset()) + ": " +
                 rapidjson::GetParseError_En(doc.GetParseError()));
        return false;
    }
    if (!doc.IsObject()) {
        logError("layout " + source + ": not a layout (the text is not a JSON object)");
        return false;
    }
    auto format = doc.FindMember("format");
    if (format == doc.MemberEnd() || !format->value.IsString() ||
        std::string(format->value.GetString()) != kFormatName) {
        logError("layout " + source + ": not a layout (\"format\" is not \"" + kFormatName + "\")");
        return false;
    }
    auto version = doc.FindMember("version");
    if (version == doc.MemberEnd() || !version->value.IsInt() || version->value.GetInt() != kFormatVersion) {
        logError("layout " + source + ": layout version is not " + std::to_string(kFormatVersion));
        return false;
    }
    Reader reader(source);
    reader.readPair(doc, "size", out.size, "the layout's", false);
    auto root = doc.FindMember("root");
    if (root == doc.MemberEnd()) {
        logError("layout " + source + ": no \"root\" widget");
        return false;
    }
    if (!reader.readWidget(root->value, out.root, 0)) {
        logError("layout " + source + ": the root widget cannot be read");
        return false;
    }
    auto timeline = doc.FindMember("timeline");
    if (timeline != doc.MemberEnd()) reader.readTimeline(timeline->value, out.timeline);
    return true;
}

namespace {
struct KeptLayout {
    std::shared_ptr<const LayoutDesc> desc;
    AssetCheck check;
};
std::map<std::string, KeptLayout>& layoutCache() {
    static std::map<std::string, KeptLayout> cache;
    return cache;
}
} // namespace

std::shared_ptr<const LayoutDesc> loadLayoutFile(const std::string& relativePath) {
    auto& cache = layoutCache();
    auto it = cache.find(relativePath);
    if (it != cache.end()) {
        if (it->second.check.isCurrent(relativePath)) return it->second.desc;
        cache.erase(it);
    }
    KeptLayout kept;
    kept.check.stamp(relativePath);
    const std::string& fullPath = kept.check.fileStamp().fullPath;
    std::string text;
    if (fullPath.empty() || !FileUtils::readWholeFile(fullPath, text)) {
        logError("layout " + relativePath + ": file not found");
        return nullptr;
    }
    auto desc = std::make_shared<LayoutDesc>();
    if (!parseLayout(text, relativePath, *desc)) return nullptr;
    kept.desc = desc;
    cache[relativePath] = std::move(kept);
    return desc;
}

void clearLayoutCache() {
    layoutCache().clear();
}

float sampleTrack(const TimelineTrack& track, float frame) {
    if (track.keys.empty()) return 0.0f;
    const TimelineKey* before = &track.keys.front();
    if (frame <= static_cast<float>(before->frame)) return before->value;
    for (const TimelineKey& key : track.keys) {
        if (static_cast<float>(key.frame) >= frame) {
            float span = static_cast<float>(key.frame - before->frame);
            double t = span > 0.0f ? (frame - static_cast<float>(before->frame)) / span : 1.0;
            double e = easeOf(key.ease, t);
            return static_cast<float>(before->value + (key.value - before->value) * e);
        }
        before = &key;
    }
    return before->value;
}

} // namespace zb
