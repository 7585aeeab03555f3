// What one frame shows: a record per drawn thing, in drawing order, and its one-line JSON form.
#pragma once

#include <string>
#include <vector>

namespace zb {

class Director;
class Node;

// One thing drawn. Boxes are in design points (512 x 911, origin at the bottom left): the axis-
// aligned bounds of the node's content rectangle after its whole transform (for a sprite the
// untrimmed frame size, for a label its text block, for a skeleton its box, for an effect the
// spread of its emitter around its position).
//
// A back end fills the same record from what it actually drew: one record per node whose content
// it drew (not one per glyph, quad or particle), pushed in the order it drew them, with
//   kind     sprite (frames, image files, bars), label, particles, skeleton or rect (colour fills),
//   picture  the atlas frame name (Sprite::getSpriteFrameName) or, for a whole image file, its
//            path; a skeleton's name; an effect's texture file; "" for labels and rects,
//   source   drawSourceOf() below gives it,
//   text     a label's string,
//   opacity  the opacity it was drawn with, 0 to 1 (parents' cascading included),
//   name     Node::getName().
// A node it drew its own way (a stand-in, a decoration) is pushed as what it looks like.
struct DrawRecord {
    std::string kind;
    std::string picture;
    std::string source;
    std::string text;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    float opacity = 1.0f;
    std::string name;
};

using DrawList = std::vector<DrawRecord>;

// The file a node came from: the particle file of an effect, the skeleton file of an animation,
// the bitmap font of a label, else the layout file of the nearest layout above it ("" for none).
std::string drawSourceOf(const Node& node);

// The running scene's draw list, as the SDL back end draws it: children under zero first, then
// the node, then the rest; hidden subtrees, nodes drawn fully transparent, nodes off the design
// area and nodes that draw nothing (no picture, empty text, a finished effect, a box shrunk to no
// area) are left out, and so are nodes whose box lies wholly inside one rectangle of the stencil of
// an inverted clipping node above them. A scene fade adds a rect over everything.
DrawList collectDrawList(const Director& director);
// The same for one subtree, drawn where it stands.
DrawList collectDrawList(const Node& root);

// {"frame":F,"draws":[{"kind":...,"picture":...,"source":...,"text":...,"x":...,"y":...,"w":...,
// "h":...,"opacity":...,"name":...}, ...]} on one line; empty picture, source, text and name are
// left out; numbers have at most two decimals.
std::string drawListJson(long frame, const DrawList& draws);

// A string as a JSON string literal (quotes included).
std::string jsonQuoted(const std::string& text);

} // namespace zb
