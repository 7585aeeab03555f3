// Corners of the quads that pictures are drawn with.
#include "platform/sdl/QuadGeometry.h"

#include <algorithm>
#include <utility>

namespace zb {

// Works out where the corners of a picture go and which part of the texture they show. frameQuad()
// builds a quad in design points from a region in texture pixels, the two crop functions cut it
// with its texture coordinates, and placeQuad() carries it through the node's transform and the
// fit into renderer pixels. No state is shared, but the functions depend on one corner order:
// lower left, lower right, upper right, upper left.
FrameRegion FrameRegion::wholeTexture(float width, float height, float designScale) {
    FrameRegion f;
    f.width = width;
    f.height = height;
    f.sourceWidth = width;
    f.sourceHeight = height;
    f.textureWidth = width;
    f.textureHeight = height;
    f.designScale = designScale > 0.0f ? designScale : 1.0f;
    return f;
}

NodeQuad frameQuad(const FrameRegion& frame, bool flipX, bool flipY) {
    const float s = frame.designScale > 0.0f ? frame.designScale : 1.0f;
    const float cw = frame.sourceWidth / s, ch = frame.sourceHeight / s;
    const float w = frame.width / s, h = frame.height / s;
    // The offset is measured between centres, so the trimmed part is centred first. With content
    // 100 wide, a part 60 wide and an offset of 5, x0 is 20 + 5 = 25; flipped, it becomes 100 - 25
    // - 60 = 15.
    float x0 = (cw - w) * 0.5f + frame.offsetX / s;
    float y0 = (ch - h) * 0.5f + frame.offsetY / s;
    if (flipX) {
        x0 = cw - x0 - w;
    }
    if (flipY) {
        y0 = ch - y0 - h;
    }

    // Texture coordinates of the picture's own corners, v growing downwards.
    const float tw = frame.textureWidth > 0.0f ? frame.textureWidth : 1.0f;
    const float th = frame.textureHeight > 0.0f ? frame.textureHeight : 1.0f;
    float uv[4][2]; // lower left, lower right, upper right, upper left of the picture
    if (!frame.rotated) {
        const float u0 = frame.x / tw, u1 = (frame.x + frame.width) / tw;
        const float v0 = frame.y / th, v1 = (frame.y + frame.height) / th;
        const float corners[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        std::copy(&corners[0][0], &corners[0][0] + 8, &uv[0][0]);
    } else {
        // Turned a quarter anticlockwise in the atlas: the picture's top edge is the region's left
        // edge and its bottom edge the region's right edge.
        const float u0 = frame.x / tw, u1 = (frame.x + frame.height) / tw;
        const float v0 = frame.y / th, v1 = (frame.y + frame.width) / th;
        // Moving right in the picture means moving up in the texture, so u stays and v goes from
        // v1 to v0. A picture 80 wide and 30 high covers 30 across and 80 down.
        const float corners[4][2] = {{u1, v1}, {u1, v0}, {u0, v0}, {u0, v1}};
        std::copy(&corners[0][0], &corners[0][0] + 8, &uv[0][0]);
    }
    // Only texture coordinates change places. Corner 0 stays the lower left one in position, which
    // both crop functions count on.
    if (flipX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flipY) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }

    NodeQuad q;
    const float xs[4] = {x0, x0 + w, x0 + w, x0};
    const float ys[4] = {y0, y0, y0 + h, y0 + h};
    for (int i = 0; i < 4; ++i) {
        q.corner[i].x = xs[i];
        q.corner[i].y = ys[i];
        q.corner[i].u = uv[i][0];
        q.corner[i].v = uv[i][1];
    }
    return q;
}

namespace {

DrawVertex mix(const DrawVertex& a, const DrawVertex& b, float t) {
    // Starts as a copy of a, so whatever is not mixed below, such as the colour, comes from a.
    DrawVertex v = a;
    v.x = a.x + (b.x - a.x) * t;
    v.y = a.y + (b.y - a.y) * t;
    v.u = a.u + (b.u - a.u) * t;
    v.v = a.v + (b.v - a.v) * t;
    return v;
}

} // namespace

NodeQuad cropFromLeft(const NodeQuad& quad, float fraction) {
    const float t = std::min(1.0f, std::max(0.0f, fraction));
    NodeQuad q = quad;
    q.corner[1] = mix(quad.corner[0], quad.corner[1], t);
    // The upper edge is cut at the same t as the lower one, which keeps the right side upright.
    q.corner[2] = mix(quad.corner[3], quad.corner[2], t);
    return q;
}

NodeQuad cropToRect(const NodeQuad& quad, float x0, float y0, float x1, float y1) {
    const DrawVertex& ll = quad.corner[0];
    const DrawVertex& lr = quad.corner[1];
    const DrawVertex& ul = quad.corner[3];
    const float qx0 = ll.x, qx1 = lr.x, qy0 = ll.y, qy1 = ul.y;
    const float cx0 = std::max(x0, std::min(qx0, qx1)), cx1 = std::min(x1, std::max(qx0, qx1));
    const float cy0 = std::max(y0, std::min(qy0, qy1)), cy1 = std::min(y1, std::max(qy0, qy1));
    NodeQuad q = quad;
    // An empty cut collapses instead of turning inside out: a quad from 0 to 50 cut to 60 .. 80
    // gives cx0 60 and cx1 50, so right becomes 60 and the width 0.
    const float right = std::max(cx0, cx1), top = std::max(cy0, cy1);
    const float xs[4] = {cx0, right, right, cx0}, ys[4] = {cy0, cy0, top, top};
    const float w = qx1 - qx0, h = qy1 - qy0;
    for (int i = 0; i < 4; ++i) {
        // The texture is an affine image of the quad: interpolate from the lower left corner.
        const float tx = w != 0.0f ? (xs[i] - qx0) / w : 0.0f;
        const float ty = h != 0.0f ? (ys[i] - qy0) / h : 0.0f;
        q.corner[i].x = xs[i];
        q.corner[i].y = ys[i];
        // Both directions add to u and v because a rotated frame changes v along its width and u
        // along its height. In an unrotated one with u from 0.2 to 0.6, tx 0.5 gives 0.4.
        q.corner[i].u = ll.u + (lr.u - ll.u) * tx + (ul.u - ll.u) * ty;
        q.corner[i].v = ll.v + (lr.v - ll.v) * tx + (ul.v - ll.v) * ty;
    }
    return q;
}

void placeQuad(const NodeQuad& quad, const QuadTransform& m, const DesignFit& fit, const QuadColor& color,
               DrawVertex out[4]) {
    for (int i = 0; i < 4; ++i) {
        const DrawVertex& c = quad.corner[i];
        // World position first, as the fit expects design points. For a quarter turn (a 0, b 1, c
        // -1, d 0), the corner (10, 0) lands at (tx, ty + 10).
        const float wx = m.a * c.x + m.c * c.y + m.tx;
        const float wy = m.b * c.x + m.d * c.y + m.ty;
        DrawVertex& v = out[i];
        fit.designToTarget(wx, wy, v.x, v.y);
        v.u = c.u;
        v.v = c.v;
        v.r = color.r;
        v.g = color.g;
        v.b = color.b;
        v.a = color.a;
    }
}

} // namespace zb
