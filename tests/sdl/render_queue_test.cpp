// Batching of queued polygons and their pixels on the software renderer.
#include "platform/sdl/RenderQueue.h"
#include "platform/sdl/View.h"

#include "SdlTestEnv.h"

#include <gtest/gtest.h>

#include <cmath>

using zb::DrawVertex;
using zb::RenderQueue;
using zbtest::readPixel;

namespace {

// Fills a RenderQueue with polygons, flushes it to a 64 x 64 offscreen view and checks the batch
// counts and the pixels. addPolygon() only records corners in order; flush() draws them and leaves
// the queue empty. A texture must therefore live until the flush, and the test that made it
// destroys it while the view still exists. The rectangles laid out here are in pixels with y
// downwards, going round from (x0, y0), with the whole texture spread over them and one colour on
// all corners.
void quad(DrawVertex out[4], float x0, float y0, float x1, float y1, float r, float g, float b,
          float a = 1.0f) {
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        out[i].x = xs[i];
        out[i].y = ys[i];
        out[i].u = us[i];
        out[i].v = vs[i];
        out[i].r = r;
        out[i].g = g;
        out[i].b = b;
        out[i].a = a;
    }
}

class RenderQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        zbtest::startSdlVideo();
        m_view = zb::View::createOffscreen(64, 64);
        ASSERT_TRUE(m_view);
        m_pRenderer = m_view->renderer();
        SDL_SetRenderDrawColor(m_pRenderer, 0, 0, 0, 255);
        SDL_RenderClear(m_pRenderer);
    }
    // The caller owns the result and destroys it. The top byte makes the texels opaque, so
    // see-through drawing comes from the vertex alpha alone. The 8 passed as pitch is one row: 2
    // texels of 4 bytes.
    SDL_Texture* solidTexture(Uint8 r, Uint8 g, Uint8 b) {
        SDL_Texture* t =
            SDL_CreateTexture(m_pRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 2, 2);
        const Uint32 p = 0xff000000u | (Uint32(r) << 16) | (Uint32(g) << 8) | b;
        const Uint32 pixels[4] = {p, p, p, p};
        SDL_UpdateTexture(t, nullptr, pixels, 8);
        return t;
    }

    std::unique_ptr<zb::View> m_view;
    // Borrowed from m_view, which owns it.
    SDL_Renderer* m_pRenderer = nullptr;
};

} // namespace

TEST_F(RenderQueueTest, OneBatchPerRunOfTextureAndBlend) {
    SDL_Texture* a = solidTexture(255, 0, 0);
    SDL_Texture* b = solidTexture(0, 255, 0);
    DrawVertex q[4];
    quad(q, 0, 0, 8, 8, 1, 1, 1);
    RenderQueue queue;
    struct Step {
        SDL_Texture* texture;
        SDL_BlendMode blend;
    };
    // Only neighbours with the same texture and blend mode share a batch: three a, then b, b
    // added, a and the flat one make 5. The later a may not join the first three, as that would
    // draw it before b.
    const Step steps[] = {{a, SDL_BLENDMODE_BLEND},      {a, SDL_BLENDMODE_BLEND}, {a, SDL_BLENDMODE_BLEND},
                          {b, SDL_BLENDMODE_BLEND},      {b, SDL_BLENDMODE_ADD},   {a, SDL_BLENDMODE_BLEND},
                          {nullptr, SDL_BLENDMODE_BLEND}};
    for (const Step& s : steps) {
        queue.addPolygon(s.texture, s.blend, q, 4);
    }
    EXPECT_EQ(queue.batchCount(), 5);
    // Seven polygons of 4 corners give 28; a quad is counted by its corners, not by the 6 of its
    // two triangles.
    EXPECT_EQ(queue.vertexCount(), 28);
    // With false, block copies are off and each batch takes one draw call. That number can still
    // be asked for after the queue has been emptied.
    queue.flush(m_pRenderer, false);
    EXPECT_EQ(queue.lastDrawCalls(), 5);
    EXPECT_EQ(queue.batchCount(), 0) << "flush starts the next frame empty";
    SDL_DestroyTexture(a);
    SDL_DestroyTexture(b);
}

