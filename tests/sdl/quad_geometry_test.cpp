// Quads of atlas frames: trimming, rotation in the atlas, flips, design scale, bars and placement.
#include "platform/sdl/QuadGeometry.h"
#include "platform/sdl/View.h"

#include "SdlTestEnv.h"

#include <gtest/gtest.h>

#include <vector>

using zb::FrameRegion;
using zb::NodeQuad;

namespace {

// Checks the arithmetic that turns an atlas region into four textured corners, crops them and
// places them in the window, then confirms it in pixels with one drawn picture. frameQuad() gives
// corners in node space, y upwards, going anticlockwise from the lower left; cropFromLeft()
// shortens such a quad, and placeQuad() takes it through a node transform and the window fit to
// vertices with y downwards. The regions built here lie on a 100 x 200 texture, so u is a texel
// column / 100 and v a texel row / 200. Width and height are those of the upright picture, even
// when it is stored rotated.
FrameRegion frame(float x, float y, float w, float h, bool rotated, float ox, float oy, float sw, float sh,
                  float scale = 1.0f) {
    FrameRegion f;
    f.x = x;
    f.y = y;
    f.width = w;
    f.height = h;
    f.rotated = rotated;
    f.offsetX = ox;
    f.offsetY = oy;
    f.sourceWidth = sw;
    f.sourceHeight = sh;
    f.designScale = scale;
    f.textureWidth = 100;
    f.textureHeight = 200;
    return f;
}

// Corners 0 and 2 lie opposite each other, so together they fix an upright rectangle and the
// direction in which the texture runs across it.
struct QuadCase {
    const char* what;
    FrameRegion frame;
    bool flipX, flipY;
    float x0, y0, x1, y1;     // node-space rectangle expected
    float llU, llV, urU, urV; // texture coordinates expected at the lower left and upper right corners
};

} // namespace

TEST(QuadGeometry, FrameQuadsInNodeSpace) {
    // Trimming 40 to 20 leaves a margin of 10, and an offset of 5 makes it 15. With designScale 2
    // the margin is 5 and the offset 4 / 2 = 2, hence 7. Flipping x turns the offset 5 into -5, so
    // the quad starts at 10 - 5 = 5 and u runs from 0.2 to 0. The rotated frame covers columns
    // 10..50 and rows 20..50; its lower left is at (50, 50), that is u 0.5 and v 0.25.
    const QuadCase cases[] = {
        {"untrimmed", frame(10, 20, 30, 40, false, 0, 0, 30, 40), false, false, 0, 0, 30, 40, 0.1f, 0.3f,
         0.4f, 0.1f},
        {"trimmed, centred", frame(0, 0, 20, 20, false, 0, 0, 40, 40), false, false, 10, 10, 30, 30, 0, 0.1f,
         0.2f, 0},
        {"trimmed, offset right and up", frame(0, 0, 20, 20, false, 5, 3, 40, 40), false, false, 15, 13, 35,
         33, 0, 0.1f, 0.2f, 0},
        {"designScale 2 halves every size", frame(0, 0, 20, 20, false, 4, 2, 40, 40, 2), false, false, 7, 6,
         17, 16, 0, 0.1f, 0.2f, 0},
        {"flipped x mirrors the trim offset and the texture", frame(0, 0, 20, 20, false, 5, 0, 40, 40), true,
         false, 5, 10, 25, 30, 0.2f, 0.1f, 0, 0},
        {"flipped y", frame(0, 0, 20, 20, false, 0, 3, 40, 40), false, true, 10, 7, 30, 27, 0, 0, 0.2f, 0.1f},
        // A 30 x 40 picture stored turned: it covers 40 x 30 texels at (10, 20).
        {"rotated in the atlas", frame(10, 20, 30, 40, true, 0, 0, 30, 40), false, false, 0, 0, 30, 40, 0.5f,
         0.25f, 0.1f, 0.1f},
    };
    for (const QuadCase& c : cases) {
        SCOPED_TRACE(c.what);
        NodeQuad q = zb::frameQuad(c.frame, c.flipX, c.flipY);
        EXPECT_NEAR(q.corner[0].x, c.x0, 1e-4f);
        EXPECT_NEAR(q.corner[0].y, c.y0, 1e-4f);
        EXPECT_NEAR(q.corner[2].x, c.x1, 1e-4f);
        EXPECT_NEAR(q.corner[2].y, c.y1, 1e-4f);
        EXPECT_NEAR(q.corner[0].u, c.llU, 1e-4f);
        EXPECT_NEAR(q.corner[0].v, c.llV, 1e-4f);
        EXPECT_NEAR(q.corner[2].u, c.urU, 1e-4f);
        EXPECT_NEAR(q.corner[2].v, c.urV, 1e-4f);
        // The content size comes from the untrimmed source: 40 / 2 = 20 in the designScale case,
        // although the quad itself is only 10 wide.
        EXPECT_FLOAT_EQ(c.frame.contentWidth(), c.frame.sourceWidth / c.frame.designScale);
    }
}

