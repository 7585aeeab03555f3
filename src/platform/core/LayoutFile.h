// The UI layout file: a widget tree and its timeline, read from our JSON layout format.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zb {

// One widget as the file describes it. Fields the file leaves out keep these defaults.
struct WidgetDesc {
    std::string name;
    std::string type =
        "Node"; // Node, Panel, Sprite, Button, Label, Particle, Skeleton (and ImageView, Text, TextBMFont)
    float position[2] = {0.0f, 0.0f};
    float size[2] = {0.0f, 0.0f};
    bool bHasSize = false; // false: the picture's size (or 0 x 0)
    float anchor[2] = {0.5f, 0.5f};
    bool bHasAnchor = false; // false: the type's own anchor ([0, 0] for Node and Panel)
    float scale[2] = {1.0f, 1.0f};
    float rotation = 0.0f;
    bool bVisible = true;
    int opacity = 255;
    int zOrder = 0;
    int tag = -1;
    std::string image;             // Sprite "image", Button "normal": an atlas frame or a picture file
    std::string pressed, disabled; // a button's other pictures ("" = the normal one)
    std::string title;             // a button's caption
    std::string text;
    std::string font; // a bitmap font file
    float fontSize = 20.0f;
    std::string file;       // Particle: the particle file; Skeleton: the skeleton's name or file
    std::string animation;  // Skeleton: the animation played in a loop
    bool bHasColor = false; // Panel: filled with color at bgOpacity
    uint8_t color[3] = {255, 255, 255};
    int bgOpacity = 255;
    bool bTouchEnabled = true; // Button: reacts to taps; Panel: swallows touches inside it
    bool bHasTouch = false;    // the file said which
    bool bEnabled = true;      // Button: not greyed out
    bool bFlipX = false, bFlipY = false;
    std::vector<WidgetDesc> children;
};

// The eases a key may name ("linear", "in", "out", "inOut", "sineIn", "sineOut", "sineInOut",
// "backOut", "step"); names are turned into these when the file is read, so playing a timeline
// compares no text.
enum class TimelineEase : uint8_t { Linear, In, Out, InOut, SineIn, SineOut, SineInOut, BackOut, Step };
// The property a track sets, likewise read once from its name.
enum class TimelineProperty : uint8_t { X, Y, ScaleX, ScaleY, Rotation, Opacity, Visible };

// The ease of a name; false for a name that is none of them.
bool timelineEaseOf(const std::string& name, TimelineEase& out);

// One property of one widget over the timeline's frames: x, y, scaleX, scaleY, rotation,
// opacity or visible.
struct TimelineKey {
    int frame = 0;
    float value = 0.0f;
    TimelineEase ease = TimelineEase::Linear;
};
struct TimelineTrack {
    std::string widget;
    std::string property; // its name in the file
    TimelineProperty kind = TimelineProperty::X;
    std::vector<TimelineKey> keys; // sorted by frame
};
// A named frame range of the timeline ("animations" in the file).
struct TimelineRange {
    std::string name;
    int start = 0, end = 0;
};
struct TimelineDesc {
    int duration = 0; // frames
    float fps = 60.0f;
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineRange> ranges;

    bool empty() const { return tracks.empty(); }
    const TimelineRange* range(const std::string& name) const;
};

struct LayoutDesc {
    std::string source; // the file it came from, for messages
    float size[2] = {0.0f, 0.0f};
    WidgetDesc root;
    TimelineDesc timeline;
};

// Reads a layout from its text; false with an error naming the source when the text is not a
// layout of our format. Unknown fields are ignored; a field of the wrong kind is warned about
// once and keeps its default.
bool parseLayout(const std::string& text, const std::string& source, LayoutDesc& out);
// Reads a layout file through the search paths; parsed files are kept while they stay as they were
// (AssetCheck, FileUtils.h), so a dialog opened twice reads its file once. Null (logged) when
// missing or broken.
std::shared_ptr<const LayoutDesc> loadLayoutFile(const std::string& relativePath);
// Forgets the kept layouts (tests, or after assets change).
void clearLayoutCache();

// The value a track gives at a frame: between keys by the later key's ease ("visible" switches at
// its keys), held before the first and after the last key.
float sampleTrack(const TimelineTrack& track, float frame);

} // namespace zb
