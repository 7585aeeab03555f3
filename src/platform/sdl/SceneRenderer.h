// Draws the engine's node tree in drawing order with each node's placement, opacity and colour:
// sprites from atlas frames and image files, coloured layers, bitmap-font labels, bars, clipping
// nodes (plain and inverted), the scroll view's window, particle effects, skeletal animations,
// plain texts without a bitmap font (set in a TrueType font),
// and the director's scene fade.
#pragma once

#include "platform/core/DrawList.h"
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"
#include "platform/core/SpriteFrame.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/ParticlePainter.h"
#include "platform/sdl/PictureBook.h"
#include "platform/sdl/SkeletonPainter.h"
#include "platform/sdl/TextPainter.h"
#include "platform/sdl/TextureCache.h"

#include <unordered_map>

namespace zb {

class ClippingNode;
class Director;
class Label;
class Node;
class ProgressBar;
class Sprite;

class SceneRenderer final {
public:
    // Lets a screen draw some of its nodes its own way (stand-ins for missing pictures, pictures
    // under a node's children) and cut a node's children to a shape of its own.
    class Decorator {
    public:
        virtual ~Decorator() = default;
        // Draws the node's own content and returns true, or returns false for the usual drawing.
        virtual bool drawContent(SceneRenderer& renderer, Node& node, const AffineTransform& toWorld,
                                 float opacity) = 0;
        // Pushes a stencil on the painter for the node's children and returns true, or false.
        virtual bool pushClip(Painter& painter, Node& node, const AffineTransform& toWorld) = 0;
    };

    // pictures finds the pictures of skeleton parts by frame name.
    SceneRenderer(Painter& painter, TextureCache& textures, PictureBook& pictures)
        : m_painter(painter), m_textures(textures), m_particles(painter, textures),
          m_skeletons(painter, pictures), m_texts(painter.renderer()) {}

    void setDecorator(Decorator* decorator) { m_pDecorator = decorator; }
    Painter& painter() { return m_painter; }
    // The usual drawing of a sprite; false when its picture is missing (nothing drawn).
    bool drawSprite(Sprite& sprite, const AffineTransform& toWorld, float opacity);

    // Draws a tree (the painter's frame must have begun).
    void drawTree(Node* root);
    // Call once a frame after drawing: effects that were not drawn are forgotten.
    void endFrame() { m_particles.endFrame(); }
    const ParticlePainter& particles() const { return m_particles; }
    // Draws the director's running scene and, during a scene fade, the fade colour over it.
    void drawDirector(Director& director);

    // Records what is drawn from now on into out (null: nothing is recorded): one record per node
    // whose content reached the screen after clipping, in drawing order, with its box in design
    // points, as the engine's draw list describes it. The caller clears the list between frames.
    void recordInto(DrawList* out) { m_pRecord = out; }

    // Node and world transforms in the painter's terms.
    static QuadTransform toQuad(const AffineTransform& t);

private:
    struct FramePicture {
        Ptr<SpriteFrame> frame; // held, so the key below stays this frame's
        const TextureCache::Entry* page = nullptr;
        FrameRegion region;
    };

    void visit(Node* node, const AffineTransform& parentToWorld, float parentOpacity, bool parentCascades);
    void drawContent(Node* node, const AffineTransform& toWorld, float opacity);
    void drawOwnContent(Node* node, const AffineTransform& toWorld, float opacity);
    void record(const Node& node, const AffineTransform& toWorld, float opacity);
    void drawLabel(Label& label, const AffineTransform& toWorld, float opacity);
    void drawBar(ProgressBar& bar, const AffineTransform& toWorld, float opacity);
    void addStencil(Node* node, const AffineTransform& parentToWorld);
    const FramePicture& picture(SpriteFrame* frame);

    Painter& m_painter;
    TextureCache& m_textures;
    Decorator* m_pDecorator = nullptr;
    DrawList* m_pRecord = nullptr;
    ParticlePainter m_particles;
    SkeletonPainter m_skeletons;
    TextPainter m_texts;
    std::unordered_map<const SpriteFrame*, FramePicture> m_mFrames;
};

} // namespace zb
