// Clipping regions made of stencil polygons: plain, inverted, nested, overlapping stencils.
#include "platform/sdl/ClipRegion.h"
#include "platform/sdl/View.h"

#include "SdlTestEnv.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using zb::ClipPoint;
using zb::ClipStack;
using zb::DrawVertex;
using zb::PolygonSet;
using zb::RenderQueue;

namespace {

// Checks clipping in two ways: by the area of the region a ClipStack computes, and by the pixels
// left after clipped polygons are drawn. Each test resets a stack to a 100 x 100 viewport, fills
// PolygonSets and pushes them as stencils. The area tests compare region().area() with sums worked
// out by hand. The drawing tests pass a quad from rectVerts through ClipStack::draw into a
// RenderQueue, flush that to an offscreen renderer and read pixels back. rectVerts lists the
// corners around the edge and spreads u and v from 0 to 1, so it needs a rectangle of non-zero
// width and height.
void rectVerts(DrawVertex out[4], float x0, float y0, float x1, float y1) {
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        out[i] = DrawVertex{};
        out[i].x = xs[i];
        out[i].y = ys[i];
        out[i].u = (xs[i] - x0) / (x1 - x0);
        out[i].v = (ys[i] - y0) / (y1 - y0);
    }
}

// One row of the area table: the rectangles go into a single PolygonSet, so what is clipped is
// their union, and inverted keeps the rest of the viewport instead.
struct StencilCase {
    const char* what;
    std::vector<std::array<float, 4>> rects; // stencil rectangles x0, y0, x1, y1
    bool inverted;
    float expectArea; // of the clip region inside a 100 x 100 viewport
};

} // namespace

TEST(ClipStack, RegionAreaForPlainAndInvertedStencils) {
    // The areas are worked by hand. Two 20 x 20 squares sharing a 10 x 10 corner cover 400 + 400 -
    // 100 = 700, and the square from -50 to 10 keeps just its 10 x 10 part inside the viewport.
    // The empty rows fix the edge case: an empty stencil is still a clip, hiding everything when
    // plain and nothing when inverted.
    const std::vector<StencilCase> cases = {
        {"one square", {{10, 10, 30, 30}}, false, 400},
        {"one square, inverted", {{10, 10, 30, 30}}, true, 10000 - 400},
        {"overlapping squares count their overlap once", {{0, 0, 20, 20}, {10, 10, 30, 30}}, false, 700},
        {"overlapping squares, inverted", {{0, 0, 20, 20}, {10, 10, 30, 30}}, true, 10000 - 700},
        {"a stencil reaching outside the viewport is cut to it", {{-50, -50, 10, 10}}, false, 100},
        {"a stencil outside the viewport, inverted, leaves everything", {{200, 200, 300, 300}}, true, 10000},
        {"no stencil shows nothing", {}, false, 0},
        {"no stencil inverted shows everything", {}, true, 10000},
        {"two spawn cells above a board", {{0, 0, 50, 50}, {50, 0, 100, 50}}, true, 5000},
    };
    for (const StencilCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClipStack stack;
        stack.reset(100, 100);
        PolygonSet stencil;
        for (const auto& r : c.rects) {
            stencil.addRect(r[0], r[1], r[2], r[3]);
        }
        stack.push(stencil, c.inverted);
        EXPECT_TRUE(stack.clipping());
        EXPECT_NEAR(stack.region().area(), c.expectArea, 0.5f);
        // Popping the only stencil must bring back the full 100 x 100 viewport and report that no
        // clip is active, even after a row whose region was empty.
        stack.pop();
        EXPECT_FALSE(stack.clipping());
        EXPECT_NEAR(stack.region().area(), 10000.0f, 0.5f);
    }
}

TEST(ClipStack, NestedClipsNarrowAndPopRestores) {
    ClipStack stack;
    stack.reset(100, 100);
    PolygonSet outer;
    outer.addRect(0, 0, 60, 60);
    stack.push(outer, false);
    PolygonSet hole;
    hole.addRect(20, 20, 40, 40);
    // An inverted stencil is taken out of the region already in force, not out of the viewport: 60
    // x 60 less 20 x 20 leaves 3200, where the viewport would give 9600.
    stack.push(hole, true);
    EXPECT_EQ(stack.depth(), 2);
    EXPECT_NEAR(stack.region().area(), 3600.0f - 400.0f, 0.5f);
    stack.pop();
    EXPECT_NEAR(stack.region().area(), 3600.0f, 0.5f);

    // A rotated (diamond) stencil inside a square.
    PolygonSet diamond;
    // The corners touch the middles of the square's sides, so the square cuts nothing off. Both
    // diagonals are 60 long, which gives 60 * 60 / 2 = 1800.
    const ClipPoint d[4] = {{30, 0}, {60, 30}, {30, 60}, {0, 30}};
    diamond.add(d, 4);
    stack.push(diamond, false);
    EXPECT_NEAR(stack.region().area(), 1800.0f, 0.5f);
}

