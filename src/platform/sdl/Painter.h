// Draws pictures, flat shapes and clipped groups of a frame in design points, batched per texture.
#pragma once

#include "platform/sdl/ClipRegion.h"
#include "platform/sdl/DesignFit.h"
#include "platform/sdl/QuadGeometry.h"
#include "platform/sdl/RenderQueue.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace zb {

class Painter final {
public:
    explicit Painter(SDL_Renderer* renderer);

    // Starts a frame on the renderer's whole output, mapped from the design area by fit.
    void begin(const DesignFit& fit);
    // Draws everything queued in the order it was given.
    void end();

    // A picture: the frame's quad in the node's space (content rectangle 0,0 .. content size),
    // cropped from the left to fraction of its width (bars).
    void drawFrame(SDL_Texture* texture, const FrameRegion& frame, const QuadTransform& nodeToWorld,
                   const QuadColor& color, bool flipX = false, bool flipY = false, float fraction = 1.0f,
                   bool additive = false);
    // A picture cut to a rectangle of the node's space (a bar's visible part).
    void drawFrameCut(SDL_Texture* texture, const FrameRegion& frame, const QuadTransform& nodeToWorld,
                      const QuadColor& color, bool flipX, bool flipY, float x0, float y0, float x1, float y1);
    // A rectangle of texture pixels (sx, sy, sw, sh; rows downwards) drawn on a node-space
    // rectangle (glyphs of a label).
    void drawTexturePart(SDL_Texture* texture, float textureWidth, float textureHeight, float sx, float sy,
                         float sw, float sh, const QuadTransform& nodeToWorld, float x0, float y0, float x1,
                         float y1, const QuadColor& color, bool additive = false);
    // A flat rectangle in the node's space.
    void drawRect(const QuadTransform& nodeToWorld, float x0, float y0, float x1, float y1,
                  const QuadColor& color);
    // A flat convex polygon in the node's space (corners as x, y pairs).
    void drawPolygon(const QuadTransform& nodeToWorld, const float* xy, int corners, const QuadColor& color);

    // Stencils: collect the shapes, then push. Everything drawn until the matching pop is cut to
    // the stencil (or, inverted, to what lies outside it), within any clip already pushed.
    void beginStencil();
    void addStencilRect(const QuadTransform& nodeToWorld, float x0, float y0, float x1, float y1);
    bool clipping() const { return m_clips.clipping(); }
    void pushStencil(bool inverted);
    void popStencil();

    const DesignFit& fit() const { return m_fit; }
    SDL_Renderer* renderer() const { return m_pRenderer; }
    int quadsThisFrame() const { return m_nQuads; }
    int drawCallsLastFrame() const { return m_queue.lastDrawCalls(); }
    // Corners queued so far this frame, after clipping: what a node added tells whether it showed.
    int queuedCorners() const { return m_queue.vertexCount(); }

private:
    void submit(SDL_Texture* texture, bool additive, const DrawVertex* corners, int n);

    SDL_Renderer* m_pRenderer;
    DesignFit m_fit;
    RenderQueue m_queue;
    ClipStack m_clips;
    PolygonSet m_stencil;
    int m_nQuads = 0;
};

} // namespace zb
