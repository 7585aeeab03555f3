// The offscreen view and screenshots: what was drawn is what the PNG holds.
#include "platform/sdl/View.h"

#include "SdlTestEnv.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

// Draws on an offscreen view, saves it as a PNG and loads that file again to compare size and
// colours, then checks that a hidden window opens at the design size. The picture passes through a
// file, so both drawing and saving are covered.
TEST(View, ScreenshotHoldsTheDrawnPicture) {
    zbtest::startSdlVideo();
    zbtest::TempDir dir;
    auto view = zb::View::createOffscreen(40, 30);
    ASSERT_TRUE(view);
    EXPECT_FLOAT_EQ(view->pixelFit().scaleX(), 40.0f / 512.0f);
    SDL_Renderer* r = view->renderer();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 10, 200, 30, 255);
    SDL_Rect box{5, 5, 10, 10};
    SDL_RenderFillRect(r, &box);
    ASSERT_TRUE(view->savePng(dir.file("shot.png")));

    SDL_Surface* loaded = IMG_Load(dir.file("shot.png").c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(argb, nullptr);
    EXPECT_EQ(argb->w, 40);
    EXPECT_EQ(argb->h, 30);
    // Rows are pitch bytes apart, which may exceed the width times four. The mask drops alpha, so
    // 10, 200, 30 reads as 0x0ac81e.
    auto at = [&](int x, int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch)[x] & 0xffffffu;
    };
    EXPECT_EQ(at(8, 8), 0x0ac81eu);
    EXPECT_EQ(at(20, 20), 0u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);

    // A path that cannot be written gives false.
    EXPECT_FALSE(view->savePng(dir.file("no/such/folder/shot.png")));
}

TEST(View, WindowOnTheDummyDriverHasTheDesignSize) {
    zbtest::startSdlVideo();
    zb::ViewOptions options;
    options.hidden = true;
    options.vsync = false;
    auto view = zb::View::createWindow(options);
    ASSERT_TRUE(view) << SDL_GetError();
    int w = 0, h = 0;
    SDL_GetWindowSize(view->window(), &w, &h);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 911);
    EXPECT_STREQ(SDL_GetWindowTitle(view->window()), "Zembrilo");
    // A window 512 wide for a design 512 wide gives a scale of one.
    EXPECT_NEAR(view->windowFit().scaleX(), 1.0f, 1e-6f);
}
