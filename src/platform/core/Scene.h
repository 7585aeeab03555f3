// Scenes (the root of what is shown), layers (full-screen groups) and coloured layers.
#pragma once

#include "platform/core/Node.h"

namespace zb {

// A scene covers the design area; the director runs one scene at a time.
class Scene : public Node {
public:
    Scene();
    static Ptr<Scene> create() { return make<Scene>(); }
};

// A group of nodes the size of the design area, placed by its lower-left corner and scaled
// around its centre. Screens and dialogs are layers.
class Layer : public Node {
public:
    Layer();
    static Ptr<Layer> create() { return make<Layer>(); }
};

// A layer filled with one colour (the dimming behind a dialog).
class LayerColor : public Layer {
public:
    LayerColor(const Color3B& color, uint8_t opacity);
    LayerColor(const Color3B& color, uint8_t opacity, const Size& size);
    static Ptr<LayerColor> create(const Color3B& color, uint8_t opacity) {
        return make<LayerColor>(color, opacity);
    }
};

} // namespace zb
