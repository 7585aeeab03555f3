// Plain text without a bitmap font, set with SDL2_ttf.
#include "platform/sdl/TextPainter.h"

#include "platform/core/FileUtils.h"
#include "platform/core/Log.h"
#include "platform/core/Widget.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

namespace zb {

namespace {

// Many different strings (a rolling score) would fill the cache; it starts over past this.
constexpr size_t kMaxTexts = 256;

} // namespace

TextPainter::~TextPainter() {
    for (auto& t : m_mTexts) {
        if (t.second.texture) {
            SDL_DestroyTexture(t.second.texture);
        }
    }
    for (auto& f : m_mFonts) {
        if (f.second) {
            TTF_CloseFont(f.second);
        }
    }
}

TTF_Font* TextPainter::font(const std::string& name, int pixels) {
    const auto key = std::make_pair(name, pixels);
    auto found = m_mFonts.find(key);
    if (found != m_mFonts.end()) {
        return found->second;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logError(std::string("cannot start the text setter: ") + TTF_GetError());
    }
    TTF_Font* opened = nullptr;
    if (TTF_WasInit()) {
        const bool isTrueType = name.size() > 4 && (name.compare(name.size() - 4, 4, ".ttf") == 0 ||
                                                    name.compare(name.size() - 4, 4, ".otf") == 0);
        const std::string asset =
            isTrueType ? FileUtils::getInstance().fullPathForFilename(name) : std::string();
        opened = TTF_OpenFont(asset.empty() ? kFallbackFont : asset.c_str(), pixels);
        if (!opened && !m_bReported) {
            m_bReported = true;
            logError(std::string("no font for plain texts: ") + TTF_GetError());
        }
    }
    m_mFonts.emplace(key, opened);
    return opened;
}

const TextPainter::Set& TextPainter::set(const std::string& fontName, int pixels, const std::string& text) {
    auto key = std::make_pair(std::make_pair(fontName, pixels), text);
    auto found = m_mTexts.find(key);
    if (found != m_mTexts.end()) {
        return found->second;
    }
    if (m_mTexts.size() >= kMaxTexts) {
        for (auto& t : m_mTexts) {
            if (t.second.texture) {
                SDL_DestroyTexture(t.second.texture);
            }
        }
        m_mTexts.clear();
    }
    Set made;
    if (TTF_Font* f = font(fontName, pixels)) {
        // White, so the node's colour tints it when drawn.
        SDL_Surface* surface = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (surface) {
            made.texture = SDL_CreateTextureFromSurface(m_pRenderer, surface);
            made.width = surface->w;
            made.height = surface->h;
            SDL_FreeSurface(surface);
            if (made.texture) {
                SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
            }
        }
    }
    return m_mTexts.emplace(std::move(key), made).first->second;
}

void TextPainter::draw(Painter& painter, Text& text, const AffineTransform& toWorld, float opacity) {
    const std::string& string = text.getString();
    if (string.empty() || opacity <= 0.0f) {
        return;
    }
    const int pixels = std::max(1, static_cast<int>(std::lround(text.getFontSize() * kPixelsPerPoint)));
    const Set& s = set(text.getBMFontFilePath(), pixels, string);
    if (!s.texture) {
        return;
    }
    const float w = static_cast<float>(s.width) / kPixelsPerPoint,
                h = static_cast<float>(s.height) / kPixelsPerPoint;
    // The text has no size of its own in the engine: it is set around the node's anchor point.
    const Vec2 at = text.getAnchorPointInPoints();
    const Vec2& anchor = text.getAnchorPoint();
    const float x0 = at.x - anchor.x * w, y0 = at.y - anchor.y * h;
    const Color3B& c = text.getColor();
    QuadTransform m{toWorld.a, toWorld.b, toWorld.c, toWorld.d, toWorld.tx, toWorld.ty};
    painter.drawTexturePart(s.texture, static_cast<float>(s.width), static_cast<float>(s.height), 0, 0,
                            static_cast<float>(s.width), static_cast<float>(s.height), m, x0, y0, x0 + w,
                            y0 + h, QuadColor{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, opacity});
}

} // namespace zb
