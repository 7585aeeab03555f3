// Draws the engine's node tree.
#include "platform/sdl/SceneRenderer.h"

#include "platform/core/ClippingNode.h"
#include "platform/core/Director.h"
#include "platform/core/Label.h"
#include "platform/core/Node.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/ProgressBar.h"
#include "platform/core/Scene.h"
#include "platform/core/ScrollView.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/Sprite.h"
#include "platform/core/Widget.h"

namespace zb {

namespace {

QuadColor tint(const Color3B& c, float opacity) {
    return QuadColor{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, opacity};
}

} // namespace

QuadTransform SceneRenderer::toQuad(const AffineTransform& t) {
    QuadTransform q;
    q.a = t.a;
    q.b = t.b;
    q.c = t.c;
    q.d = t.d;
    q.tx = t.tx;
    q.ty = t.ty;
    return q;
}

void SceneRenderer::drawTree(Node* root) {
    if (!root) {
        return;
    }
    const AffineTransform parent =
        root->getParent() ? root->getParent()->getNodeToWorldTransform() : AffineTransform();
    const float parentOpacity = root->getParent() ? root->getParent()->getDisplayedOpacity() / 255.0f : 1.0f;
    visit(root, parent, parentOpacity, true);
}

void SceneRenderer::drawDirector(Director& director) {
    drawTree(director.getRunningScene());
    const uint8_t fade = director.getFadeOpacity();
    if (fade > 0) {
        const Size size = director.getWinSize();
        m_painter.drawRect(QuadTransform(), 0, 0, size.width, size.height,
                           tint(director.getFadeColor(), fade / 255.0f));
        if (m_pRecord) {
            DrawRecord r;
            r.kind = "rect";
            r.opacity = fade / 255.0f;
            r.name = "scene_fade";
            r.w = size.width;
            r.h = size.height;
            m_pRecord->push_back(std::move(r));
        }
    }
}

void SceneRenderer::visit(Node* node, const AffineTransform& parentToWorld, float parentOpacity,
                          bool parentCascades) {
    if (!node->isVisible()) {
        return;
    }
    const AffineTransform toWorld = parentToWorld.after(node->getNodeToParentTransform());
    const float own = node->getOpacity() / 255.0f;
    const float opacity = parentCascades ? own * parentOpacity : own;
    const bool cascades = node->isCascadeOpacityEnabled();

    // A clipping node cuts its children to its stencil's shape; a scroll view to its window.
    bool clipped = false;
    if (auto* clip = dynamic_cast<ClippingNode*>(node)) {
        m_painter.beginStencil();
        if (clip->getStencil()) {
            addStencil(clip->getStencil(), toWorld);
        }
        m_painter.pushStencil(clip->isInverted());
        clipped = true;
    } else if (dynamic_cast<ScrollView*>(node)) {
        const Size& view = node->getContentSize();
        m_painter.beginStencil();
        m_painter.addStencilRect(toQuad(toWorld), 0, 0, view.width, view.height);
        m_painter.pushStencil(false);
        clipped = true;
    }

    const bool decorated = m_pDecorator && m_pDecorator->pushClip(m_painter, *node, toWorld);

    // Children below zero are drawn under their parent's own picture, the rest over it.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        visit(children[i].get(), toWorld, opacity, cascades);
    }
    drawContent(node, toWorld, opacity);
    for (; i < children.size(); ++i) {
        visit(children[i].get(), toWorld, opacity, cascades);
    }
    if (clipped) {
        m_painter.popStencil();
    }
    if (decorated) {
        m_painter.popStencil();
    }
}

void SceneRenderer::addStencil(Node* node, const AffineTransform& parentToWorld) {
    // The stencil's shape is the union of the content rectangles of its visible nodes.
    if (!node->isVisible()) {
        return;
    }
    const AffineTransform toWorld = parentToWorld.after(node->getNodeToParentTransform());
    const Size& size = node->getContentSize();
    if (size.width > 0.0f && size.height > 0.0f) {
        m_painter.addStencilRect(toQuad(toWorld), 0, 0, size.width, size.height);
    }
    for (const auto& child : node->getChildren()) {
        addStencil(child.get(), toWorld);
    }
}

