// A picture node: a named frame of a loaded atlas or a whole image file.
#pragma once

#include "platform/core/Node.h"
#include "platform/core/SpriteFrame.h"

#include <string>

namespace zb {

// Takes its content size from the frame (anchor in the centre by default). A frame that cannot
// be found is logged and leaves the sprite empty and sized 0 x 0: nothing is drawn or hit.
class Sprite : public Node {
public:
    Sprite();

    static Ptr<Sprite> create() { return make<Sprite>(); }
    static Ptr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    static Ptr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    // A whole image file (its size from the PNG header).
    static Ptr<Sprite> create(const std::string& imagePath);

    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithFile(const std::string& imagePath);

    // Shows another frame; the content size follows it.
    void setSpriteFrame(SpriteFrame* frame);
    bool setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return m_pFrame.get(); }
    // The name of the frame shown ("" when none).
    std::string getSpriteFrameName() const;
    bool isFrameDisplayed(const std::string& frameName) const;

    void setFlippedX(bool flipped) { m_bFlippedX = flipped; }
    void setFlippedY(bool flipped) { m_bFlippedY = flipped; }
    bool isFlippedX() const { return m_bFlippedX; }
    bool isFlippedY() const { return m_bFlippedY; }

private:
    Ptr<SpriteFrame> m_pFrame;
    bool m_bFlippedX = false;
    bool m_bFlippedY = false;
};

} // namespace zb