TEST(QuadGeometry, CropKeepsTheLeftPartOfPositionsAndTexture) {
    // A rotated frame is the telling one here: its width runs along v, so a crop that cut only u
    // would keep the wrong part of the texture.
    const NodeQuad full = zb::frameQuad(frame(10, 20, 30, 40, true, 0, 0, 30, 40), false, false);
    struct Crop {
        float fraction, rightX, rightV;
    };
    // Rotated: along the picture's width the texture's v falls from 50/200 to 20/200.
    const Crop crops[] = {
        {0.0f, 0, 0.25f}, {0.5f, 15, 0.175f}, {1.0f, 30, 0.1f}, {1.7f, 30, 0.1f}, {-1.0f, 0, 0.25f}};
    for (const Crop& c : crops) {
        NodeQuad q = zb::cropFromLeft(full, c.fraction);
        EXPECT_NEAR(q.corner[1].x, c.rightX, 1e-4f) << c.fraction;
        EXPECT_NEAR(q.corner[2].x, c.rightX, 1e-4f) << c.fraction;
        EXPECT_NEAR(q.corner[1].v, c.rightV, 1e-4f) << c.fraction;
        EXPECT_NEAR(q.corner[0].x, 0.0f, 1e-4f);
        // Corner 3 is on the left edge, which the crop must leave alone.
        EXPECT_NEAR(q.corner[3].u, full.corner[3].u, 1e-6f);
    }
}

TEST(QuadGeometry, PlacementGoesThroughTheNodeTransformAndTheWindowFit) {
    NodeQuad q = zb::frameQuad(FrameRegion::wholeTexture(10, 10), false, false);
    zb::QuadTransform m;
    m.a = 0.0f; // turned a quarter: x' = -y + 100, y' = x + 50
    m.b = 1.0f;
    m.c = -1.0f;
    m.d = 0.0f;
    m.tx = 100.0f;
    m.ty = 50.0f;
    // The window is twice the design width of 512 and as high as the design, so x is doubled and y
    // is not.
    zb::DesignFit fit(1024, 911);
    zb::DrawVertex out[4];
    zb::placeQuad(q, m, fit, zb::QuadColor{1, 0.5f, 0.25f, 0.5f}, out);
    // Corner 1, (10, 0), turns into x' = 100 and y' = 60, then lands at 100 * 2 = 200 and 911 - 60
    // = 851. Corner 2, (10, 10), gets x' = 90 and so lands at 180.
    const float expect[4][2] = {{200, 861}, {200, 851}, {180, 851}, {180, 861}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(out[i].x, expect[i][0], 1e-3f) << i;
        EXPECT_NEAR(out[i].y, expect[i][1], 1e-3f) << i;
        EXPECT_FLOAT_EQ(out[i].g, 0.5f);
        EXPECT_FLOAT_EQ(out[i].a, 0.5f);
    }
}

