// Scenes, layers and coloured layers.
#include "platform/core/Scene.h"

#include "platform/core/Director.h"

namespace zb {

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance().getWinSize());
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance().getWinSize());
}

LayerColor::LayerColor(const Color3B& color, uint8_t opacity) {
    setColor(color);
    setOpacity(opacity);
}

LayerColor::LayerColor(const Color3B& color, uint8_t opacity, const Size& size) : LayerColor(color, opacity) {
    setContentSize(size);
}

} // namespace zb
