// Textures by file name, each loaded once.
#include "platform/sdl/TextureCache.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <utility>

namespace zb {

TextureCache::TextureCache(SDL_Renderer* renderer, Resolver resolver)
    : m_pRenderer(renderer), m_resolver(std::move(resolver))
{
}

TextureCache::~TextureCache()
{
    removeAll();
}

const TextureCache::Entry& TextureCache::get(const std::string& name)
{
    auto found = m_mEntries.find(name);
    if (found != m_mEntries.end()) {
        return found->second;
    }
    Entry entry;
    const std::string path = m_resolver ? m_resolver(name) : name;
    ++m_nLoads;
    if (path.empty()) {
        logError("picture not found: " + name);
    } else {
        entry.texture = IMG_LoadTexture(m_pRenderer, path.c_str());
        if (!entry.texture) {
            logError("cannot load picture " + path + ": " + IMG_GetError());
        } else {
            SDL_QueryTexture(entry.texture, nullptr, nullptr, &entry.width, &entry.height);
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        }
    }
    return m_mEntries.emplace(name, entry).first->second;
}

void TextureCache::removeAll()
{
    for (auto& entry : m_mEntries) {
        if (entry.second.texture) {
            SDL_DestroyTexture(entry.second.texture);
        }
    }
    m_mEntries.clear();
}

} // namespace zb
