// One picture of an atlas page.
#include "platform/core/SpriteFrame.h"

namespace zb {

SpriteFrame::SpriteFrame(const std::string& name, const std::string& textureFile, const Rect& rect,
                         bool rotated, const Vec2& offset, const Size& originalSize, float designScale)
    : m_strName(name), m_strTextureFile(textureFile), m_rect(rect), m_bRotated(rotated), m_offset(offset),
      m_originalSize(originalSize), m_fDesignScale(designScale) {}

} // namespace zb
