// Draws skeletal animations from the parts and tracks of their files.
#include "platform/sdl/SkeletonPainter.h"

#include "platform/core/FileUtils.h"
#include "platform/core/Log.h"
#include "platform/core/SkeletonAnimation.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

namespace zb {

namespace {

float number(const rapidjson::Value& object, const char* key, float fallback)
{
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsNumber() ? it->value.GetFloat() : fallback;
}

std::string text(const rapidjson::Value& object, const char* key)
{
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : std::string();
}

} // namespace

bool SkeletonPose::parse(const std::string& json, SkeletonPose& out, std::string& error)
{
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = "not a JSON object";
        return false;
    }
    out = SkeletonPose();
    auto size = doc.FindMember("size");
    if (size != doc.MemberEnd() && size->value.IsArray() && size->value.Size() == 2 && size->value[0].IsNumber() &&
        size->value[1].IsNumber()) {
        out.width = size->value[0].GetFloat();
        out.height = size->value[1].GetFloat();
    }
    auto parts = doc.FindMember("parts");
    if (parts != doc.MemberEnd() && parts->value.IsArray()) {
        for (const auto& p : parts->value.GetArray()) {
            if (!p.IsObject()) {
                continue;
            }
            Part part;
            part.name = text(p, "name");
            part.picture = text(p, "picture");
            part.x = number(p, "x", 0);
            part.y = number(p, "y", 0);
            part.rotation = number(p, "rotation", 0);
            part.scaleX = number(p, "scaleX", 1);
            part.scaleY = number(p, "scaleY", 1);
            part.opacity = number(p, "opacity", 255);
            part.z = static_cast<int>(number(p, "z", 0));
            out.parts.push_back(part);
        }
        std::stable_sort(out.parts.begin(), out.parts.end(), [](const Part& a, const Part& b) { return a.z < b.z; });
    }
    auto animations = doc.FindMember("animations");
    if (animations != doc.MemberEnd() && animations->value.IsArray()) {
        for (const auto& a : animations->value.GetArray()) {
            Animation animation;
            if (a.IsObject()) {
                animation.name = text(a, "name");
                auto tracks = a.FindMember("tracks");
                if (tracks != a.MemberEnd() && tracks->value.IsArray()) {
                    for (const auto& t : tracks->value.GetArray()) {
                        if (!t.IsObject()) {
                            continue;
                        }
                        const std::string partName = text(t, "part");
                        auto part = std::find_if(out.parts.begin(), out.parts.end(),
                                                 [&](const Part& p) { return p.name == partName; });
                        auto keys = t.FindMember("keys");
                        if (part == out.parts.end() || keys == t.MemberEnd() || !keys->value.IsArray()) {
                            continue;
                        }
                        Track track;
                        track.part = static_cast<size_t>(part - out.parts.begin());
                        for (const auto& k : keys->value.GetArray()) {
                            if (!k.IsObject()) {
                                continue;
                            }
                            Key key;
                            key.t = number(k, "t", 0);
                            key.x = number(k, "x", 0);
                            key.y = number(k, "y", 0);
                            key.rotation = number(k, "rotation", 0);
                            key.scaleX = number(k, "scaleX", 1);
                            key.scaleY = number(k, "scaleY", 1);
                            key.opacity = number(k, "opacity", 255);
                            track.keys.push_back(key);
                        }
                        std::stable_sort(track.keys.begin(), track.keys.end(),
                                         [](const Key& x, const Key& y) { return x.t < y.t; });
                        if (!track.keys.empty()) {
                            animation.tracks.push_back(track);
                        }
                    }
                }
            }
            // Kept even when empty, so animation numbers match the file's order.
            out.animations.push_back(animation);
        }
    }
    return true;
}

void SkeletonPose::poseAt(int animation, double seconds, std::vector<Part>& out) const
{
    out.assign(parts.begin(), parts.end());
    if (animation < 0 || animation >= static_cast<int>(animations.size())) {
        return;
    }
    const float t = static_cast<float>(seconds);
    for (const Track& track : animations[animation].tracks) {
        const std::vector<Key>& keys = track.keys;
        Key k = keys.front();
        if (t >= keys.back().t) {
            k = keys.back();
        } else if (t > keys.front().t) {
            size_t i = 1;
            while (keys[i].t < t) {
                ++i;
            }
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float f = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1.0f;
            k.x = a.x + (b.x - a.x) * f;
            k.y = a.y + (b.y - a.y) * f;
            k.rotation = a.rotation + (b.rotation - a.rotation) * f;
            k.scaleX = a.scaleX + (b.scaleX - a.scaleX) * f;
            k.scaleY = a.scaleY + (b.scaleY - a.scaleY) * f;
            k.opacity = a.opacity + (b.opacity - a.opacity) * f;
        }
        Part& p = out[track.part];
        p.x += k.x;
        p.y += k.y;
        p.rotation += k.rotation;
        p.scaleX *= k.scaleX;
        p.scaleY *= k.scaleY;
        p.opacity = k.opacity;
    }
}

const SkeletonPose* SkeletonPainter::pose(const std::string& path)
{
    auto found = m_mPoses.find(path);
    if (found != m_mPoses.end()) {
        return &found->second;
    }
    SkeletonPose pose;
    std::string json, error;
    if (!FileUtils::getInstance().getStringFromFile(path, json) && !FileUtils::readWholeFile(path, json)) {
        logError("skeleton file " + path + " cannot be read: it is drawn as nothing");
    } else if (!SkeletonPose::parse(json, pose, error)) {
        logError("skeleton file " + path + ": " + error + "; it is drawn as nothing");
        pose = SkeletonPose();
    }
    return &m_mPoses.emplace(path, std::move(pose)).first->second;
}

void SkeletonPainter::draw(SkeletonAnimation& skeleton, const AffineTransform& toWorld, float opacity)
{
    const SkeletonData* data = skeleton.getData();
    if (!data || opacity <= 0.0f) {
        return;
    }
    const SkeletonPose* p = pose(data->path);
    if (p->parts.empty()) {
        return;
    }
    p->poseAt(skeleton.getCurrentIndex(), skeleton.getCurrentTime(), m_vScratch);
    const Size& size = skeleton.getContentSize();
    const float cx = size.width * 0.5f, cy = size.height * 0.5f;
    for (const SkeletonPose::Part& part : m_vScratch) {
        const PictureBook::Picture& picture = m_pictures.get(part.picture);
        if (!picture.texture || part.opacity <= 0.0f) {
            continue;
        }
        const float w = picture.frame.contentWidth(), h = picture.frame.contentHeight();
        const float rad = -part.rotation * 3.14159265358979f / 180.0f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        AffineTransform local;
        local.a = cs * part.scaleX;
        local.b = sn * part.scaleX;
        local.c = -sn * part.scaleY;
        local.d = cs * part.scaleY;
        local.tx = cx + part.x - (local.a * w * 0.5f + local.c * h * 0.5f);
        local.ty = cy + part.y - (local.b * w * 0.5f + local.d * h * 0.5f);
        const AffineTransform m = toWorld.after(local);
        QuadTransform q{m.a, m.b, m.c, m.d, m.tx, m.ty};
        const Color3B& c = skeleton.getColor();
        m_painter.drawFrame(picture.texture, picture.frame, q,
                            QuadColor{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, opacity * part.opacity / 255.0f});
    }
}

} // namespace zb
