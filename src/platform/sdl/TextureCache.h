// Textures by file name, each loaded once; plain PNG pictures and sealed texture archives.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace zb {

class TextureCache final {
public:
    struct Entry {
        SDL_Texture* texture = nullptr; // null when the file is missing or unreadable
        int width = 0;
        int height = 0;
        long long bytes = 0;            // the pixels the texture holds
    };
    // What one picture has cost so far, for the memory benchmark.
    struct Usage {
        int width = 0, height = 0;
        int bytesPerPixel = 0;
        long long bytes = 0;            // while loaded
        int loads = 0;                  // times it was loaded (again after being dropped)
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
    bool isLoaded(const std::string& name) const { return m_mEntries.count(name) != 0; }
    int loadCount() const { return m_nLoads; }
    void removeAll();

    // Bytes of the textures held now, and the most they ever came to.
    long long textureBytes() const { return m_nBytes; }
    long long peakTextureBytes() const { return m_nPeakBytes; }
    // Every picture loaded so far, by name (sorted, so reports compare line by line).
    const std::map<std::string, Usage>& usage() const { return m_mUsage; }

private:
    Entry load(const std::string& path);
    void account(const std::string& name, const Entry& entry);

    SDL_Renderer* m_pRenderer;
    Resolver m_resolver;
    std::unordered_map<std::string, Entry> m_mEntries;
    std::map<std::string, Usage> m_mUsage;
    long long m_nBytes = 0;
    long long m_nPeakBytes = 0;
    int m_nLoads = 0;
};

} // namespace zb
