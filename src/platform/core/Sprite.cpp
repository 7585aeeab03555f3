// Picture nodes from frames and image files.
#include "platform/core/Sprite.h"

#include "platform/core/SpriteFrameCache.h"

namespace zb {

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto sprite = make<Sprite>();
    sprite->initWithSpriteFrameName(frameName);
    return sprite;
}

Ptr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto sprite = make<Sprite>();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Ptr<Sprite> Sprite::create(const std::string& imagePath) {
    auto sprite = make<Sprite>();
    sprite->initWithFile(imagePath);
    return sprite;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    return setSpriteFrame(frameName);
}

bool Sprite::initWithFile(const std::string& imagePath) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getImageFrame(imagePath);
    setSpriteFrame(frame);
    return frame != nullptr;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    m_pFrame = frame;
    setContentSize(frame ? frame->getOriginalSize() : Size());
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    setSpriteFrame(frame);
    return frame != nullptr;
}

std::string Sprite::getSpriteFrameName() const {
    return m_pFrame ? m_pFrame->getName() : std::string();
}

bool Sprite::isFrameDisplayed(const std::string& frameName) const {
    return m_pFrame && m_pFrame->getName() == frameName;
}

} // namespace zb