void SceneRenderer::drawContent(Node* node, const AffineTransform& toWorld, float opacity) {
    if (opacity <= 0.0f) {
        return;
    }
    const int before = m_painter.queuedCorners();
    drawOwnContent(node, toWorld, opacity);
    if (m_pRecord && m_painter.queuedCorners() > before) {
        record(*node, toWorld, opacity);
    }
}

void SceneRenderer::record(const Node& node, const AffineTransform& toWorld, float opacity) {
    DrawRecord r;
    r.opacity = opacity;
    r.name = node.getName();
    const Size& size = node.getContentSize();
    Rect box = toWorld.apply(Rect(0, 0, size.width, size.height));
    if (const auto* bar = dynamic_cast<const ProgressBar*>(&node)) {
        const Sprite* sprite = bar->getSprite();
        r.kind = "sprite";
        r.picture = sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : std::string();
        r.opacity = opacity * (sprite ? sprite->getOpacity() / 255.0f : 1.0f);
        box = toWorld.apply(bar->getVisibleRect());
    } else if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        const SpriteFrame* frame = sprite->getSpriteFrame();
        // A picture without a page was drawn as a stand-in shape: a flat fill on its box.
        const bool standIn = !frame || frame->getTextureFile().empty();
        r.kind = standIn ? "rect" : "sprite";
        r.picture = standIn ? std::string() : frame->getName();
    } else if (const auto* label = dynamic_cast<const Label*>(&node)) {
        r.kind = "label";
        r.text = label->getString();
    } else if (const auto* effect = dynamic_cast<const ParticleSystem*>(&node)) {
        const ParticleConfig& c = effect->getConfig();
        r.kind = "particles";
        r.picture = c.textureFileName;
        const Vec2 v = c.sourcePositionVariance;
        box = toWorld.apply(Rect(-v.x, -v.y, 2.0f * v.x, 2.0f * v.y));
    } else if (const auto* skeleton = dynamic_cast<const SkeletonAnimation*>(&node)) {
        r.kind = "skeleton";
        r.picture = skeleton->getSkeletonName();
    } else if (dynamic_cast<const LayerColor*>(&node)) {
        r.kind = "rect";
    } else {
        // A node drawn by a decoration only (the board's tiles and frame): not a node's own picture.
        return;
    }
    // What lies wholly off the design area is not on the screen.
    if (box.getMaxX() < 0.0f || box.getMinX() > DesignFit::kDesignWidth || box.getMaxY() < 0.0f ||
        box.getMinY() > DesignFit::kDesignHeight) {
        return;
    }
    r.source = drawSourceOf(node);
    r.x = box.getMinX();
    r.y = box.getMinY();
    r.w = box.size.width;
    r.h = box.size.height;
    m_pRecord->push_back(std::move(r));
}

void SceneRenderer::drawOwnContent(Node* node, const AffineTransform& toWorld, float opacity) {
    if (m_pDecorator && m_pDecorator->drawContent(*this, *node, toWorld, opacity)) {
        return;
    }
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        drawSprite(*sprite, toWorld, opacity);
    } else if (auto* label = dynamic_cast<Label*>(node)) {
        drawLabel(*label, toWorld, opacity);
    } else if (auto* bar = dynamic_cast<ProgressBar*>(node)) {
        drawBar(*bar, toWorld, opacity);
    } else if (auto* effect = dynamic_cast<ParticleSystem*>(node)) {
        m_particles.draw(*effect, toWorld, opacity);
    } else if (auto* skeleton = dynamic_cast<SkeletonAnimation*>(node)) {
        m_skeletons.draw(*skeleton, toWorld, opacity);
    } else if (dynamic_cast<LayerColor*>(node)) {
        const Size& size = node->getContentSize();
        m_painter.drawRect(toQuad(toWorld), 0, 0, size.width, size.height, tint(node->getColor(), opacity));
    }
}

