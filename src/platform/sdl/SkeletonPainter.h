// Draws skeletal animations: the pictures of a skeleton's parts, posed by the playing animation.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/PictureBook.h"

#include <map>
#include <string>
#include <vector>

namespace zb {

class SkeletonAnimation;

// A skeleton file names its parts and how each animation moves them (see docs/sdl.md):
//   "parts": [{"name", "picture", "x", "y", "rotation", "scaleX", "scaleY", "z"}],
//   "animations": [{"name", ..., "tracks": [{"part", "keys": [{"t", "x", "y", "rotation",
//                   "scaleX", "scaleY", "opacity"}]}]}]
// Part places are relative to the centre of the skeleton's size; keys add to the part's place
// (x, y, rotation), multiply its scale and set its opacity, eased linearly between keys.
struct SkeletonPose {
    struct Part {
        std::string name, picture;
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, opacity = 255;
        int z = 0;
    };
    struct Key {
        float t = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, opacity = 255;
    };
    struct Track {
        size_t part = 0;
        std::vector<Key> keys;
    };
    struct Animation {
        std::string name;
        std::vector<Track> tracks;
    };
    float width = 0, height = 0;
    std::vector<Part> parts;         // in drawing order
    std::vector<Animation> animations;

    // Reads the parts and tracks of a skeleton file; false with the reason when it is not JSON.
    static bool parse(const std::string& json, SkeletonPose& out, std::string& error);
    // Where the parts stand at a time of an animation (-1: the rest pose).
    void poseAt(int animation, double seconds, std::vector<Part>& out) const;
};

class SkeletonPainter final {
public:
    SkeletonPainter(Painter& painter, PictureBook& pictures) : m_painter(painter), m_pictures(pictures) {}

    void draw(SkeletonAnimation& skeleton, const AffineTransform& toWorld, float opacity);

private:
    const SkeletonPose* pose(const std::string& path);

    Painter& m_painter;
    PictureBook& m_pictures;
    std::map<std::string, SkeletonPose> m_mPoses; // by file path; an unreadable file has no parts
    std::vector<SkeletonPose::Part> m_vScratch;
};

} // namespace zb
