// Draws the engine's node tree: sprites from atlas frames and image files, coloured layers and
// the director's scene fade, in drawing order with each node's placement, opacity and colour.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"
#include "platform/core/SpriteFrame.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/TextureCache.h"

#include <unordered_map>

namespace zb {

class Director;
class Node;
class Sprite;

class SceneRenderer final {
public:
    SceneRenderer(Painter& painter, TextureCache& textures) : m_painter(painter), m_textures(textures) {}

    // Draws a tree (the painter's frame must have begun).
    void drawTree(Node* root);
    // Draws the director's running scene and, during a scene fade, the fade colour over it.
    void drawDirector(Director& director);

    // Node and world transforms in the painter's terms.
    static QuadTransform toQuad(const AffineTransform& t);

private:
    struct FramePicture {
        Ptr<SpriteFrame> frame; // held, so the key below stays this frame's
        SDL_Texture* texture = nullptr;
        FrameRegion region;
    };

    void visit(Node* node, const AffineTransform& parentToWorld, float parentOpacity, bool parentCascades);
    void drawContent(Node* node, const AffineTransform& toWorld, float opacity);
    void drawSprite(Sprite& sprite, const AffineTransform& toWorld, float opacity);
    const FramePicture& picture(SpriteFrame* frame);

    Painter& m_painter;
    TextureCache& m_textures;
    std::unordered_map<const SpriteFrame*, FramePicture> m_mFrames;
};

} // namespace zb