TEST_F(RenderQueueTest, DrawsInQueueOrderWithVertexColourAndAlpha) {
    SDL_Texture* white = solidTexture(255, 255, 255);
    RenderQueue queue;
    DrawVertex q[4];
    quad(q, 0, 0, 32, 32, 1, 0, 0); // red, under
    queue.addPolygon(white, SDL_BLENDMODE_BLEND, q, 4);
    quad(q, 16, 16, 48, 48, 0, 0, 1); // blue, over the red's corner
    queue.addPolygon(white, SDL_BLENDMODE_BLEND, q, 4);
    quad(q, 40, 0, 64, 8, 0, 1, 0, 0.5f); // half-transparent green on black
    queue.addPolygon(white, SDL_BLENDMODE_BLEND, q, 4);
    quad(q, 0, 56, 8, 64, 1, 1, 0); // flat yellow, no texture
    queue.addPolygon(nullptr, SDL_BLENDMODE_BLEND, q, 4);
    queue.flush(m_pRenderer);

    struct Probe {
        int x, y, r, g, b;
    };
    // (24, 24) lies in both squares and must show blue, the later one. (50, 4) is 255 * 0.5, about
    // 128. (30, 50) is just below the blue square, which ends at 48, and stays black.
    const Probe probes[] = {{4, 4, 255, 0, 0},  {24, 24, 0, 0, 255},  {40, 40, 0, 0, 255}, {60, 60, 0, 0, 0},
                            {50, 4, 0, 128, 0}, {4, 60, 255, 255, 0}, {30, 50, 0, 0, 0}};
    for (const Probe& p : probes) {
        auto px = readPixel(m_pRenderer, p.x, p.y);
        // Two levels of tolerance take up the rounding of the blend.
        EXPECT_NEAR(px.r, p.r, 2) << p.x << "," << p.y;
        EXPECT_NEAR(px.g, p.g, 2) << p.x << "," << p.y;
        EXPECT_NEAR(px.b, p.b, 2) << p.x << "," << p.y;
    }
    SDL_DestroyTexture(white);
}

TEST_F(RenderQueueTest, TrianglesAndPolygonsOfManyCornersFill) {
    RenderQueue queue;
    // An octagon around (32, 32) of radius 20.
    DrawVertex oct[8];
    // The corners stand at multiples of 45 degrees, the first at (52, 32). No colour is set, so
    // the checks for 255 below rely on the vertex's default colour.
    for (int i = 0; i < 8; ++i) {
        const float angle = 3.14159265f * 2.0f * i / 8.0f;
        oct[i].x = 32 + 20 * std::cos(angle);
        oct[i].y = 32 + 20 * std::sin(angle);
    }
    queue.addPolygon(nullptr, SDL_BLENDMODE_BLEND, oct, 8);
    DrawVertex degenerate[2];
    queue.addPolygon(nullptr, SDL_BLENDMODE_BLEND, degenerate, 2);
    EXPECT_EQ(queue.vertexCount(), 8) << "fewer than three corners are not queued";
    queue.flush(m_pRenderer);
    EXPECT_EQ(readPixel(m_pRenderer, 32, 32).r, 255);
    // (48, 32) is 16 from the centre, inside the corner at 20. (47, 47) is 15 away both ways, just
    // past the corner at about (46.1, 46.1).
    EXPECT_EQ(readPixel(m_pRenderer, 48, 32).r, 255);
    EXPECT_EQ(readPixel(m_pRenderer, 2, 2).r, 0);
    EXPECT_EQ(readPixel(m_pRenderer, 47, 47).r, 0) << "outside the octagon's corner cut";
}

