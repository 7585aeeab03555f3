// Textures by file name, each loaded once; plain PNG pictures and sealed texture archives.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace zb {

class TextureCache final {
public:
    // Entries stay where they are for the cache's life (holders keep pointers to them); a dropped
    // texture is loaded again by textureOf() or get().
    struct Entry {
        SDL_Texture* texture = nullptr; // null when the file is missing or unreadable, or dropped
        int width = 0;
        int height = 0;
        long long bytes = 0; // the pixels the texture holds
        std::string name;
        uint64_t lastUsed = 0; // the frame it was last asked for
        bool bMissing = false; // the file cannot be loaded: never tried again
    };
    // What one picture has cost so far, for the memory benchmark.
    struct Usage {
        int width = 0, height = 0;
        int bytesPerPixel = 0;
        long long bytes = 0; // while loaded
        int loads = 0;       // times it was loaded (again after being dropped)
        bool bLoaded = false;
    };
    // Turns a file name into the path to open; an empty answer means the file does not exist.
    using Resolver = std::function<std::string(const std::string&)>;

    explicit TextureCache(SDL_Renderer* renderer, Resolver resolver = Resolver());
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a file, loaded on first use. A file that cannot be loaded is reported once
    // and gives an entry without a texture every time after.
    const Entry& get(const std::string& name);
    // The texture of an entry held from an earlier get(), loaded again when it was dropped.
    SDL_Texture* textureOf(const Entry& entry);
    // Whether the picture has been asked for (loaded, or found missing) and not removed since.
    bool isLoaded(const std::string& name) const { return m_mEntries.count(name) != 0; }
    // Whether the picture's texture is held now.
    bool isHeld(const std::string& name) const;
    int loadCount() const { return m_nLoads; }
    void removeAll();

    // Frames count the uses: the game calls nextFrame() once a frame.
    void nextFrame() { ++m_nFrame; }
    uint64_t frame() const { return m_nFrame; }
    // Drops every texture not asked for since that frame (a screen that has gone), except those
    // keep(name) keeps; its entry stays, and the picture is loaded again when it is next drawn.
    // Returns the bytes dropped.
    long long dropUnusedSince(uint64_t frame, const std::function<bool(const std::string&)>& keep = nullptr);

    // Bytes of the textures held now, and the most they ever came to.
    long long textureBytes() const { return m_nBytes; }
    long long peakTextureBytes() const { return m_nPeakBytes; }
    // Every picture loaded so far, by name (sorted, so reports compare line by line).
    const std::map<std::string, Usage>& usage() const { return m_mUsage; }

private:
    void load(Entry& entry);
    void account(const Entry& entry);

    SDL_Renderer* m_pRenderer;
    Resolver m_resolver;
    std::unordered_map<std::string, Entry> m_mEntries;
    std::map<std::string, Usage> m_mUsage;
    long long m_nBytes = 0;
    long long m_nPeakBytes = 0;
    uint64_t m_nFrame = 1;
    int m_nLoads = 0;
};

} // namespace zb
