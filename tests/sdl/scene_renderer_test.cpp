// Drawing the engine's node tree: placement, drawing order, visibility, opacity, layers, fades.
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/View.h"

#include "platform/core/ClippingNode.h"
#include "platform/core/Director.h"
#include "platform/core/Scene.h"
#include "platform/core/Sprite.h"

#include "SdlTestEnv.h"

#include <gtest/gtest.h>

using zb::Ptr;
using zbtest::Rgba;

namespace {

// Builds small node trees, draws them on an offscreen renderer and reads single pixels back to see
// where each picture landed. SetUp writes the picture files and builds the cache, painter and
// picture book the scene renderer works with; frame() and sprite() make nodes, render() draws a
// tree on black, and at() samples the result. The view is 512 x 911 pixels, so one design point is
// one pixel and the expected edges can be worked out by hand. The fade test draws through the
// Director singleton instead of render().
class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        zbtest::startSdlVideo();
        ASSERT_TRUE(zbtest::writePng(m_dir.file("red.png"), 8, 8, Rgba{255, 0, 0, 255}));
        ASSERT_TRUE(zbtest::writePng(m_dir.file("blue.png"), 8, 8, Rgba{0, 0, 255, 255}));
        // A 40 x 20 page: left half green, right half white, drawn at design scale 2 (20 x 10 points).
        ASSERT_TRUE(zbtest::writePng(m_dir.file("wide.png"), 40, 20, Rgba{255, 255, 255, 255}, true));
        m_view = zb::View::createOffscreen(512, 911);
        ASSERT_TRUE(m_view);
        // Picture names resolve into the test's own folder, so only the files written above can be
        // loaded.
        m_textures = std::make_unique<zb::TextureCache>(
            m_view->renderer(), [this](const std::string& name) { return m_dir.file(name); });
        m_painter = std::make_unique<zb::Painter>(m_view->renderer());
        m_pictures = std::make_unique<zb::PictureBook>(*m_textures, zb::PictureBook::findInFrameCache);
        m_renderer = std::make_unique<zb::SceneRenderer>(*m_painter, *m_textures, *m_pictures);
    }

    Ptr<zb::SpriteFrame> frame(const std::string& page, float w, float h, float scale = 1.0f) {
        // The size in points is the pixel size divided by scale: 40 x 20 pixels at scale 2 give a
        // 20 x 10 point sprite, while the rectangle stays in page pixels.
        return zb::make<zb::SpriteFrame>(page, page, zb::Rect(0, 0, w, h), false, zb::Vec2(0, 0),
                                         zb::Size(w / scale, h / scale), scale);
    }
    Ptr<zb::Sprite> sprite(const std::string& page, float x, float y) {
        // The 8 x 8 picture is centred on the position, so a sprite at (100, 100) covers 96 to 104
        // both ways unless it is scaled.
        auto s = zb::Sprite::createWithSpriteFrame(frame(page, 8, 8).get());
        s->setPosition(x, y);
        return s;
    }
    void render(zb::Node* root) {
        // The black clear makes an undrawn pixel read as zero in all three colours, which the
        // "nothing here" checks rely on. The tree has to be drawn between begin and end of the
        // painter.
        SDL_SetRenderDrawColor(m_view->renderer(), 0, 0, 0, 255);
        SDL_RenderClear(m_view->renderer());
        m_painter->begin(m_view->pixelFit());
        m_renderer->drawTree(root);
        m_painter->end();
    }
    // The pixel under a design point.
    Rgba at(float x, float y) {
        // Design y grows upwards and pixel rows grow downwards, so y is flipped: the point (93,
        // 93) is read from row 911 - 93 = 818.
        return zbtest::readPixel(m_view->renderer(), static_cast<int>(x), static_cast<int>(911.0f - y));
    }

    // Members are destroyed in reverse order, so the scene renderer goes first, and the view and
    // this folder go last. The cache's name lookup reads m_dir, so the folder must stay declared
    // before the cache.
    zbtest::TempDir m_dir;
    std::unique_ptr<zb::View> m_view;
    std::unique_ptr<zb::TextureCache> m_textures;
    std::unique_ptr<zb::Painter> m_painter;
    std::unique_ptr<zb::PictureBook> m_pictures;
    std::unique_ptr<zb::SceneRenderer> m_renderer;
};

} // namespace

