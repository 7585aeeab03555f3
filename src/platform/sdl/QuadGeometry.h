// Corners of the quads that pictures are drawn with: atlas frames (trimmed, rotated, flipped,
// at a design scale), cropped bars, and their placement in renderer pixels.
#pragma once

#include "platform/sdl/DesignFit.h"
#include "platform/sdl/RenderQueue.h"

namespace zb {

// x' = a x + c y + tx, y' = b x + d y + ty: a node's space to world (design) space.
struct QuadTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;
};

// Where a picture lies on its texture, as an atlas frame list states it. Pixel values are texture
// pixels; designScale pixels make one design point (2 for pictures made at twice the design size).
struct FrameRegion {
    float x = 0.0f, y = 0.0f;             // upper left corner of the stored picture in the texture
    float width = 0.0f, height = 0.0f;    // the picture's own size (before any rotation in the atlas)
    bool rotated = false;                 // stored turned a quarter anticlockwise: covers height x width
    float offsetX = 0.0f, offsetY = 0.0f; // trimmed picture's centre minus the original's (y up)
    float sourceWidth = 0.0f, sourceHeight = 0.0f; // original (untrimmed) size
    float designScale = 1.0f;
    float textureWidth = 1.0f, textureHeight = 1.0f;

    // A whole image file used as one picture.
    static FrameRegion wholeTexture(float width, float height, float designScale = 1.0f);
    // The node's content size in design points.
    float contentWidth() const { return sourceWidth / designScale; }
    float contentHeight() const { return sourceHeight / designScale; }
};

struct QuadColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

// Corners in node space (design points, y up) with texture coordinates, counter-clockwise from the
// lower left: 0 lower left, 1 lower right, 2 upper right, 3 upper left.
struct NodeQuad {
    DrawVertex corner[4];
};

// The quad of a frame in its node's space: the trimmed part of the picture inside the content
// rectangle (0, 0, contentWidth, contentHeight), mirrored when flipped.
NodeQuad frameQuad(const FrameRegion& frame, bool flipX, bool flipY);

// Keeps the part of the quad from the left edge up to fraction of its width (a bar filling from
// the left); positions and texture coordinates shrink together, so rotated frames crop right too.
NodeQuad cropFromLeft(const NodeQuad& quad, float fraction);

// Keeps the part of the quad inside the node-space rectangle (x0, y0) .. (x1, y1); texture
// coordinates follow the cut. An empty cut gives a quad of no area.
NodeQuad cropToRect(const NodeQuad& quad, float x0, float y0, float x1, float y1);

// Places a node-space quad in renderer pixels with a colour.
void placeQuad(const NodeQuad& quad, const QuadTransform& nodeToWorld, const DesignFit& fit,
               const QuadColor& color, DrawVertex out[4]);

} // namespace zb