const SceneRenderer::FramePicture& SceneRenderer::picture(SpriteFrame* frame) {
    auto found = m_mFrames.find(frame);
    if (found != m_mFrames.end()) {
        return found->second;
    }
    FramePicture p;
    p.frame = frame;
    static const TextureCache::Entry kNoPage;
    const TextureCache::Entry& page =
        frame->getTextureFile().empty() ? kNoPage : m_textures.get(frame->getTextureFile());
    p.page = frame->getTextureFile().empty() ? nullptr : &page;
    const float scale = frame->getDesignScale() > 0.0f ? frame->getDesignScale() : 1.0f;
    FrameRegion& r = p.region;
    r.x = frame->getRect().origin.x;
    r.y = frame->getRect().origin.y;
    r.width = frame->getRect().size.width;
    r.height = frame->getRect().size.height;
    r.rotated = frame->isRotated();
    r.offsetX = frame->getOffset().x * scale;
    r.offsetY = frame->getOffset().y * scale;
    r.sourceWidth = frame->getOriginalSize().width * scale;
    r.sourceHeight = frame->getOriginalSize().height * scale;
    r.designScale = scale;
    r.textureWidth = static_cast<float>(page.width > 0 ? page.width : 1);
    r.textureHeight = static_cast<float>(page.height > 0 ? page.height : 1);
    return m_mFrames.emplace(frame, p).first->second;
}

void SceneRenderer::drawLabel(Label& label, const AffineTransform& toWorld, float opacity) {
    BitmapFont* font = label.getFont();
    if (!font) {
        if (auto* text = dynamic_cast<Text*>(&label)) {
            m_texts.draw(m_painter, *text, toWorld, opacity);
        }
        return;
    }
    const QuadTransform m = toQuad(toWorld);
    const QuadColor colour = tint(label.getColor(), opacity);
    const auto& pages = font->getPages();
    for (const Label::GlyphQuad& g : label.getGlyphQuads()) {
        if (g.page < 0 || g.page >= static_cast<int>(pages.size())) {
            continue;
        }
        const TextureCache::Entry& page = m_textures.get(pages[g.page]);
        m_painter.drawTexturePart(page.texture, static_cast<float>(page.width),
                                  static_cast<float>(page.height), g.source.origin.x, g.source.origin.y,
                                  g.source.size.width, g.source.size.height, m, g.dest.getMinX(),
                                  g.dest.getMinY(), g.dest.getMaxX(), g.dest.getMaxY(), colour);
    }
}

void SceneRenderer::drawBar(ProgressBar& bar, const AffineTransform& toWorld, float opacity) {
    Sprite* sprite = bar.getSprite();
    SpriteFrame* frame = sprite ? sprite->getSpriteFrame() : nullptr;
    if (!frame) {
        return;
    }
    const FramePicture& p = picture(frame);
    const Rect shown = bar.getVisibleRect();
    const float alpha = opacity * sprite->getOpacity() / 255.0f;
    m_painter.drawFrameCut(p.page ? m_textures.textureOf(*p.page) : nullptr, p.region, toQuad(toWorld),
                           tint(sprite->getColor(), alpha), sprite->isFlippedX(), sprite->isFlippedY(),
                           shown.getMinX(), shown.getMinY(), shown.getMaxX(), shown.getMaxY());
}

bool SceneRenderer::drawSprite(Sprite& sprite, const AffineTransform& toWorld, float opacity) {
    SpriteFrame* frame = sprite.getSpriteFrame();
    if (!frame) {
        return false;
    }
    const FramePicture& p = picture(frame);
    SDL_Texture* texture = p.page ? m_textures.textureOf(*p.page) : nullptr;
    if (!texture) {
        return false;
    }
    m_painter.drawFrame(texture, p.region, toQuad(toWorld), tint(sprite.getColor(), opacity),
                        sprite.isFlippedX(), sprite.isFlippedY());
    return true;
}

} // namespace zb
