// Plain text without a bitmap font, set with SDL2_ttf in a TrueType font and kept as textures.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/sdl/Painter.h"

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace zb {

class Text;

class TextPainter final {
public:
    // The font used when a text names none the assets have.
    static constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Texts are set at this many pixels per design point, so they stay sharp when stretched.
    static constexpr int kPixelsPerPoint = 2;

    explicit TextPainter(SDL_Renderer* renderer) : m_pRenderer(renderer) {}
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Draws the text's string centred on its anchor point, in its colour.
    void draw(Painter& painter, Text& text, const AffineTransform& toWorld, float opacity);
    size_t cachedTexts() const { return m_mTexts.size(); }

private:
    struct Set {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    TTF_Font* font(const std::string& name, int pixels);
    const Set& set(const std::string& fontName, int pixels, const std::string& text);

    SDL_Renderer* m_pRenderer;
    std::map<std::pair<std::string, int>, TTF_Font*> m_mFonts;
    std::map<std::pair<std::pair<std::string, int>, std::string>, Set> m_mTexts;
    bool m_bReported = false;
};

} // namespace zb
