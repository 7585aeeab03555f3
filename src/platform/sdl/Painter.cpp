// Draws pictures, flat shapes and clipped groups of a frame, batched per texture.
#include "platform/sdl/Painter.h"

#include <SDL.h>

#include <algorithm>

namespace zb {

namespace {

// Turns shapes given in node space into renderer pixels and passes them through the clip stack
// into the render queue, which is drawn when end() flushes it. The draw calls drop input that
// cannot show, map the corners through the node's transform and then the fit, and meet in
// submit(). Stencil shapes take the same mapping, so clips and pictures are compared in pixels. A
// frame needs begin() first, as it sets the fit and the clip area; a stencil needs beginStencil(),
// its shapes, pushStencil() and later popStencil().
void toPixels(const QuadTransform& m, const DesignFit& fit, float x, float y, float& px, float& py) {
    fit.designToTarget(m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty, px, py);
}

} // namespace

Painter::Painter(SDL_Renderer* renderer) : m_pRenderer(renderer) {}

void Painter::begin(const DesignFit& fit) {
    m_fit = fit;
    m_queue.clear();
    m_clips.reset(fit.targetWidth(), fit.targetHeight());
    m_nQuads = 0;
}

void Painter::end() {
    m_queue.flush(m_pRenderer);
}

void Painter::submit(SDL_Texture* texture, bool additive, const DrawVertex* corners, int n) {
    // Counted before clipping, so a shape that a stencil hides entirely still adds one here;
    // queuedCorners() tells what was left of it.
    ++m_nQuads;
    m_clips.draw(m_queue, texture, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND, corners, n);
}

void Painter::drawFrame(SDL_Texture* texture, const FrameRegion& frame, const QuadTransform& nodeToWorld,
                        const QuadColor& color, bool flipX, bool flipY, float fraction, bool additive) {
    if (!texture || color.a <= 0.0f || fraction <= 0.0f) {
        return;
    }
    NodeQuad quad = frameQuad(frame, flipX, flipY);
    if (fraction < 1.0f) {
        // A bar fills across the content rectangle, not across the trimmed picture.
        const float cw = frame.contentWidth();
        const float x0 = quad.corner[0].x, x1 = quad.corner[1].x;
        // With a content width of 100 and a trimmed picture from 20 to 80, fraction 0.1 reaches 10
        // and draws nothing, 0.5 reaches 50 and keeps (50 - 20) / 60 = half of the picture, and
        // 0.9 reaches 90 and leaves it whole.
        const float reach = cw * fraction;
        if (reach <= x0) {
            return;
        }
        if (reach < x1) {
            quad = cropFromLeft(quad, (reach - x0) / (x1 - x0));
        }
    }
    DrawVertex out[4];
    placeQuad(quad, nodeToWorld, m_fit, color, out);
    submit(texture, additive, out, 4);
}

void Painter::drawFrameCut(SDL_Texture* texture, const FrameRegion& frame, const QuadTransform& nodeToWorld,
                           const QuadColor& color, bool flipX, bool flipY, float x0, float y0, float x1,
                           float y1) {
    if (!texture || color.a <= 0.0f || x1 <= x0 || y1 <= y0) {
        return;
    }
    const NodeQuad quad = cropToRect(frameQuad(frame, flipX, flipY), x0, y0, x1, y1);
    // A cut that misses the picture comes back with no width or no height; leaving here keeps it
    // out of the queue and the quad count.
    if (quad.corner[1].x <= quad.corner[0].x || quad.corner[3].y <= quad.corner[0].y) {
        return;
    }
    DrawVertex out[4];
    placeQuad(quad, nodeToWorld, m_fit, color, out);
    submit(texture, false, out, 4);
}

void Painter::drawTexturePart(SDL_Texture* texture, float textureWidth, float textureHeight, float sx,
                              float sy, float sw, float sh, const QuadTransform& nodeToWorld, float x0,
                              float y0, float x1, float y1, const QuadColor& color, bool additive) {
    if (!texture || color.a <= 0.0f || textureWidth <= 0.0f || textureHeight <= 0.0f) {
        return;
    }
    NodeQuad q;
    const float u0 = sx / textureWidth, u1 = (sx + sw) / textureWidth;
    const float v0 = sy / textureHeight, v1 = (sy + sh) / textureHeight;
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    // Node y grows upwards but texture rows grow downwards, so the lower corners take v1. With sy
    // 0 and sh 16 in a texture 64 high, they get 0.25 and the upper ones 0.
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v1, v1, v0, v0};
    for (int i = 0; i < 4; ++i) {
        q.corner[i].x = xs[i];
        q.corner[i].y = ys[i];
        q.corner[i].u = us[i];
        q.corner[i].v = vs[i];
    }
    DrawVertex out[4];
    placeQuad(q, nodeToWorld, m_fit, color, out);
    submit(texture, additive, out, 4);
}

void Painter::drawRect(const QuadTransform& nodeToWorld, float x0, float y0, float x1, float y1,
                       const QuadColor& color) {
    const float xy[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
    drawPolygon(nodeToWorld, xy, 4, color);
}

void Painter::drawPolygon(const QuadTransform& nodeToWorld, const float* xy, int corners,
                          const QuadColor& color) {
    if (color.a <= 0.0f || corners < 3) {
        return;
    }
    constexpr int kMaxCorners = 32;
    // Corners past the 32nd are left out, because the array below holds no more.
    corners = std::min(corners, kMaxCorners);
    DrawVertex out[kMaxCorners];
    for (int i = 0; i < corners; ++i) {
        toPixels(nodeToWorld, m_fit, xy[2 * i], xy[2 * i + 1], out[i].x, out[i].y);
        out[i].r = color.r;
        out[i].g = color.g;
        out[i].b = color.b;
        out[i].a = color.a;
    }
    submit(nullptr, false, out, corners);
}

void Painter::beginStencil() {
    // One set serves every stencil in turn; shapes left from the one before would otherwise join
    // the new one.
    m_stencil.clear();
}

void Painter::addStencilRect(const QuadTransform& nodeToWorld, float x0, float y0, float x1, float y1) {
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    ClipPoint p[4];
    for (int i = 0; i < 4; ++i) {
        toPixels(nodeToWorld, m_fit, xs[i], ys[i], p[i].x, p[i].y);
    }
    m_stencil.add(p, 4);
}

void Painter::pushStencil(bool inverted) {
    m_clips.push(m_stencil, inverted);
}

void Painter::popStencil() {
    m_clips.pop();
}

} // namespace zb
