// Clipping by stencils of nodes, done on the geometry: the visible region is kept as disjoint
// convex polygons and everything drawn is cut to it before it is queued.
#pragma once

#include "platform/sdl/RenderQueue.h"

#include <vector>

namespace zb {

struct ClipPoint {
    float x = 0.0f, y = 0.0f;
};

// A set of convex polygons in pixel space, stored flat so a frame reuses the same storage.
class PolygonSet final {
public:
    void clear();
    // Adds one convex polygon (either winding); degenerate ones are dropped.
    void add(const ClipPoint* points, int n);
    void addRect(float x0, float y0, float x1, float y1);
    int size() const { return static_cast<int>(m_vSpans.size()); }
    bool empty() const { return m_vSpans.empty(); }
    const ClipPoint* polygon(int i) const { return m_vPoints.data() + m_vSpans[i].first; }
    int corners(int i) const { return m_vSpans[i].count; }
    float area() const; // total, for tests

private:
    struct Span {
        int first;
        int count;
        float minX, minY, maxX, maxY;
    };
    friend class ClipStack;

    std::vector<ClipPoint> m_vPoints;
    std::vector<Span> m_vSpans;
};

// The nesting of clipping nodes while the tree is drawn. Level 0 is "no clipping". Each push
// narrows the region: to its intersection with the stencil, or (inverted) to what lies outside it.
// The stencil is the shape of its nodes' quads: a stencil picture's transparent pixels count.
class ClipStack final {
public:
    // Starts a frame over a viewport of the given pixel size.
    void reset(float viewportWidth, float viewportHeight);
    bool clipping() const { return m_nDepth > 0; }
    int depth() const { return m_nDepth; }

    void push(const PolygonSet& stencil, bool inverted);
    void pop();
    const PolygonSet& region() const { return m_vLevels[m_nDepth]; }

    // Queues a convex polygon cut to the current region.
    void draw(RenderQueue& queue, SDL_Texture* texture, SDL_BlendMode blend, const DrawVertex* corners,
              int n);

private:
    PolygonSet& level(int depth);

    std::vector<PolygonSet> m_vLevels;
    int m_nDepth = 0;
    float m_fWidth = 0.0f, m_fHeight = 0.0f;
    // Scratch storage reused by every cut.
    PolygonSet m_union, m_pieces, m_next;
    std::vector<DrawVertex> m_vCutA, m_vCutB;
    std::vector<ClipPoint> m_vPolyA, m_vPolyB, m_vOutside;
};

} // namespace zb