TEST_F(SceneRendererTest, SpritesArePlacedByAnchorPositionScaleAndRotation) {
    auto scene = zb::Scene::create();
    auto centred = sprite("red.png", 100, 100); // anchor in the centre by default
    centred->setScale(2.0f);
    scene->addChild(centred);
    // With the anchor at the lower left corner, the position is that corner: scaled 3 by 1, the
    // picture covers x 300 to 324 and y 300 to 308. The four blue probes sit just inside and just
    // outside those edges.
    auto corner = sprite("blue.png", 300, 300);
    corner->setAnchorPoint(zb::Vec2(0, 0));
    corner->setScale(3.0f, 1.0f);
    scene->addChild(corner);
    auto wide = zb::Sprite::createWithSpriteFrame(frame("wide.png", 40, 20, 2.0f).get());
    wide->setPosition(200, 600);
    wide->setRotation(90.0f); // clockwise: the picture's left half goes up, its top to the right
    scene->addChild(wide);
    render(scene.get());

    EXPECT_EQ(at(93, 93).r, 255);
    EXPECT_EQ(at(107, 107).r, 255);
    EXPECT_EQ(at(90, 100).r, 0) << "16 points wide at scale 2, no more";
    EXPECT_EQ(at(301, 301).b, 255);
    EXPECT_EQ(at(322, 307).b, 255);
    EXPECT_EQ(at(299, 301).b, 0);
    EXPECT_EQ(at(322, 309).b, 0);
    // The 20 x 10 point picture turned upright: 10 wide, 20 tall around (200, 600).
    struct Quarter {
        float x, y;
        int r, g, b;
        const char* what;
    };
    // A clockwise quarter turn takes an offset (x, y) from the centre to (y, -x). The picture's
    // upper left point (-8, 2) therefore lands at (2, 8), which is the first probe, (202, 608).
    const Quarter quarters[] = {{202, 608, 255, 0, 0, "the picture's upper left (red) is now upper right"},
                                {198, 608, 0, 0, 255, "its lower left (blue) is upper left"},
                                {202, 592, 0, 255, 0, "its upper right (green) is lower right"},
                                {198, 592, 255, 255, 255, "its lower right (white) is lower left"}};
    for (const Quarter& q : quarters) {
        const Rgba px = at(q.x, q.y);
        EXPECT_EQ(px.r, q.r) << q.what;
        EXPECT_EQ(px.g, q.g) << q.what;
        EXPECT_EQ(px.b, q.b) << q.what;
    }
    // Upright, the picture covers x 195 to 205. Without the turn it would reach 210 and this point
    // would be painted, so the check also proves the rotation took place.
    EXPECT_EQ(at(207, 600).r + at(207, 600).g + at(207, 600).b, 0) << "only 10 points wide";
}

