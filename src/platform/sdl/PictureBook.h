// Pictures by name: the texture and the frame region of each, looked up once and kept.
#pragma once

#include "platform/sdl/QuadGeometry.h"
#include "platform/sdl/TextureCache.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace zb {

class PictureBook final {
public:
    // Where a named picture lies: its page (a texture file name) and its region on that page
    // (the texture size is filled in when the page is loaded).
    struct Source {
        std::string textureFile;
        FrameRegion frame; // no width: the whole page, at kPictureFileScale
    };
    // Finds the source of a picture name; false when no frame list or image has it.
    using Finder = std::function<bool(const std::string& name, Source& out)>;

    struct Picture {
        SDL_Texture* texture = nullptr; // null: the picture is missing, draw a stand-in
        FrameRegion frame;
        const TextureCache::Entry* page = nullptr; // its page, loaded again if it was dropped
    };

    PictureBook(TextureCache& textures, Finder finder);

    // Stand-alone picture files are made at twice the design size, like atlas pages.
    static constexpr float kPictureFileScale = 2.0f;

    // The finder of the engine's loaded atlas frames by name, then of picture files of that name
    // (drawn whole, at half their pixel size).
    static bool findInFrameCache(const std::string& name, Source& out);
    // The source of one atlas frame.
    static Source sourceOf(const class SpriteFrame& frame);

    // The picture of a name; the first call looks it up, later calls return the same object (with
    // its page loaded again when it had been dropped, so call it each time the picture is drawn).
    const Picture& get(const std::string& name);
    // The same for names that live as long as the program (tables of picture names): no string
    // is made after the first call.
    const Picture& get(const char* staticName);
    void clear();

private:
    const Picture& refreshed(Picture& picture);

    TextureCache& m_textures;
    Finder m_finder;
    std::unordered_map<std::string, std::unique_ptr<Picture>> m_mByName;
    std::unordered_map<const char*, Picture*> m_mByPointer;
};

} // namespace zb
