// Clipping by a stencil's shape.
#include "platform/core/ClippingNode.h"

namespace zb {

namespace {

bool shapeContains(const Node& node, const Vec2& worldPoint) {
    if (!node.isVisible()) return false;
    const Size& size = node.getContentSize();
    if (size.width > 0.0f && size.height > 0.0f) {
        AffineTransform toWorld = node.getNodeToWorldTransform();
        if (toWorld.isInvertible() && Rect(Vec2(), size).containsPoint(toWorld.inverse().apply(worldPoint)))
            return true;
    }
    for (const auto& child : node.getChildren())
        if (shapeContains(*child, worldPoint)) return true;
    return false;
}

} // namespace

ClippingNode::~ClippingNode() {
    if (m_pStencil && m_pStencil->m_pParent == this) m_pStencil->m_pParent = nullptr;
}

void ClippingNode::setStencil(const Ptr<Node>& stencil) {
    if (m_pStencil && m_pStencil->m_pParent == this) m_pStencil->m_pParent = nullptr;
    m_pStencil = nullptr;
    if (!stencil || stencil->m_pParent) return; // a node already in a tree cannot also be a stencil
    m_pStencil = stencil;
    // Placed in this node's space without being one of its children.
    m_pStencil->m_pParent = this;
}

bool ClippingNode::stencilContains(const Vec2& worldPoint) const {
    return m_pStencil && shapeContains(*m_pStencil, worldPoint);
}

bool ClippingNode::isPointVisibleThrough(const Vec2& worldPoint) const {
    return stencilContains(worldPoint) != m_bInverted;
}

} // namespace zb