// The software renderer copies upright one-colour rectangles as blocks; the picture must be the
// one the triangles give: positions, flips, colour and alpha, order among other polygons.
TEST_F(RenderQueueTest, BlockCopiesDrawWhatTrianglesDraw) {
    // A 16 x 16 texture with a different colour in every texel.
    SDL_Texture* t =
        SDL_CreateTexture(m_pRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 16, 16);
    Uint32 texels[256];
    for (int i = 0; i < 256; ++i) {
        // Red is the column * 16 and green the row * 16, so a pixel tells which texel it came
        // from: column 15, row 1 has red 240 and green 16.
        texels[i] = 0xff000000u | (static_cast<Uint32>(i % 16 * 16) << 16) |
                    (static_cast<Uint32>(i / 16 * 16) << 8) | 0x40;
    }
    SDL_UpdateTexture(t, nullptr, texels, 64);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);

    // Draws the same picture in either way and returns a copy of its pixels. It clears first, so
    // nothing of the previous run can enter the comparison.
    auto drawScene = [&](bool blocks) {
        SDL_SetRenderDrawColor(m_pRenderer, 0, 0, 0, 255);
        SDL_RenderClear(m_pRenderer);
        RenderQueue queue;
        DrawVertex q[4];
        quad(q, 0, 0, 16, 16, 1, 1, 1); // 1:1
        queue.addPolygon(t, SDL_BLENDMODE_BLEND, q, 4);
        quad(q, 20, 0, 36, 16, 1, 0.5f, 0.25f, 0.75f); // tinted and half see-through
        queue.addPolygon(t, SDL_BLENDMODE_BLEND, q, 4);
        quad(q, 40, 0, 56, 16, 1, 1, 1);
        // Corners 0 and 1 are the upper edge, 2 and 3 the lower one. Both pairs have to swap u, or
        // the texture would be twisted instead of mirrored.
        std::swap(q[0].u, q[1].u); // mirrored left to right
        std::swap(q[2].u, q[3].u);
        queue.addPolygon(t, SDL_BLENDMODE_BLEND, q, 4);
        quad(q, 0, 20, 16, 36, 1, 1, 1);
        // For v the partners are the two corners on the same side: 0 with 3 on the left, 1 with 2
        // on the right.
        std::swap(q[0].v, q[3].v); // upside down
        std::swap(q[1].v, q[2].v);
        queue.addPolygon(t, SDL_BLENDMODE_BLEND, q, 4);
        DrawVertex tri[3];
        tri[0].x = 20;
        tri[0].y = 20;
        tri[1].x = 60;
        tri[1].y = 20;
        tri[2].x = 20;
        tri[2].y = 60;
        for (DrawVertex& v : tri) {
            v.r = 0;
            v.g = 1;
            v.b = 0;
            v.a = 0.5f;
        }
        queue.addPolygon(nullptr, SDL_BLENDMODE_BLEND, tri, 3); // over the blocks below it
        // The triangle's slanted edge runs through this block's corners (50, 30) and (30, 50), so
        // half of the block, about 200 pixels, lies over it. Drawing the two in the wrong order
        // would far exceed the 40 differing pixels allowed below.
        quad(q, 30, 30, 50, 50, 0.2f, 0.4f, 0.9f);              // a flat block over the triangle
        queue.addPolygon(nullptr, SDL_BLENDMODE_BLEND, q, 4);
        queue.flush(m_pRenderer, blocks);
        std::vector<Uint32> pixels(64 * 64);
        SDL_RenderReadPixels(m_pRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 64 * 4);
        return pixels;
    };
    const auto triangles = drawScene(false);
    // The blocks are drawn second because the single-pixel checks at the end read the target and
    // must see the block copies there.
    const auto blocks = drawScene(true);
    int different = 0;
    for (size_t i = 0; i < triangles.size(); ++i) {
        // Compares blue, green and red; the break counts a pixel once however many of its channels
        // differ.
        for (int shift : {0, 8, 16}) {
            const int a = (triangles[i] >> shift) & 0xff, b = (blocks[i] >> shift) & 0xff;
            if (std::abs(a - b) > 3) {
                ++different;
                break;
            }
        }
    }
    EXPECT_LE(different, 64 * 64 / 100) << "at most edge pixels may round differently";
    // And the mirrored copy really is mirrored: its left column shows the texture's right one.
    EXPECT_NEAR(zbtest::readPixel(m_pRenderer, 40, 8).r, 15 * 16, 3);
    // The block starts at y 20, so 34 is its row 14, and turned over that is texture row 15 - 14 =
    // 1. Both probed points lie outside the triangle, so the texel values arrive unmixed.
    EXPECT_NEAR(zbtest::readPixel(m_pRenderer, 8, 34).g, 1 * 16, 3)
        << "upside down: row 14 shows texture row 1";
    SDL_DestroyTexture(t);
}