TEST_F(SceneRendererTest, DrawingOrderFollowsZOrderThenArrivalAndNegativeChildrenGoUnder) {
    auto scene = zb::Scene::create();
    // Blue covers x 96 to 104 and red 100 to 108, so the probe at 102 lies in the overlap. Blue is
    // added first, so only its higher z can put it on top.
    auto blueHigh = sprite("blue.png", 100, 100);
    auto redLow = sprite("red.png", 104, 100);
    scene->addChild(blueHigh, 2);
    scene->addChild(redLow, 1);
    auto first = sprite("red.png", 200, 100);
    auto second = sprite("blue.png", 204, 100);
    scene->addChild(first, 5);
    scene->addChild(second, 5);
    auto parent = sprite("red.png", 300, 100);
    // The parent's space starts at its lower left corner, (296, 96), not at its centre. The child
    // spans x 302 to 310 and shares only 302 to 304 with the parent, which is why the probes are
    // at 302 and 308.
    auto under = sprite("blue.png", 10, 4); // in the parent's space: at (306, 100) in the world
    parent->addChild(under, -1);
    scene->addChild(parent);
    render(scene.get());
    EXPECT_EQ(at(102, 100).b, 255) << "higher z on top";
    EXPECT_EQ(at(202, 100).b, 255) << "equal z: the later one on top";
    EXPECT_EQ(at(302, 100).r, 255) << "a child below zero is under its parent";
    EXPECT_EQ(at(302, 100).b, 0);
    EXPECT_EQ(at(308, 100).b, 255) << "and shows where the parent does not cover it";
}

TEST_F(SceneRendererTest, VisibilityOpacityColourAndColouredLayers) {
    auto scene = zb::Scene::create();
    auto hidden = sprite("red.png", 100, 100);
    // The child lies exactly over its hidden parent, so the one probe at (100, 100) would turn red
    // if either of them were drawn.
    hidden->addChild(sprite("red.png", 4, 4));
    hidden->setVisible(false);
    scene->addChild(hidden);
    auto faded = sprite("red.png", 200, 100);
    faded->setOpacity(128);
    // Placed clear of its parent, which ends at x 204, so the probe at 216 sees the child's own
    // opacity with nothing red beneath it.
    auto child = sprite("red.png", 20, 4); // at (216, 100) in the world
    faded->addChild(child);
    scene->addChild(faded);
    auto own = sprite("red.png", 300, 100);
    own->setOpacity(128);
    own->setCascadeOpacityEnabled(false);
    own->addChild(sprite("red.png", 20, 4));
    scene->addChild(own);
    auto tinted = zb::Sprite::createWithSpriteFrame(frame("red.png", 8, 8).get());
    tinted->setPosition(400, 100);
    tinted->setColor(zb::Color3B(128, 255, 255));
    scene->addChild(tinted);
    // The layer grows up and right from its position, covering x 100 to 150 and y 400 to 430.
    // Centred on that position it would end at y 415 and miss the probe at (120, 420).
    auto layer = zb::LayerColor::create(zb::Color3B(0, 200, 0), 255);
    layer->setContentSize(zb::Size(50, 30));
    layer->setPosition(100, 400);
    scene->addChild(layer);
    render(scene.get());

    EXPECT_EQ(at(100, 100).r, 0) << "hidden, with its children";
    EXPECT_NEAR(at(200, 100).r, 128, 2);
    EXPECT_NEAR(at(216, 100).r, 128, 2) << "opacity passes on to children";
    EXPECT_EQ(at(316, 100).r, 255) << "unless the parent keeps it to itself";
    EXPECT_NEAR(at(400, 100).r, 128, 2) << "the colour tints the picture";
    EXPECT_EQ(at(120, 420).g, 200);
    EXPECT_EQ(at(160, 420).g, 0);
}

TEST_F(SceneRendererTest, SceneFadeDrawsTheFadeColourOverTheScene) {
    zb::Director& director = zb::Director::getInstance();
    // The director is one shared instance, so it is reset before use and again at the end, to keep
    // scenes and a running fade from passing between tests.
    director.reset();
    auto scene = zb::Scene::create();
    scene->addChild(sprite("red.png", 100, 100));
    director.runWithScene(scene);
    auto next = zb::Scene::create();
    director.replaceScene(next, 1.0f, zb::Color3B(255, 255, 255));
    director.step(1.0 / 60.0);
    // With the step above this makes 16 steps, about 0.27 s of the one-second fade, so the first
    // scene is still the one showing.
    for (int i = 0; i < 15; ++i) {
        director.step(1.0 / 60.0);
    }
    ASSERT_GT(director.getFadeOpacity(), 0);
    // render() draws a bare node tree, without the fade. Here the frame is set up by hand so that
    // drawDirector can draw the scene and the fade together.
    SDL_SetRenderDrawColor(m_view->renderer(), 0, 0, 0, 255);
    SDL_RenderClear(m_view->renderer());
    m_painter->begin(m_view->pixelFit());
    m_renderer->drawDirector(director);
    m_painter->end();
    // No step has run since the drawing, so this is the opacity that was drawn. White at opacity a
    // over black gives a in each channel; over red, green becomes a and red stays at 255.
    const int expected = director.getFadeOpacity();
    EXPECT_NEAR(at(400, 400).g, expected, 2) << "white over black at the fade's opacity";
    EXPECT_NEAR(at(100, 100).r, 255, 3) << "the scene shows under the fade";
    EXPECT_NEAR(at(100, 100).g, expected, 3);
    director.reset();
}

