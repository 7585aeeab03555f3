// Pictures by name, looked up once and kept.
#include "platform/sdl/PictureBook.h"

#include "platform/core/FileUtils.h"
#include "platform/core/SpriteFrameCache.h"

#include <utility>

namespace zb {

// Turns a picture's name into a texture and a region, and keeps the answer. get() asks the finder
// for a source, loads its page through the texture cache and stores the result under the name; a
// second map leads from a name's address to the same object. Misses are stored too, so a name is
// not searched for again until clear(). Later calls only ask the cache for the page's current
// texture.
PictureBook::PictureBook(TextureCache& textures, Finder finder)
    : m_textures(textures), m_finder(std::move(finder)) {}

PictureBook::Source PictureBook::sourceOf(const SpriteFrame& frame) {
    Source out;
    const float scale = frame.getDesignScale() > 0.0f ? frame.getDesignScale() : 1.0f;
    out.textureFile = frame.getTextureFile();
    FrameRegion& r = out.frame;
    r.x = frame.getRect().origin.x;
    r.y = frame.getRect().origin.y;
    r.width = frame.getRect().size.width;
    r.height = frame.getRect().size.height;
    r.rotated = frame.isRotated();
    // Offsets and original size are scaled up to texture pixels, the unit of the rectangle: a
    // width of 50 at scale 2 becomes 100, and contentWidth() brings it back to 50.
    r.offsetX = frame.getOffset().x * scale;
    r.offsetY = frame.getOffset().y * scale;
    r.sourceWidth = frame.getOriginalSize().width * scale;
    r.sourceHeight = frame.getOriginalSize().height * scale;
    r.designScale = scale;
    return out;
}

bool PictureBook::findInFrameCache(const std::string& name, Source& out) {
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    if (!frames.hasSpriteFrame(name)) {
        if (FileUtils::getInstance().isFileExist(name)) {
            // The width stays 0, which get() reads as the whole page.
            out = Source();
            out.textureFile = name;
            return true;
        }
        return false;
    }
    const SpriteFrame* frame = frames.getSpriteFrameByName(name);
    if (!frame) {
        return false;
    }
    out = sourceOf(*frame);
    return true;
}

const PictureBook::Picture& PictureBook::refreshed(Picture& picture) {
    if (picture.page) {
        picture.texture = m_textures.textureOf(*picture.page);
    }
    return picture;
}

const PictureBook::Picture& PictureBook::get(const std::string& name) {
    auto found = m_mByName.find(name);
    if (found != m_mByName.end()) {
        return refreshed(*found->second);
    }
    auto picture = std::make_unique<Picture>();
    Source source;
    if (m_finder && m_finder(name, source)) {
        const TextureCache::Entry& page = m_textures.get(source.textureFile);
        if (page.texture) {
            picture->texture = page.texture;
            picture->page = &page;
            picture->frame =
                source.frame.width > 0.0f
                    ? source.frame
                    : FrameRegion::wholeTexture(static_cast<float>(page.width),
                                                static_cast<float>(page.height), kPictureFileScale);
            picture->frame.textureWidth = static_cast<float>(page.width);
            picture->frame.textureHeight = static_cast<float>(page.height);
        }
    }
    return *m_mByName.emplace(name, std::move(picture)).first->second;
}

const PictureBook::Picture& PictureBook::get(const char* staticName) {
    // Looked up by address, not by letters: a buffer refilled with another name would still give
    // the old picture.
    auto found = m_mByPointer.find(staticName);
    if (found != m_mByPointer.end()) {
        return refreshed(*found->second);
    }
    get(std::string(staticName ? staticName : ""));
    // The call above has stored an entry even for a missing picture, so this find() succeeds.
    Picture* picture = m_mByName.find(staticName ? staticName : "")->second.get();
    m_mByPointer.emplace(staticName, picture);
    return *picture;
}

void PictureBook::clear() {
    // These pointers borrow pictures owned by m_mByName, so both maps are emptied together.
    // References handed out by get() end here.
    m_mByPointer.clear();
    m_mByName.clear();
}

} // namespace zb
