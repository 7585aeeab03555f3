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

float number(const rapidjson::Value& object, const char* key, float fallback) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsNumber() ? it->value.GetFloat() : fallback;
}

std::string text(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : std::string();
}

} // namespace

bool SkeletonPose::parse(const std::string& json, SkeletonPose& out, std::string& error) {
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = "not a JSON object";
        return false;
    }
    out = SkeletonPose();
    auto size = doc.FindMember("size");
    if (size != doc.MemberEnd() && size->value.IsArray() && size->value.Size() == 2 &&
        size->value[0].IsNumber() && size->value[1].IsNumber()) {
        out.width = size->value[0].GetFloat();
        out.height = size->value[1].GetFloat();
    }
    auto anchor = doc.FindMember("anchor");
    if (anchor != doc.MemberEnd() && anchor->value.IsArray() && anchor->value.Size() == 2 &&
        anchor->value[0].IsNumber() && anchor->value[1].IsNumber()) {
        out.anchorX = anchor->value[0].GetFloat();
        out.anchorY = anchor->value[1].GetFloat();
    }
    auto bones = doc.FindMember("bones");
    out.bones = bones != doc.MemberEnd() && bones->value.IsArray();
    const char* partsKey = out.bones ? "bones" : "parts";
    const char* pictureKey = out.bones ? "image" : "picture";
    const char* trackKey = out.bones ? "bone" : "part";
    auto findPart = [&out](const std::string& name) {
        for (size_t i = 0; i < out.parts.size(); ++i) {
            if (out.parts[i].name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    auto parts = doc.FindMember(partsKey);
    if (parts != doc.MemberEnd() && parts->value.IsArray()) {
        for (const auto& p : parts->value.GetArray()) {
            if (!p.IsObject()) {
                continue;
            }
            Part part;
            part.name = text(p, "name");
            part.picture = text(p, pictureKey);
            part.x = number(p, "x", 0);
            part.y = number(p, "y", 0);
            part.rotation = number(p, "rotation", 0);
            part.scaleX = number(p, "scaleX", 1);
            part.scaleY = number(p, "scaleY", 1);
            part.opacity = number(p, "opacity", 255);
            part.z = static_cast<int>(number(p, "z", 0));
            const std::string parent = text(p, "parent");
            if (out.bones && !parent.empty()) {
                part.parent = findPart(parent);
                if (part.parent < 0) {
                    logError("skeleton bone " + part.name + ": its parent " + parent +
                             " does not come before it; it stands as a root");
                }
            }
            out.parts.push_back(part);
        }
    }
    for (size_t i = 0; i < out.parts.size(); ++i) {
        out.drawOrder.push_back(i);
    }
    std::stable_sort(out.drawOrder.begin(), out.drawOrder.end(),
                     [&out](size_t a, size_t b) { return out.parts[a].z < out.parts[b].z; });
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
                        const int part = findPart(text(t, trackKey));
                        auto keys = t.FindMember("keys");
                        if (part < 0 || keys == t.MemberEnd() || !keys->value.IsArray()) {
                            continue;
                        }
                        Track track;
                        track.part = static_cast<size_t>(part);
                        for (const auto& k : keys->value.GetArray()) {
                            if (!k.IsObject()) {
                                continue;
                            }
                            Key key;
                            key.t = number(k, "t", 0);
                            const struct {
                                const char* name;
                                unsigned bit;
                                float Key::*value;
                            } properties[] = {{"x", kX, &Key::x},
                                              {"y", kY, &Key::y},
                                              {"rotation", kRotation, &Key::rotation},
                                              {"scaleX", kScaleX, &Key::scaleX},
                                              {"scaleY", kScaleY, &Key::scaleY},
                                              {"opacity", kOpacity, &Key::opacity}};
                            for (const auto& property : properties) {
                                auto it = k.FindMember(property.name);
                                if (it != k.MemberEnd() && it->value.IsNumber()) {
                                    key.*property.value = it->value.GetFloat();
                                    key.sets |= property.bit;
                                }
                            }
                            auto picture = k.FindMember("image");
                            if (out.bones && picture != k.MemberEnd() && picture->value.IsString()) {
                                key.picture = picture->value.GetString();
                                key.sets |= kPicture;
                            }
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

namespace {

// A property at time t, eased linearly between the keys that set it; the nearest key holds
// before the first and after the last. False when no key sets it.
bool sample(const std::vector<SkeletonPose::Key>& keys, unsigned bit, float SkeletonPose::Key::*value,
            float t, float& out) {
    const SkeletonPose::Key* before = nullptr;
    for (const SkeletonPose::Key& key : keys) {
        if (!(key.sets & bit)) {
            continue;
        }
        if (key.t >= t) {
            if (!before || key.t <= before->t) {
                out = key.*value;
            } else {
                const float f = (t - before->t) / (key.t - before->t);
                out = before->*value + (key.*value - before->*value) * f;
            }
            return true;
        }
        before = &key;
    }
    if (before) {
        out = before->*value;
    }
    return before != nullptr;
}

} // namespace

void SkeletonPose::poseAt(int animation, double seconds, std::vector<Posed>& out) const {
    out.resize(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& rest = parts[i];
        Posed& p = out[i];
        p.x = rest.x;
        p.y = rest.y;
        p.rotation = rest.rotation;
        p.scaleX = rest.scaleX;
        p.scaleY = rest.scaleY;
        p.opacity = rest.opacity;
        p.parent = rest.parent;
        p.picture = &rest.picture;
    }
    const float t = static_cast<float>(seconds);
    if (animation >= 0 && animation < static_cast<int>(animations.size())) {
        for (const Track& track : animations[animation].tracks) {
            const std::vector<Key>& keys = track.keys;
            Posed& p = out[track.part];
            if (bones) {
                sample(keys, kX, &Key::x, t, p.x);
                sample(keys, kY, &Key::y, t, p.y);
                sample(keys, kRotation, &Key::rotation, t, p.rotation);
                sample(keys, kScaleX, &Key::scaleX, t, p.scaleX);
                sample(keys, kScaleY, &Key::scaleY, t, p.scaleY);
                sample(keys, kOpacity, &Key::opacity, t, p.opacity);
                for (const Key& key : keys) {
                    if ((key.sets & kPicture) && key.t <= t) {
                        p.picture = &key.picture;
                    }
                }
                continue;
            }
            // The flat form: every key carries all of its values, which add to the part's.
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
            p.x += k.x;
            p.y += k.y;
            p.rotation += k.rotation;
            p.scaleX *= k.scaleX;
            p.scaleY *= k.scaleY;
            p.opacity = k.opacity;
        }
    }
    // Root bones stand at the box's anchor point (the flat form's parts at its centre).
    const float rootX = bones ? anchorX * width : 0.5f * width;
    const float rootY = bones ? anchorY * height : 0.5f * height;
    for (Posed& p : out) {
        const float rad = -p.rotation * 3.14159265358979f / 180.0f; // clockwise
        const float cs = std::cos(rad), sn = std::sin(rad);
        AffineTransform local;
        local.a = cs * p.scaleX;
        local.b = sn * p.scaleX;
        local.c = -sn * p.scaleY;
        local.d = cs * p.scaleY;
        local.tx = p.x;
        local.ty = p.y;
        if (p.parent >= 0) {
            const Posed& parent = out[static_cast<size_t>(p.parent)];
            p.toBox = parent.toBox.after(local);
            p.opacity = p.opacity * parent.opacity / 255.0f;
        } else {
            local.tx += rootX;
            local.ty += rootY;
            p.toBox = local;
        }
    }
}

const SkeletonPose* SkeletonPainter::pose(const std::string& path) {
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

void SkeletonPainter::draw(SkeletonAnimation& skeleton, const AffineTransform& toWorld, float opacity) {
    const SkeletonData* data = skeleton.getData();
    if (!data || opacity <= 0.0f) {
        return;
    }
    const SkeletonPose* p = pose(data->path);
    if (p->parts.empty()) {
        return;
    }
    p->poseAt(skeleton.getCurrentIndex(), skeleton.getCurrentTime(), m_vScratch);
    // The node's content box is the file's box; the painter draws in it.
    const Size& size = skeleton.getContentSize();
    const AffineTransform toNode = AffineTransform{p->width > 0 ? size.width / p->width : 1.0f,    0, 0,
                                                   p->height > 0 ? size.height / p->height : 1.0f, 0, 0};
    const Color3B& c = skeleton.getColor();
    for (size_t index : p->drawOrder) {
        const SkeletonPose::Posed& part = m_vScratch[index];
        if (!part.picture || part.picture->empty() || part.opacity <= 0.0f) {
            continue;
        }
        const PictureBook::Picture& picture = m_pictures.get(*part.picture);
        if (!picture.texture) {
            continue;
        }
        const float w = picture.frame.contentWidth(), h = picture.frame.contentHeight();
        AffineTransform centred = AffineTransform::IDENTITY;
        centred.tx = -w * 0.5f;
        centred.ty = -h * 0.5f;
        const AffineTransform m = toWorld.after(toNode.after(part.toBox.after(centred)));
        QuadTransform q{m.a, m.b, m.c, m.d, m.tx, m.ty};
        m_painter.drawFrame(
            picture.texture, picture.frame, q,
            QuadColor{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, opacity * part.opacity / 255.0f});
    }
}

} // namespace zb