// The same four-colour picture stored plain and turned in an atlas draws the same way up.
TEST(QuadGeometry, RotatedAtlasFrameDrawsUpright) {
    zbtest::startSdlVideo();
    auto view = zb::View::createOffscreen(512, 911);
    ASSERT_TRUE(view);
    SDL_Renderer* r = view->renderer();
    const int w = 40, h = 20; // the picture
    const Uint32 red = 0xffff0000u, green = 0xff00ff00u, blue = 0xff0000ffu, white = 0xffffffffu;
    auto picture = [&](int ix, int iy) { // iy downwards
        const bool right = ix >= w / 2, lower = iy >= h / 2;
        return lower ? (right ? white : blue) : (right ? green : red);
    };
    // Atlas 64 x 64: the picture plain at (0, 0), turned a quarter anticlockwise at (0, 24).
    std::vector<Uint32> atlas(64 * 64, 0);
    for (int iy = 0; iy < h; ++iy) {
        for (int ix = 0; ix < w; ++ix) {
            atlas[iy * 64 + ix] = picture(ix, iy);
            // The picture's column becomes an atlas row counted from below and its row becomes the
            // column: ix 0 goes to row 24 + 39 = 63 and ix 39 to row 24. The red upper left corner
            // thus ends up at the lower left of the stored block.
            atlas[(24 + w - 1 - ix) * 64 + iy] = picture(ix, iy);
        }
    }
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
    SDL_UpdateTexture(t, nullptr, atlas.data(), 64 * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);

    FrameRegion plain = FrameRegion::wholeTexture(w, h);
    // wholeTexture() takes the picture's size as the texture's; the atlas size must replace it, or
    // u and v would be divided by 40 and 20 instead of 64.
    plain.textureWidth = plain.textureHeight = 64;
    FrameRegion turned = plain;
    turned.y = 24;
    // The region now takes columns 0..19 and rows 24..63, yet its width and height stay 40 and 20.
    turned.rotated = true;

    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    zb::RenderQueue queue;
    zb::DesignFit fit(512, 911);
    const float scale = 4.0f; // drawn four times as large, at (100, 100) and (300, 100)
    const float at[2] = {100.0f, 300.0f};
    const FrameRegion* frames[2] = {&plain, &turned};
    for (int k = 0; k < 2; ++k) {
        zb::QuadTransform m;
        m.a = m.d = scale;
        m.tx = at[k];
        m.ty = 100.0f;
        zb::DrawVertex out[4];
        zb::placeQuad(zb::frameQuad(*frames[k], false, false), m, fit, zb::QuadColor{}, out);
        queue.addPolygon(t, SDL_BLENDMODE_BLEND, out, 4);
    }
    // The queued polygons refer to the texture until this call, so it can be destroyed only
    // afterwards.
    queue.flush(r);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "plain" : "turned");
        // Each copy is 160 x 80 pixels, so 40 and 120 are the middles of its left and right
        // halves. It fills rows 731 to 811 with the colours meeting at 771; 751 and 791 are the
        // middles of the halves.
        const int left = static_cast<int>(at[k]) + 40, rightX = static_cast<int>(at[k]) + 120;
        const int top = 911 - 100 - 60, bottom = 911 - 100 - 20; // pixel rows of the upper and lower halves
        auto px = [&](int x, int y) { return zbtest::readPixel(r, x, y); };
        EXPECT_EQ(px(left, top).r, 255);
        EXPECT_EQ(px(left, top).g, 0);
        EXPECT_EQ(px(rightX, top).g, 255);
        EXPECT_EQ(px(rightX, top).r, 0);
        EXPECT_EQ(px(left, bottom).b, 255);
        EXPECT_EQ(px(left, bottom).r, 0);
        EXPECT_EQ(px(rightX, bottom).r, 255);
        EXPECT_EQ(px(rightX, bottom).g, 255);
    }
    SDL_DestroyTexture(t);
}
