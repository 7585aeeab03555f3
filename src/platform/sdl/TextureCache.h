// Textures by file name, each loaded once; plain PNG pictures and sealed texture archives.
#pragma once

#include <functional>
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

private:
    Entry load(const std::string& path);

    SDL_Renderer* m_pRenderer;
    Resolver m_resolver;
    std::unordered_map<std::string, Entry> m_mEntries;
    int m_nLoads = 0;
};

} // namespace zb
