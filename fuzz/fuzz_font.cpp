// Fuzz target: bitmap font files in the plain-text .fnt layout.
#include "FuzzSupport.h"

#include "platform/core/BitmapFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool s_bReady = (fuzzsupport::silenceLog(), true);
    (void)s_bReady;
    using fuzzsupport::check;

    std::string error;
    zb::Ptr<zb::BitmapFont> font =
        zb::BitmapFont::parse(fuzzsupport::text(data, size), "fonts/fuzz.fnt", error);
    if (!font) {
        check(!error.empty(), "a refused font says why");
        return 0;
    }
    check(font->getDesignScale() >= 1, "a font's design scale is at least 1");
    (void)font->getLineHeight();
    (void)font->getBase();
    // Glyph lookups around the ids the text is likely to hold, and kerning between them.
    for (int id = -2; id < 260; ++id) {
        if (const zb::BitmapGlyph* glyph = font->getGlyph(id))
            check(glyph->id == id, "a glyph is found under its own id");
        (void)font->getKerning(id, 'A');
        (void)font->getKerning('A', id);
    }
    return 0;
}
