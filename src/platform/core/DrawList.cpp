// Walks a node tree in drawing order and writes what it shows as a draw list.
#include "platform/core/DrawList.h"

#include "platform/core/ClippingNode.h"
#include "platform/core/Director.h"
#include "platform/core/Label.h"
#include "platform/core/Layout.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/ProgressBar.h"
#include "platform/core/Scene.h"
#include "platform/core/ScrollView.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/Sprite.h"
#include "platform/core/Widget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zb {

namespace {

// Turns a node tree into a flat list of draw records, back to front, and can print that list as
// JSON. Both collectDrawList overloads set up a Walker with a starting area, transform and
// opacity; visit then recurses, handing each child its parent's transform, opacity and clip area.
// For each visible node, content picks the kind of record and its box, and add drops boxes that
// are off the area or hidden before storing the rest. The walk shares one list of hidden
// rectangles, and an Area holds how many of its leading entries apply. The list is taken out once,
// after the walk.
constexpr float kDesignWidth = 512.0f;
constexpr float kDesignHeight = 911.0f;

// The world area a subtree can still show in: the design area narrowed by clipping ancestors.
struct Area {
    float minX, minY, maxX, maxY;
    size_t hidden = 0; // how many rectangles of the walker's hidden list cover this subtree

    // Rectangles that do not overlap give an inside-out area instead of an error: 0..512 narrowed
    // by 600..700 becomes minX 600, maxX 512. The last two tests in meets exist for this, since a
    // box from 500 to 650 would pass the x comparisons before them.
    Area narrowed(const Rect& r) const {
        return {std::max(minX, r.getMinX()), std::max(minY, r.getMinY()), std::min(maxX, r.getMaxX()),
                std::min(maxY, r.getMaxY()), hidden};
    }
    // Touching the area counts: an effect's point on the edge is on screen.
    bool meets(const Rect& r) const {
        return r.getMaxX() >= minX && r.getMinX() <= maxX && r.getMaxY() >= minY && r.getMinY() <= maxY &&
               minX <= maxX && minY <= maxY;
    }
};

// Each of the stencil's visible content rectangles in world space.
void stencilRects(const Node& node, const AffineTransform& parentToWorld, std::vector<Rect>& out) {
    // An invisible node takes its whole subtree out of the stencil, while a visible node without a
    // size still lets its children add theirs.
    if (!node.isVisible()) return;
    const AffineTransform toWorld = parentToWorld.after(node.getNodeToParentTransform());
    const Size& size = node.getContentSize();
    if (size.width > 0.0f && size.height > 0.0f)
        out.push_back(toWorld.apply(Rect(0, 0, size.width, size.height)));
    for (const auto& child : node.getChildren())
        stencilRects(*child, toWorld, out);
}

// The union of the stencil's visible content rectangles in world space (empty size when none).
void stencilBounds(const Node& node, const AffineTransform& parentToWorld, bool& any, Rect& out) {
    if (!node.isVisible()) return;
    const AffineTransform toWorld = parentToWorld.after(node.getNodeToParentTransform());
    const Size& size = node.getContentSize();
    if (size.width > 0.0f && size.height > 0.0f) {
        const Rect r = toWorld.apply(Rect(0, 0, size.width, size.height));
        // The first rectangle is copied, not merged, because a default Rect would pull the union
        // towards its own position. After that, 100..200 joined with 150..300 gives minX 100 and
        // width 300 - 100 = 200.
        if (!any) {
            out = r;
            any = true;
        } else {
            const float minX = std::min(out.getMinX(), r.getMinX()),
                        minY = std::min(out.getMinY(), r.getMinY());
            out = Rect(minX, minY, std::max(out.getMaxX(), r.getMaxX()) - minX,
                       std::max(out.getMaxY(), r.getMaxY()) - minY);
        }
    }
    for (const auto& child : node.getChildren())
        stencilBounds(*child, toWorld, any, out);
}

class Walker final {
public:
    explicit Walker(Area area) : m_area(area) {}

