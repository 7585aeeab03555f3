// Points, rectangles and affine transforms.
#include "platform/core/Geometry.h"

#include <algorithm>
#include <cmath>

namespace zb {

// These constants are initialised with constant expressions, so static objects in other source
// files can use them during their own construction.
const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const AffineTransform AffineTransform::IDENTITY{};

float Vec2::length() const {
    return std::sqrt(x * x + y * y);
}

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& o) const {
    // The rectangles are apart only if one ends strictly before the other starts; touching edges
    // count as intersecting.
    return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
             o.getMaxY() < getMinY());
}

Rect Rect::unionWithRect(const Rect& o) const {
    // Empty means that both sides are zero or less: a rectangle 10 wide and 0 high still extends
    // the union.
    if (size.width <= 0.0f && size.height <= 0.0f) return o;
    if (o.size.width <= 0.0f && o.size.height <= 0.0f) return *this;
    float minX = std::min(getMinX(), o.getMinX());
    float minY = std::min(getMinY(), o.getMinY());
    float maxX = std::max(getMaxX(), o.getMaxX());
    float maxY = std::max(getMaxY(), o.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect AffineTransform::apply(const Rect& r) const {
    // Rotation or mirroring can make any corner the extreme one, so all four are transformed
    // before taking the bounds.
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::after(const AffineTransform& f) const {
    AffineTransform r;
    // Comes from putting f's output into this transform. Order matters: scaling by 2 after a shift
    // of 3 gives tx = 6, the shift after the scaling gives 3.
    r.a = a * f.a + c * f.b;
    r.b = b * f.a + d * f.b;
    r.c = a * f.c + c * f.d;
    r.d = b * f.c + d * f.d;
    r.tx = a * f.tx + c * f.ty + tx;
    r.ty = b * f.tx + d * f.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    if (det == 0.0f) return AffineTransform{}; // a node scaled to zero: nothing maps back, use the identity
    float inv = 1.0f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The inverted linear part applied to the negated shift: a = d = 2 and tx = 6 give (0 - 12) /
    // 4 = -3.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

} // namespace zb
