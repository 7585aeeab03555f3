// Textures by file name, each loaded once.
#include "platform/sdl/TextureCache.h"

#include "platform/core/FileUtils.h"
#include "platform/core/Log.h"
#include "platform/core/PictureHeader.h"
#include "platform/sdl/TextureArchive.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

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
        entry = load(path);
    }
    account(name, entry);
    return m_mEntries.emplace(name, entry).first->second;
}

void TextureCache::account(const std::string& name, const Entry& entry)
{
    if (!entry.texture) {
        return;
    }
    Usage& usage = m_mUsage[name];
    usage.width = entry.width;
    usage.height = entry.height;
    usage.bytes = entry.bytes;
    usage.bytesPerPixel = entry.width > 0 && entry.height > 0
                              ? static_cast<int>(entry.bytes / (static_cast<long long>(entry.width) * entry.height))
                              : 0;
    usage.bLoaded = true;
    ++usage.loads;
    m_nBytes += entry.bytes;
    m_nPeakBytes = std::max(m_nPeakBytes, m_nBytes);
}

TextureCache::Entry TextureCache::load(const std::string& path)
{
    Entry entry;
    std::string bytes;
    if (!FileUtils::readWholeFile(path, bytes)) {
        logError("cannot read picture " + path);
        return entry;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    std::vector<uint8_t> opened;
    if (TextureArchive::isArchive(data, bytes.size())) {
        if (!TextureArchive::open(data, bytes.size(), TextureArchive::key(), opened)) {
            logError("cannot open texture archive " + path + " (damaged, or sealed with another key)");
            return entry;
        }
        data = opened.data();
        bytes.clear();
    }
    const size_t size = opened.empty() ? bytes.size() : opened.size();
    // The size is checked from the header before the decoder takes memory for the pixels.
    std::string refusal;
    if (!isPictureAcceptable(data, size, refusal)) {
        logError("picture " + path + " refused: " + refusal);
        return entry;
    }
    SDL_RWops* in = SDL_RWFromConstMem(data, static_cast<int>(size));
    entry.texture = in ? IMG_LoadTexture_RW(m_pRenderer, in, 1) : nullptr;
    if (!entry.texture) {
        logError("cannot load picture " + path + ": " + IMG_GetError());
        return entry;
    }
    Uint32 format = 0;
    SDL_QueryTexture(entry.texture, &format, nullptr, &entry.width, &entry.height);
    entry.bytes = static_cast<long long>(entry.width) * entry.height * SDL_BYTESPERPIXEL(format);
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    return entry;
}

void TextureCache::removeAll()
{
    for (auto& entry : m_mEntries) {
        if (entry.second.texture) {
            SDL_DestroyTexture(entry.second.texture);
        }
    }
    m_mEntries.clear();
    for (auto& usage : m_mUsage) {
        usage.second.bLoaded = false;
    }
    m_nBytes = 0;
}

} // namespace zb
