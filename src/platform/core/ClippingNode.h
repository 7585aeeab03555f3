// A node whose children show only inside (or, inverted, only outside) the shape of a stencil.
#pragma once

#include "platform/core/Node.h"

namespace zb {

// The stencil is a node tree placed in the clipping node's space; its shape is the union of the
// content rectangles of its visible nodes. The stencil is not a child: it is neither drawn as
// content nor given time. Hit tests of the children honour the clip.
class ClippingNode : public Node {
public:
    ClippingNode() = default;
    explicit ClippingNode(const Ptr<Node>& stencil) { setStencil(stencil); }
    ~ClippingNode() override;

    static Ptr<ClippingNode> create() { return make<ClippingNode>(); }
    static Ptr<ClippingNode> create(const Ptr<Node>& stencil) { return make<ClippingNode>(stencil); }

    void setStencil(const Ptr<Node>& stencil);
    Node* getStencil() const { return m_pStencil.get(); }
    void setInverted(bool inverted) { m_bInverted = inverted; }
    bool isInverted() const { return m_bInverted; }
    // Kept for the back end, which drops stencil pixels at or below it.
    void setAlphaThreshold(float threshold) { m_fAlphaThreshold = threshold; }
    float getAlphaThreshold() const { return m_fAlphaThreshold; }

    // True when the world point lies on the stencil's shape.
    bool stencilContains(const Vec2& worldPoint) const;
    bool isPointVisibleThrough(const Vec2& worldPoint) const override;

private:
    Ptr<Node> m_pStencil;
    bool m_bInverted = false;
    float m_fAlphaThreshold = 1.0f;
};

} // namespace zb
