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

// A skeleton file is a tree of bones, each of which may show one picture (docs/formats.md):
//   "anchor": [ax, ay], "bones": [{"name", "parent", "image", "x", "y", "rotation", "scaleX",
//                                  "scaleY", "opacity", "z"}],
//   "animations": [{"name", ..., "tracks": [{"bone", "keys": [{"t", "x", ..., "image"}]}]}]
// Bones stand in their parent's space (root bones at the box's anchor point); a key sets the
// properties it names, eased linearly between the keys that name them, and switches the picture.
// Opacity and the transform pass down the tree. The older flat form (docs/sdl.md) is read too:
//   "parts": [{"name", "picture", "x", ...}], tracks by "part", with keys that add to a part's
//   place and rotation, multiply its scale and set its opacity, places relative to the box's centre.
struct SkeletonPose {
    struct Part {
        std::string name, picture;
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, opacity = 255;
        int z = 0;
        int parent = -1;       // an earlier part, or -1 for a root
        AffineTransform toBox; // filled by poseAt: the part's origin and axes in the box
    };
    // What a key sets, one bit per property.
    enum : unsigned {
        kX = 1,
        kY = 2,
        kRotation = 4,
        kScaleX = 8,
        kScaleY = 16,
        kOpacity = 32,
        kPicture = 64
    };
    struct Key {
        float t = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, opacity = 255;
        unsigned sets = 0;
        std::string picture;
    };
    struct Track {
        size_t part = 0;
        std::vector<Key> keys;
    };
    struct Animation {
        std::string name;
        std::vector<Track> tracks;
    };
    // A part where it stands at one moment: its picture is the rest pose's or a key's (no text
    // is copied while drawing).
    struct Posed {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, opacity = 255;
        int parent = -1;
        const std::string* picture = nullptr;
        AffineTransform toBox;
    };
    float width = 0, height = 0;
    float anchorX = 0.5f, anchorY = 0.5f;
    bool bones = false;            // the tree form: keys set absolute values
    std::vector<Part> parts;       // parents before their children
    std::vector<size_t> drawOrder; // parts by z, equal z in file order

    std::vector<Animation> animations;

    // Reads the bones (or parts) and tracks of a skeleton file; false with the reason when it is not JSON.
    static bool parse(const std::string& json, SkeletonPose& out, std::string& error);
    // Where the parts stand at a time of an animation (-1: the rest pose), with toBox set.
    void poseAt(int animation, double seconds, std::vector<Posed>& out) const;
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
    std::vector<SkeletonPose::Posed> m_vScratch;
};

} // namespace zb
