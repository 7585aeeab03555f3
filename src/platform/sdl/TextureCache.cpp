// Textures by file name, each loaded once.
#include "platform/sdl/TextureCache.h"

#include "platform/core/FileUtils.h"
#include "platform/core/Log.h"
#include "platform/core/PictureHeader.h"
#include "platform/sdl/TextureArchive.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace zb {

namespace {

bool drawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// A PNG on the software renderer is decoded straight into the pixels of its texture: decoding it
// into a picture first and copying that into the texture would hold the page twice while it
// loads (for a large atlas page, tens of megabytes at the peak). Null when it is not a PNG, the
// renderer draws with a GPU (its texture keeps no pixels of ours), or the decoder refuses it;
// the usual loader takes over then.
SDL_Texture* decodeIntoTexture(SDL_Renderer* renderer, const uint8_t* data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0 ||
        !drawsInSoftware(renderer)) {
        return nullptr;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        return nullptr;
    }
    image.format = PNG_FORMAT_BGRA; // bytes B, G, R, A: SDL's BGRA32
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STREAMING,
                                             static_cast<int>(image.width), static_cast<int>(image.height));
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        png_image_free(&image);
        if (texture) {
            SDL_DestroyTexture(texture);
        }
        return nullptr;
    }
    const bool read = png_image_finish_read(&image, nullptr, pixels, pitch, nullptr) != 0;
    SDL_UnlockTexture(texture);
    png_image_free(&image);
    if (!read) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

} // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, Resolver resolver)
    : m_pRenderer(renderer), m_resolver(std::move(resolver)) {}

TextureCache::~TextureCache() {
    removeAll();
}

const TextureCache::Entry& TextureCache::get(const std::string& name) {
    auto found = m_mEntries.find(name);
    if (found == m_mEntries.end()) {
        found = m_mEntries.emplace(name, Entry()).first;
        found->second.name = name;
    }
    textureOf(found->second);
    return found->second;
}

SDL_Texture* TextureCache::textureOf(const Entry& held) {
    // Entries are only ever handed out by this cache, so it may change them.
    Entry& entry = const_cast<Entry&>(held);
    entry.lastUsed = m_nFrame;
    if (!entry.texture && !entry.bMissing) {
        load(entry);
    }
    return entry.texture;
}

bool TextureCache::isHeld(const std::string& name) const {
    auto found = m_mEntries.find(name);
    return found != m_mEntries.end() && found->second.texture != nullptr;
}

void TextureCache::account(const Entry& entry) {
    Usage& usage = m_mUsage[entry.name];
    usage.width = entry.width;
    usage.height = entry.height;
    usage.bytes = entry.bytes;
    usage.bytesPerPixel =
        entry.width > 0 && entry.height > 0
            ? static_cast<int>(entry.bytes / (static_cast<long long>(entry.width) * entry.height))
            : 0;
    usage.bLoaded = true;
    ++usage.loads;
    m_nBytes += entry.bytes;
    m_nPeakBytes = std::max(m_nPeakBytes, m_nBytes);
}

long long TextureCache::dropUnusedSince(uint64_t frame, const std::function<bool(const std::string&)>& keep) {
    long long dropped = 0;
    for (auto& [name, entry] : m_mEntries) {
        if (entry.texture && entry.lastUsed < frame && !(keep && keep(name))) {
            SDL_DestroyTexture(entry.texture);
            entry.texture = nullptr;
            m_nBytes -= entry.bytes;
            dropped += entry.bytes;
            m_mUsage[name].bLoaded = false;
        }
    }
    return dropped;
}

void TextureCache::load(Entry& entry) {
    ++m_nLoads;
    const std::string path = m_resolver ? m_resolver(entry.name) : entry.name;
    if (path.empty()) {
        logError("picture not found: " + entry.name);
        entry.bMissing = true;
        return;
    }
    entry.bMissing = true; // until it has loaded
    std::string bytes;
    if (!FileUtils::readWholeFile(path, bytes)) {
        logError("cannot read picture " + path);
        return;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    std::vector<uint8_t> opened;
    if (TextureArchive::isArchive(data, bytes.size())) {
        if (!TextureArchive::open(data, bytes.size(), TextureArchive::key(), opened)) {
            logError("cannot open texture archive " + path + " (damaged, or sealed with another key)");
            return;
        }
        data = opened.data();
        bytes.clear();
    }
    const size_t size = opened.empty() ? bytes.size() : opened.size();
    // The size is checked from the header before the decoder takes memory for the pixels.
    std::string refusal;
    if (!isPictureAcceptable(data, size, refusal)) {
        logError("picture " + path + " refused: " + refusal);
        return;
    }
    entry.texture = decodeIntoTexture(m_pRenderer, data, size);
    if (!entry.texture) {
        SDL_RWops* in = SDL_RWFromConstMem(data, static_cast<int>(size));
        entry.texture = in ? IMG_LoadTexture_RW(m_pRenderer, in, 1) : nullptr;
    }
    if (!entry.texture) {
        logError("cannot load picture " + path + ": " + IMG_GetError());
        return;
    }
    Uint32 format = 0;
    SDL_QueryTexture(entry.texture, &format, nullptr, &entry.width, &entry.height);
    entry.bytes = static_cast<long long>(entry.width) * entry.height * SDL_BYTESPERPIXEL(format);
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    entry.bMissing = false;
    account(entry);
}

void TextureCache::removeAll() {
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
