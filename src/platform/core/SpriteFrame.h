// One picture of an atlas page (or a whole image file): where it lies and how big it is drawn.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

#include <string>

namespace zb {

// The rectangle is in pixels of the page; sizes and offset are in design points (pixels divided
// by the frame list's design scale). A rotated frame lies turned a quarter anticlockwise in the
// page, taking rect.size.height x rect.size.width pixels there.
class SpriteFrame final : public Ref {
public:
    SpriteFrame(const std::string& name, const std::string& textureFile, const Rect& rect, bool rotated,
                const Vec2& offset, const Size& originalSize, float designScale);

    const std::string& getName() const { return m_strName; }
    const std::string& getTextureFile() const { return m_strTextureFile; }
    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_bRotated; }
    // Shift of the trimmed picture's centre from the centre of the untrimmed one.
    const Vec2& getOffset() const { return m_offset; }
    // The untrimmed size: what a sprite showing the frame takes as its content size.
    const Size& getOriginalSize() const { return m_originalSize; }
    float getDesignScale() const { return m_fDesignScale; }

private:
    std::string m_strName;
    std::string m_strTextureFile;
    Rect m_rect;
    bool m_bRotated;
    Vec2 m_offset;
    Size m_originalSize;
    float m_fDesignScale;
};

} // namespace zb
