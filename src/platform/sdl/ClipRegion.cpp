// Clipping by stencils of nodes, done on the geometry with convex polygon cuts.
#include "platform/sdl/ClipRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zb {

namespace {

constexpr float kMinArea = 0.01f; // pixel area below which a cut-off piece is not worth drawing

ClipPoint lerp(const ClipPoint& a, const ClipPoint& b, float t) {
    return ClipPoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

DrawVertex lerp(const DrawVertex& a, const DrawVertex& b, float t) {
    DrawVertex v;
    v.x = a.x + (b.x - a.x) * t;
    v.y = a.y + (b.y - a.y) * t;
    v.u = a.u + (b.u - a.u) * t;
    v.v = a.v + (b.v - a.v) * t;
    v.r = a.r + (b.r - a.r) * t;
    v.g = a.g + (b.g - a.g) * t;
    v.b = a.b + (b.b - a.b) * t;
    v.a = a.a + (b.a - a.a) * t;
    return v;
}

template <class V> float signedArea(const V* p, int n) {
    float twice = 0.0f;
    for (int i = 0; i < n; ++i) {
        const V& a = p[i];
        const V& b = p[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * twice;
}

// Keeps the part of a convex polygon on one side of the line a -> b: the left side (inside of a
// polygon with positive area) or, with keepOutside, the right side.
template <class V>
void cutHalf(const V* in, int n, std::vector<V>& out, const ClipPoint& a, const ClipPoint& b,
             bool keepOutside) {
    out.clear();
    if (n < 3) {
        return;
    }
    const float ex = b.x - a.x, ey = b.y - a.y;
    auto side = [&](const V& p) {
        float s = ex * (p.y - a.y) - ey * (p.x - a.x);
        return keepOutside ? -s : s;
    };
    float sPrev = side(in[n - 1]);
    const V* prev = &in[n - 1];
    for (int i = 0; i < n; ++i) {
        const V& cur = in[i];
        float s = side(cur);
        if (s >= 0.0f) {
            if (sPrev < 0.0f) {
                out.push_back(lerp(*prev, cur, sPrev / (sPrev - s)));
            }
            out.push_back(cur);
        } else if (sPrev >= 0.0f) {
            out.push_back(lerp(*prev, cur, sPrev / (sPrev - s)));
        }
        sPrev = s;
        prev = &cur;
    }
    if (out.size() < 3) {
        out.clear();
    }
}

template <class V> bool insideConvex(const V& p, const ClipPoint* poly, int n) {
    for (int i = 0; i < n; ++i) {
        const ClipPoint& a = poly[i];
        const ClipPoint& b = poly[(i + 1) % n];
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < -1e-3f) {
            return false;
        }
    }
    return true;
}

} // namespace

void PolygonSet::clear() {
    m_vPoints.clear();
    m_vSpans.clear();
}

void PolygonSet::add(const ClipPoint* points, int n) {
    if (n < 3) {
        return;
    }
    float area = signedArea(points, n);
    if (std::fabs(area) < kMinArea) {
        return;
    }
    Span span{static_cast<int>(m_vPoints.size()), n, points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 0; i < n; ++i) {
        // Stored with positive area so that "inside" is always the left of every edge.
        const ClipPoint& p = area > 0.0f ? points[i] : points[n - 1 - i];
        m_vPoints.push_back(p);
        span.minX = std::min(span.minX, p.x);
        span.minY = std::min(span.minY, p.y);
        span.maxX = std::max(span.maxX, p.x);
        span.maxY = std::max(span.maxY, p.y);
    }
    m_vSpans.push_back(span);
}

void PolygonSet::addRect(float x0, float y0, float x1, float y1) {
    const ClipPoint rect[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    add(rect, 4);
}

float PolygonSet::area() const {
    float total = 0.0f;
    for (int i = 0; i < size(); ++i) {
        total += std::fabs(signedArea(polygon(i), corners(i)));
    }
    return total;
}

PolygonSet& ClipStack::level(int depth) {
    if (static_cast<int>(m_vLevels.size()) <= depth) {
        m_vLevels.resize(depth + 1);
    }
    return m_vLevels[depth];
}

void ClipStack::reset(float viewportWidth, float viewportHeight) {
    m_fWidth = viewportWidth;
    m_fHeight = viewportHeight;
    m_nDepth = 0;
    PolygonSet& whole = level(0);
    whole.clear();
    whole.addRect(0.0f, 0.0f, viewportWidth, viewportHeight);
}

namespace {

bool boxesMeet(float aMinX, float aMinY, float aMaxX, float aMaxY, float bMinX, float bMinY, float bMaxX,
               float bMaxY) {
    return aMinX < bMaxX && bMinX < aMaxX && aMinY < bMaxY && bMinY < aMaxY;
}

// Adds to out the convex pieces of a that lie outside b (a minus b).
void subtract(const ClipPoint* a, int na, const ClipPoint* b, int nb, PolygonSet& out,
              std::vector<ClipPoint>& rest, std::vector<ClipPoint>& next, std::vector<ClipPoint>& outside) {
    rest.assign(a, a + na);
    for (int k = 0; k < nb && !rest.empty(); ++k) {
        const ClipPoint& p = b[k];
        const ClipPoint& q = b[(k + 1) % nb];
        cutHalf(rest.data(), static_cast<int>(rest.size()), outside, p, q, true);
        out.add(outside.data(), static_cast<int>(outside.size()));
        cutHalf(rest.data(), static_cast<int>(rest.size()), next, p, q, false);
        rest.swap(next);
    }
}

} // namespace

void ClipStack::push(const PolygonSet& stencil, bool inverted) {
    level(m_nDepth + 1); // grow first: the references below must stay valid
    const PolygonSet& parent = m_vLevels[m_nDepth];
    PolygonSet& child = m_vLevels[m_nDepth + 1];
    child.clear();

    if (inverted) {
        // parent minus every stencil polygon in turn
        for (int r = 0; r < parent.size(); ++r) {
            m_pieces.clear();
            m_pieces.add(parent.polygon(r), parent.corners(r));
            for (int s = 0; s < stencil.size() && !m_pieces.empty(); ++s) {
                const auto& box = stencil.m_vSpans[s];
                m_next.clear();
                for (int p = 0; p < m_pieces.size(); ++p) {
                    const auto& pb = m_pieces.m_vSpans[p];
                    if (boxesMeet(pb.minX, pb.minY, pb.maxX, pb.maxY, box.minX, box.minY, box.maxX,
                                  box.maxY)) {
                        subtract(m_pieces.polygon(p), m_pieces.corners(p), stencil.polygon(s),
                                 stencil.corners(s), m_next, m_vPolyA, m_vPolyB, m_vOutside);
                    } else {
                        m_next.add(m_pieces.polygon(p), m_pieces.corners(p));
                    }
                }
                std::swap(m_pieces, m_next);
            }
            for (int p = 0; p < m_pieces.size(); ++p) {
                child.add(m_pieces.polygon(p), m_pieces.corners(p));
            }
        }
    } else {
        // The stencil's polygons may overlap: split them into disjoint pieces first, so nothing
        // inside an overlap is drawn twice.
        m_union.clear();
        for (int s = 0; s < stencil.size(); ++s) {
            m_pieces.clear();
            m_pieces.add(stencil.polygon(s), stencil.corners(s));
            const int before = m_union.size();
            for (int u = 0; u < before && !m_pieces.empty(); ++u) {
                const auto& ub = m_union.m_vSpans[u];
                m_next.clear();
                for (int p = 0; p < m_pieces.size(); ++p) {
                    const auto& pb = m_pieces.m_vSpans[p];
                    if (boxesMeet(pb.minX, pb.minY, pb.maxX, pb.maxY, ub.minX, ub.minY, ub.maxX, ub.maxY)) {
                        subtract(m_pieces.polygon(p), m_pieces.corners(p), m_union.polygon(u),
                                 m_union.corners(u), m_next, m_vPolyA, m_vPolyB, m_vOutside);
                    } else {
                        m_next.add(m_pieces.polygon(p), m_pieces.corners(p));
                    }
                }
                std::swap(m_pieces, m_next);
            }
            for (int p = 0; p < m_pieces.size(); ++p) {
                m_union.add(m_pieces.polygon(p), m_pieces.corners(p));
            }
        }
        for (int r = 0; r < parent.size(); ++r) {
            const auto& rb = parent.m_vSpans[r];
            for (int u = 0; u < m_union.size(); ++u) {
                const auto& ub = m_union.m_vSpans[u];
                if (!boxesMeet(rb.minX, rb.minY, rb.maxX, rb.maxY, ub.minX, ub.minY, ub.maxX, ub.maxY)) {
                    continue;
                }
                m_vPolyA.assign(parent.polygon(r), parent.polygon(r) + parent.corners(r));
                const ClipPoint* cut = m_union.polygon(u);
                const int nc = m_union.corners(u);
                for (int k = 0; k < nc && !m_vPolyA.empty(); ++k) {
                    cutHalf(m_vPolyA.data(), static_cast<int>(m_vPolyA.size()), m_vPolyB, cut[k],
                            cut[(k + 1) % nc], false);
                    m_vPolyA.swap(m_vPolyB);
                }
                child.add(m_vPolyA.data(), static_cast<int>(m_vPolyA.size()));
            }
        }
    }
    ++m_nDepth;
}

void ClipStack::pop() {
    if (m_nDepth > 0) {
        --m_nDepth;
    }
}

void ClipStack::draw(RenderQueue& queue, SDL_Texture* texture, SDL_BlendMode blend, const DrawVertex* corners,
                     int n) {
    if (m_nDepth == 0) {
        queue.addPolygon(texture, blend, corners, n);
        return;
    }
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (int i = 0; i < n; ++i) {
        minX = std::min(minX, corners[i].x);
        maxX = std::max(maxX, corners[i].x);
        minY = std::min(minY, corners[i].y);
        maxY = std::max(maxY, corners[i].y);
    }
    const PolygonSet& region = m_vLevels[m_nDepth];
    for (int r = 0; r < region.size(); ++r) {
        const auto& rb = region.m_vSpans[r];
        if (!boxesMeet(minX, minY, maxX, maxY, rb.minX, rb.minY, rb.maxX, rb.maxY)) {
            continue;
        }
        const ClipPoint* poly = region.polygon(r);
        const int np = region.corners(r);
        bool whole = true;
        for (int i = 0; i < n && whole; ++i) {
            whole = insideConvex(corners[i], poly, np);
        }
        if (whole) {
            // The region's pieces do not overlap: nothing else of it can meet this polygon.
            queue.addPolygon(texture, blend, corners, n);
            return;
        }
        m_vCutA.assign(corners, corners + n);
        for (int k = 0; k < np && !m_vCutA.empty(); ++k) {
            cutHalf(m_vCutA.data(), static_cast<int>(m_vCutA.size()), m_vCutB, poly[k], poly[(k + 1) % np],
                    false);
            m_vCutA.swap(m_vCutB);
        }
        if (m_vCutA.size() >= 3 &&
            std::fabs(signedArea(m_vCutA.data(), static_cast<int>(m_vCutA.size()))) >= kMinArea) {
            queue.addPolygon(texture, blend, m_vCutA.data(), static_cast<int>(m_vCutA.size()));
        }
    }
}

} // namespace zb