    void visit(const Node& node, const AffineTransform& parentToWorld, float parentOpacity,
               bool parentCascades, Area area) {
        if (!node.isVisible()) return;
        const AffineTransform toWorld = parentToWorld.after(node.getNodeToParentTransform());
        const float own = node.getOpacity() / 255.0f;
        // A node whose parent does not cascade starts afresh from its own opacity. With cascading,
        // opacity 51 under a parent at 0.5 gives 0.2 * 0.5 = 0.1, and that product is what its own
        // children receive.
        const float opacity = parentCascades ? own * parentOpacity : own;
        const bool cascades = node.isCascadeOpacityEnabled();

        // Children are tested against `inner`, the node's own content against the unchanged
        // `area`, so a clip or scroll view limits its children but not itself.
        Area inner = area;
        if (const auto* clip = dynamic_cast<const ClippingNode*>(&node)) {
            bool any = false;
            Rect bounds;
            // The stencil is placed in the clipping node's space, hence the node's own toWorld as
            // its parent transform.
            if (clip->getStencil()) stencilBounds(*clip->getStencil(), toWorld, any, bounds);
            if (!clip->isInverted()) {
                // With no visible, sized stencil the area is inside-out (min 1, max 0). meets
                // refuses it for any box, and narrowing it further keeps it so, so no child is
                // recorded.
                inner = any ? area.narrowed(bounds) : Area{1.0f, 1.0f, 0.0f, 0.0f};
            } else if (clip->getStencil()) {
                // An inverted clip hides what lies wholly inside one of its stencil's rectangles.
                m_vHidden.resize(area.hidden);
                stencilRects(*clip->getStencil(), toWorld, m_vHidden);
                // With two rectangles inherited and three from this stencil the count is 5. Each
                // rectangle is tested alone, so a box lying across two adjoining ones is still
                // recorded.
                inner.hidden = m_vHidden.size();
            }
        } else if (dynamic_cast<const ScrollView*>(&node)) {
            const Size& view = node.getContentSize();
            inner = area.narrowed(toWorld.apply(Rect(0, 0, view.width, view.height)));
        }

        const auto& children = node.getChildren();
        size_t i = 0;
        // Relies on the children being sorted by z order, as the loop stops at the first one that
        // is not negative. For orders -2, -1, 0, 3 the first two go behind this node's content and
        // the others in front.
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            visit(*children[i], toWorld, opacity, cascades, inner);
        content(node, toWorld, opacity, area);
        for (; i < children.size(); ++i)
            visit(*children[i], toWorld, opacity, cascades, inner);
        if (m_vHidden.size() > area.hidden) m_vHidden.resize(area.hidden);
    }

    void add(DrawRecord record, const Rect& box, const Area& area) {
        if (!area.meets(box) || hidden(box, area)) return;
        record.x = box.getMinX();
        record.y = box.getMinY();
        record.w = box.size.width;
        record.h = box.size.height;
        m_list.push_back(std::move(record));
    }

    // Moves the records out, so call it last.
    DrawList take() { return std::move(m_list); }
    const Area& area() const { return m_area; }

private:
    void content(const Node& node, const AffineTransform& toWorld, float opacity, const Area& area) {
        // Ends only this node's own record. visit still goes on to the children, which may show if
        // this node does not cascade its opacity.
        if (opacity <= 0.0f) return;
        DrawRecord r;
        r.opacity = opacity;
        r.name = node.getName();
        const Size& size = node.getContentSize();
        Rect box = toWorld.apply(Rect(0, 0, size.width, size.height));
        // The first type that matches decides the record, so the order of these tests matters for
        // a class that derives from another one tested here.
        if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
            const SpriteFrame* frame = sprite->getSpriteFrame();
            if (!frame || frame->getTextureFile().empty()) return;
            r.kind = "sprite";
            r.picture = frame->getName();
        } else if (const auto* label = dynamic_cast<const Label*>(&node)) {
            // A label with a font needs laid-out glyphs to count as drawn; without a font only a
            // Text does.
            const bool drawsGlyphs = label->getFont() && !label->getGlyphQuads().empty();
            const bool plainText = !label->getFont() && dynamic_cast<const Text*>(label) != nullptr;
            if (label->getString().empty() || (!drawsGlyphs && !plainText)) return;
            r.kind = "label";
            r.text = label->getString();
        } else if (const auto* bar = dynamic_cast<const ProgressBar*>(&node)) {
            const Sprite* sprite = bar->getSprite();
            const SpriteFrame* frame = sprite ? sprite->getSpriteFrame() : nullptr;
            const Rect shown = bar->getVisibleRect();
            if (!frame || shown.size.width <= 0.0f || shown.size.height <= 0.0f) return;
            r.kind = "sprite";
            r.picture = frame->getName();
            // A frame was found, so the sprite is not null here. Its own opacity is multiplied in
            // because the bar's record stands for it: 0.5 with a sprite at 51 gives 0.1.
            r.opacity = opacity * sprite->getOpacity() / 255.0f;
            box = toWorld.apply(shown);
        } else if (const auto* effect = dynamic_cast<const ParticleSystem*>(&node)) {
            if (effect->isFinished()) return;
            const ParticleConfig& c = effect->getConfig();
            r.kind = "particles";
            r.picture = c.textureFileName;
            const Vec2 v = c.sourcePositionVariance;
            // The box covers where particles start, not where they fly: a variance of (20, 10)
            // gives 40 by 20 around the node's origin. It may have no size at all, which is why
            // particles are exempt from the empty-box test below.
            box = toWorld.apply(Rect(-v.x, -v.y, 2.0f * v.x, 2.0f * v.y));
        } else if (const auto* skeleton = dynamic_cast<const SkeletonAnimation*>(&node)) {
            if (!skeleton->getData()) return;
            r.kind = "skeleton";
            r.picture = skeleton->getSkeletonName();
        } else if (dynamic_cast<const LayerColor*>(&node)) {
            if (size.width <= 0.0f || size.height <= 0.0f) return;
            r.kind = "rect";
        } else {
            return;
        }
        // Shrunk to nothing (a button before its opening grows it): nothing shows.
        if (r.kind != "particles" && (box.size.width <= 0.0f || box.size.height <= 0.0f)) return;
        r.source = drawSourceOf(node);
        add(std::move(r), box, area);
    }