// What the renderer records is what reached the screen: one record per node drawn, in drawing order,
// with its box in design points; hidden, transparent, clipped-away and off-screen nodes are not in it.
TEST_F(SceneRendererTest, RecordsWhatItDrewAsTheDrawList) {
    auto scene = zb::Scene::create();
    auto under = sprite("red.png", 100, 100);
    under->setScale(2.0f);
    under->setName("under");
    scene->addChild(under, -1);
    auto hidden = sprite("blue.png", 200, 200);
    hidden->setVisible(false);
    scene->addChild(hidden);
    auto clear = sprite("blue.png", 220, 200);
    clear->setOpacity(0);
    scene->addChild(clear);
    // Centred at x 900, it lies wholly beyond the 512 points of the view.
    auto far = sprite("blue.png", 900, 200);
    scene->addChild(far);
    // A clip whose stencil is a 10 x 10 square at (300, 300): a sprite inside shows, one outside is cut away.
    auto stencil = zb::Node::create();
    stencil->setContentSize(zb::Size(10, 10));
    stencil->setPosition(300, 300);
    // The clip node stays at the origin, so its children use scene coordinates: the first sprite
    // covers 301 to 309, inside the 300 to 310 square, and the second starts at 396.
    auto clip = zb::ClippingNode::create(stencil);
    auto inside = sprite("blue.png", 305, 305);
    inside->setName("inside");
    clip->addChild(inside);
    auto outside = sprite("blue.png", 400, 400);
    clip->addChild(outside);
    scene->addChild(clip);
    auto half = sprite("red.png", 50, 50);
    half->setOpacity(128);
    scene->addChild(half, 1);

    zb::DrawList draws;
    // The renderer is given the address of a local list, so recording is ended with nullptr while
    // the list still exists.
    m_renderer->recordInto(&draws);
    render(scene.get());
    m_renderer->recordInto(nullptr);

    // Of seven sprites three reach the screen, in z order: "under" at -1, "inside" through the
    // clip at 0 and the half-opaque one at 1. At scale 2 the first box starts at 100 - 8 = 92 and
    // is 16 wide.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].kind, "sprite");
    EXPECT_EQ(draws[0].picture, "red.png");
    EXPECT_EQ(draws[0].name, "under");
    EXPECT_FLOAT_EQ(draws[0].x, 92.0f);
    EXPECT_FLOAT_EQ(draws[0].y, 92.0f);
    EXPECT_FLOAT_EQ(draws[0].w, 16.0f);
    EXPECT_FLOAT_EQ(draws[0].h, 16.0f);
    EXPECT_EQ(draws[1].name, "inside");
    EXPECT_FLOAT_EQ(draws[1].x, 301.0f);
    EXPECT_EQ(draws[2].picture, "red.png");
    // Nodes take opacity from 0 to 255, but a record holds it as a fraction of one.
    EXPECT_NEAR(draws[2].opacity, 128.0f / 255.0f, 1e-4);

    // Not recording: the list is left alone.
    render(scene.get());
    EXPECT_EQ(draws.size(), 3u);
}