TEST(ClipStack, DrawCutsGeometryAndKeepsTextureCoordinates) {
    zbtest::startSdlVideo();
    auto view = zb::View::createOffscreen(100, 100);
    ASSERT_TRUE(view);
    SDL_Renderer* renderer = view->renderer();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);

    ClipStack stack;
    stack.reset(100, 100);
    PolygonSet stencil;
    stencil.addRect(25, 25, 75, 75);
    stack.push(stencil, true); // everything but the middle square

    RenderQueue queue;
    DrawVertex whole[4];
    rectVerts(whole, 0, 0, 100, 100);
    // The region is a frame around a hole, so the quad cannot go in as its four corners. The
    // pieces are judged by the pixels after the flush, and just the presence of a batch is checked
    // here.
    stack.draw(queue, nullptr, SDL_BLENDMODE_BLEND, whole, 4);
    EXPECT_GT(queue.batchCount(), 0);

    // A polygon entirely in the region is queued as it is.
    RenderQueue inside;
    DrawVertex corner[4];
    rectVerts(corner, 0, 0, 10, 10);
    stack.draw(inside, nullptr, SDL_BLENDMODE_BLEND, corner, 4);
    EXPECT_EQ(inside.vertexCount(), 4);

    // A polygon entirely inside the hidden square is not queued at all.
    RenderQueue hidden;
    DrawVertex middle[4];
    rectVerts(middle, 30, 30, 70, 70);
    stack.draw(hidden, nullptr, SDL_BLENDMODE_BLEND, middle, 4);
    EXPECT_EQ(hidden.vertexCount(), 0);

    queue.flush(renderer);
    struct Probe {
        int x, y;
        bool lit;
    };
    // The hole runs from 25 to 75 on both axes. The probes stay at least 5 pixels from its edges,
    // so rounding at an edge cannot change a result.
    const Probe probes[] = {{5, 5, true},    {50, 10, true},  {90, 50, true}, {50, 50, false},
                            {30, 30, false}, {70, 70, false}, {20, 50, true}, {80, 80, true}};
    for (const Probe& p : probes) {
        EXPECT_EQ(zbtest::readPixel(renderer, p.x, p.y).r == 255, p.lit) << p.x << "," << p.y;
    }
}

TEST(ClipStack, ClippedTexturedQuadSamplesTheSameTexels) {
    zbtest::startSdlVideo();
    auto view = zb::View::createOffscreen(100, 100);
    ASSERT_TRUE(view);
    SDL_Renderer* renderer = view->renderer();
    // SDL takes the scale quality when a texture is created, so the hint has to come before
    // SDL_CreateTexture. Nearest sampling keeps red and green from blending at the seam.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Left half red, right half green, one texel per pixel drawn.
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 100, 1);
    Uint32 px[100];
    for (int i = 0; i < 100; ++i) {
        px[i] = i < 50 ? 0xffff0000u : 0xff00ff00u;
    }
    SDL_UpdateTexture(t, nullptr, px, sizeof px);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);

    ClipStack stack;
    stack.reset(100, 100);
    PolygonSet stencil;
    // The cut must give the new left edge u = 0.4. If u ran from 0 to 1 again over the remaining
    // 60 pixels, the seam would move from x = 50 to x = 70 and the probe at 55 would read red.
    stencil.addRect(40, 0, 100, 100); // cut away the left 40 pixels
    stack.push(stencil, false);
    RenderQueue queue;
    DrawVertex q[4];
    rectVerts(q, 0, 0, 100, 100);
    stack.draw(queue, t, SDL_BLENDMODE_BLEND, q, 4);
    queue.flush(renderer);
    EXPECT_EQ(zbtest::readPixel(renderer, 20, 50).r, 0) << "cut away";
    EXPECT_GT(zbtest::readPixel(renderer, 45, 50).r, 200) << "still the red half";
    EXPECT_GT(zbtest::readPixel(renderer, 55, 50).g, 200) << "the green half starts where it did";
    EXPECT_GT(zbtest::readPixel(renderer, 90, 50).g, 200) << "the green half";
    SDL_DestroyTexture(t);
}
