// The UI layout file: a widget tree and its timeline, read from our JSON layout format.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zb {

// One widget as the file describes it. Fields the file leaves out keep these defaults.
struct WidgetDesc {
    std::string name;
    std::string type = "Node"; // Node, Panel, Sprite, ImageView, Button, Text, TextBMFont
    float position[2] = {0.0f, 0.0f};
    float size[2] = {0.0f, 0.0f};
    bool bHasSize = false;        // false: the picture's size (or 0 x 0)
    float anchor[2] = {0.5f, 0.5f};
    bool bHasAnchor = false;      // false: the type's own anchor
    float scale[2] = {1.0f, 1.0f};
    float rotation = 0.0f;
    bool bVisible = true;
    int opacity = 255;
    int zOrder = 0;
    int tag = -1;
    std::string image;            // "frame" or "image": the picture (atlas frame or file)
    std::string pressed, disabled; // a button's other pictures ("" = the normal one)
    std::string text;
    std::string font;             // a bitmap font file for TextBMFont
    float fontSize = 20.0f;
    bool bTouchEnabled = true;    // buttons: reacts to taps
    bool bEnabled = true;         // buttons: not greyed out
    bool bFlipX = false, bFlipY = false;
    std::vector<WidgetDesc> children;
};

// A change of one property of one widget over the timeline's frames.
struct TimelineKey {
    int frame = 0;
    float value[2] = {0.0f, 0.0f}; // x and y (a single number fills both)
    std::string ease = "linear";   // linear, in, out, inOut, sineIn, sineOut, sineInOut, backOut, step
};
struct TimelineTrack {
    std::string widget;   // a widget name
    std::string property; // position, scale, rotation, opacity, visible
    std::vector<TimelineKey> keys; // sorted by frame
};
// A named frame range of the timeline ("animations" in the file).
struct TimelineRange {
    std::string name;
    int start = 0, end = 0;
};
struct TimelineDesc {
    int duration = 0;     // frames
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
// Reads a layout file through the search paths; parsed files are kept, so a dialog opened twice
// reads its file once. Null (logged) when missing or broken.
std::shared_ptr<const LayoutDesc> loadLayoutFile(const std::string& relativePath);
// Forgets the kept layouts (tests, or after assets change).
void clearLayoutCache();

// The value a track gives at a frame (between keys by the later key's ease; held before the first
// and after the last key).
void sampleTrack(const TimelineTrack& track, float frame, float out[2]);

} // namespace zb