    // Wholly inside a rectangle an inverted clip hides (a hundredth of a point of slack).
    bool hidden(const Rect& box, const Area& area) const {
        constexpr float kSlack = 0.01f;
        for (size_t i = 0; i < area.hidden && i < m_vHidden.size(); ++i) {
            const Rect& r = m_vHidden[i];
            if (box.getMinX() >= r.getMinX() - kSlack && box.getMaxX() <= r.getMaxX() + kSlack &&
                box.getMinY() >= r.getMinY() - kSlack && box.getMaxY() <= r.getMaxY() + kSlack)
                return true;
        }
        return false;
    }

    Area m_area;
    DrawList m_list;
    std::vector<Rect> m_vHidden;
};

std::string number(float v) {
    // Two decimals, without trailing zeros; -0 reads as 0.
    const float rounded = std::round(v * 100.0f) / 100.0f;
    char text[32];
    // Comparing with 0 also catches -0, so -0.001 prints as "0". The two forced decimals guarantee
    // a point that stops the stripping of zeros: "100.00" becomes "100." and then "100", while
    // "12.50" becomes "12.5".
    std::snprintf(text, sizeof text, "%.2f", rounded == 0.0f ? 0.0f : rounded);
    std::string s = text;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

} // namespace

// Effects, skeletons and labels with a bitmap font name their own asset file. Anything else takes
// the nearest layout, starting with the node itself. A skeleton without data gives an empty string
// and does not look further up.
std::string drawSourceOf(const Node& node) {
    if (const auto* effect = dynamic_cast<const ParticleSystem*>(&node)) return effect->getConfig().path;
    if (const auto* skeleton = dynamic_cast<const SkeletonAnimation*>(&node))
        return skeleton->getData() ? skeleton->getData()->path : std::string();
    if (const auto* label = dynamic_cast<const Label*>(&node)) {
        if (!label->getBMFontFilePath().empty()) return label->getBMFontFilePath();
    }
    for (const Node* up = &node; up; up = up->getParent()) {
        if (const auto* layout = dynamic_cast<const LayoutNode*>(up)) return layout->getFileName();
    }
    return std::string();
}

DrawList collectDrawList(const Node& root) {
    Walker walker(Area{0.0f, 0.0f, kDesignWidth, kDesignHeight});
    const Node* parent = root.getParent();
    // Starting from the parent's world transform gives a subtree the same positions as in a walk
    // from the top. Clips above `root` are not visited and so do not narrow the area.
    const AffineTransform toWorld = parent ? parent->getNodeToWorldTransform() : AffineTransform();
    const float opacity = parent ? parent->getDisplayedOpacity() / 255.0f : 1.0f;
    walker.visit(root, toWorld, opacity, true, walker.area());
    return walker.take();
}

DrawList collectDrawList(const Director& director) {
    const Size win = director.getWinSize();
    // Each side falls back on its own: a window size of 0 x 800 gives an area of 512 x 800.
    const Area area{0.0f, 0.0f, win.width > 0.0f ? win.width : kDesignWidth,
                    win.height > 0.0f ? win.height : kDesignHeight};
    Walker walker(area);
    if (const Scene* scene = director.getRunningScene())
        walker.visit(*scene, AffineTransform(), 1.0f, true, area);
    const uint8_t fade = director.getFadeOpacity();
    // Added after the scene so that it lies over everything, and also when no scene is running. It
    // covers the whole area.
    if (fade > 0) {
        DrawRecord r;
        r.kind = "rect";
        r.opacity = fade / 255.0f;
        r.name = "scene_fade";
        walker.add(std::move(r), Rect(0, 0, area.maxX, area.maxY), area);
    }
    return walker.take();
}

std::string jsonQuoted(const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the control
        // character test below. As unsigned they are copied through, which keeps UTF-8 text whole.
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\t') {
            out += "\\t";
        } else if (u < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            out += esc;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// Empty strings are left out, so a reader must treat picture, source, text and name as optional;
// kind, the box and opacity are written for each draw. Opacity is rounded too: 1/255 prints as 0
// although the draw is listed.
std::string drawListJson(long frame, const DrawList& draws) {
    std::string o = "{\"frame\":" + std::to_string(frame) + ",\"draws\":[";
    for (size_t i = 0; i < draws.size(); ++i) {
        const DrawRecord& d = draws[i];
        o += i ? ",{" : "{";
        o += "\"kind\":" + jsonQuoted(d.kind);
        if (!d.picture.empty()) o += ",\"picture\":" + jsonQuoted(d.picture);
        if (!d.source.empty()) o += ",\"source\":" + jsonQuoted(d.source);
        if (!d.text.empty()) o += ",\"text\":" + jsonQuoted(d.text);
        o += ",\"x\":" + number(d.x) + ",\"y\":" + number(d.y) + ",\"w\":" + number(d.w) +
             ",\"h\":" + number(d.h);
        o += ",\"opacity\":" + number(d.opacity);
        if (!d.name.empty()) o += ",\"name\":" + jsonQuoted(d.name);
        o += "}";
    }
    return o + "]}";
}

} // namespace zb
