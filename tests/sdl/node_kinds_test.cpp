// Drawing of labels, bars, clipping nodes, the scroll view's window, particle effects and skeletons.
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/View.h"

#include "platform/core/BitmapFont.h"
#include "platform/core/ClippingNode.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Label.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/ProgressBar.h"
#include "platform/core/Scene.h"
#include "platform/core/ScrollView.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/Sprite.h"
#include "platform/core/SpriteFrameCache.h"
#include "platform/core/Widget.h"

#include "SdlTestEnv.h"

#include <gtest/gtest.h>

#include <fstream>

using zb::Ptr;
using zbtest::Rgba;

namespace {

// Builds small node trees, draws them through the whole SDL scene path into an offscreen view and
// judges the result by reading single pixels back. A test makes its nodes, calls render() on the
// root and then asks lit() about points in design coordinates, whose y grows upwards. The fixture
// owns the chain from view to texture cache, picture book and renderer, while frames, fonts,
// skeletons and the asset root live in process-wide singletons that TearDown resets. Animated
// nodes are stepped with update() before the render() that is to show them.
class NodeKindsTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests use m_view and what
    // is built on it without checking again.
    void SetUp() override {
        zbtest::startSdlVideo();
        ASSERT_TRUE(zbtest::writePng(m_dir.file("red.png"), 8, 8, Rgba{255, 0, 0, 255}));
        ASSERT_TRUE(zbtest::writePng(m_dir.file("white.png"), 8, 8, Rgba{255, 255, 255, 255}));
        zb::FileUtils::getInstance().setAssetRoot(m_dir.path());
        // At this size one design unit is one pixel, so expected positions can be written as plain
        // pixel distances and lit() only has to turn y round.
        m_view = zb::View::createOffscreen(512, 911);
        ASSERT_TRUE(m_view);
        // The lookup runs when the cache calls it, not here, so it follows the asset root in force
        // at that moment.
        m_textures = std::make_unique<zb::TextureCache>(m_view->renderer(), [](const std::string& name) {
            return zb::FileUtils::getInstance().fullPathForFilename(name);
        });
        m_painter = std::make_unique<zb::Painter>(m_view->renderer());
        // Picture names are looked up in SpriteFrameCache, so a test that draws a skeleton has to
        // add the frames there first.
        m_pictures = std::make_unique<zb::PictureBook>(*m_textures, zb::PictureBook::findInFrameCache);
        m_renderer = std::make_unique<zb::SceneRenderer>(*m_painter, *m_textures, *m_pictures);
    }
    // The caches outlive the fixture. Left filled, they would hand a frame, font or skeleton of
    // one test to the next one that uses the same name.
    void TearDown() override {
        zb::SpriteFrameCache::getInstance().removeSpriteFrames();
        zb::BitmapFontCache::getInstance().clear();
        zb::SkeletonDataCache::getInstance().clear();
        zb::FileUtils::getInstance().setAssetRoot("");
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // loader opens it.
    void write(const std::string& name, const std::string& text) { std::ofstream(m_dir.file(name)) << text; }
    // Stretches the whole 8 x 8 page to size x size units. The last argument is texels per unit:
    // for size 40 it is 8 / 40 = 0.2, and 8 texels / 0.2 give 40 units. The position is the
    // centre, so size 40 at (120, 120) covers 100..140 both ways.
    Ptr<zb::Sprite> square(const std::string& page, float size, float x, float y) {
        auto frame = zb::make<zb::SpriteFrame>(page, page, zb::Rect(0, 0, 8, 8), false, zb::Vec2(0, 0),
                                               zb::Size(size, size), 8.0f / size);
        auto s = zb::Sprite::createWithSpriteFrame(frame.get());
        s->setPosition(x, y);
        return s;
    }
    // Draws one complete frame on black. endFrame() runs once per call, so one render() is one
    // frame to the renderer; the particle test relies on this when it expects an effect to be
    // dropped after a single render without it.
    void render(zb::Node* root) {
        SDL_SetRenderDrawColor(m_view->renderer(), 0, 0, 0, 255);
        SDL_RenderClear(m_view->renderer());
        m_painter->begin(m_view->pixelFit());
        m_renderer->drawTree(root);
        m_painter->end();
        m_renderer->endFrame();
    }
    // A y of 120 reads pixel row 911 - 120 = 791. The channels must add up to more than 60 of 765,
    // so a faint smoothed edge counts as dark while pure red, at 255, counts as lit.
    bool lit(float x, float y) {
        const Rgba p =
            zbtest::readPixel(m_view->renderer(), static_cast<int>(x), static_cast<int>(911.0f - y));
        return p.r + p.g + p.b > 60;
    }

    // Members are destroyed from the last to the first: the renderer goes before the painter,
    // textures and pictures it was given by reference, and the textures go before the view whose
    // SDL renderer they belong to. Keep that order when adding a member.
    zbtest::TempDir m_dir;
    std::unique_ptr<zb::View> m_view;
    std::unique_ptr<zb::TextureCache> m_textures;
    std::unique_ptr<zb::Painter> m_painter;
    std::unique_ptr<zb::PictureBook> m_pictures;
    std::unique_ptr<zb::SceneRenderer> m_renderer;
};

} // namespace

TEST_F(NodeKindsTest, LabelsDrawTheirGlyphsFromTheFontPage) {
    // One glyph, "I": the left half of the white page, 4 x 8 pixels, advancing 6.
    write("digits.fnt", "info face=\"t\" size=8\ncommon lineHeight=8 base=8 scaleW=8 scaleH=8 pages=1\n"
                        "page id=0 file=\"white.png\"\nchars count=1\n"
                        "char id=73 x=0 y=0 width=4 height=8 xoffset=0 yoffset=0 xadvance=6 page=0\n");
    auto scene = zb::Scene::create();
    auto label = zb::Label::createWithBMFont("digits.fnt", "III");
    ASSERT_NE(label->getFont(), nullptr);
    label->setAnchorPoint(zb::Vec2(0, 0));
    label->setPosition(100, 100);
    label->setScale(4.0f);
    scene->addChild(label);
    render(scene.get());
    for (int glyph = 0; glyph < 3; ++glyph) {
        // At scale 4 the advance of 6 becomes 24 units and the glyph's width of 4 becomes 16.
        // Glyph 1 therefore covers 124..140: 132 is lit, and 144 lies in the gap before the next
        // glyph at 148.
        const float left = 100 + glyph * 24;
        EXPECT_TRUE(lit(left + 8, 116)) << "glyph " << glyph;
        EXPECT_FALSE(lit(left + 20, 116)) << "the gap after glyph " << glyph;
    }
    // The third glyph ends at 148 + 16 = 164, so this point is well past the string.
    EXPECT_FALSE(lit(200, 116));
}

TEST_F(NodeKindsTest, BarsShowTheirShareInTheirDirection) {
    // A direction and share with one point that must be lit and one that must stay dark. 25 % of
    // 40 is 10 units: left to right fills 100..110, so 105 is lit and 115 dark, and right to left
    // fills 130..140. At 50 % the vertical bars end at 120, with the dark probe 5 units beyond.
    struct BarCase {
        zb::ProgressBar::Direction direction;
        float percent;
        float litX, litY, darkX, darkY;
    };
    // A 40 x 40 bar at (100, 100)..(140, 140).
    const BarCase cases[] = {
        {zb::ProgressBar::Direction::LeftToRight, 25, 105, 120, 115, 120},
        {zb::ProgressBar::Direction::RightToLeft, 25, 135, 120, 125, 120},
        {zb::ProgressBar::Direction::BottomToTop, 50, 120, 105, 120, 125},
        {zb::ProgressBar::Direction::TopToBottom, 50, 120, 135, 120, 115},
    };
    for (const BarCase& c : cases) {
        auto scene = zb::Scene::create();
        auto bar = zb::ProgressBar::create(square("white.png", 40, 0, 0));
        bar->setAnchorPoint(zb::Vec2(0, 0));
        bar->setPosition(100, 100);
        bar->setDirection(c.direction);
        bar->setPercentage(c.percent);
        scene->addChild(bar);
        render(scene.get());
        EXPECT_TRUE(lit(c.litX, c.litY)) << static_cast<int>(c.direction);
        EXPECT_FALSE(lit(c.darkX, c.darkY)) << static_cast<int>(c.direction);
    }
    auto scene = zb::Scene::create();
    // No percentage is set, so this checks the share a new bar starts with.
    auto empty = zb::ProgressBar::create(square("white.png", 40, 0, 0));
    empty->setPosition(120, 120);
    scene->addChild(empty);
    render(scene.get());
    EXPECT_FALSE(lit(120, 120)) << "0 % shows nothing";
}

TEST_F(NodeKindsTest, ClippingNodesShowChildrenInsideOrOutsideTheirStencil) {
    // Both passes probe the same points and expect opposite answers, so a clip that ignored the
    // inverted flag would fail one of them.
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        auto scene = zb::Scene::create();
        auto stencil = zb::Node::create();
        auto hole = zb::Node::create();
        hole->setContentSize(zb::Size(20, 20));
        hole->setPosition(110, 110); // lower-left corner: the anchor of a plain node is (0, 0)
        stencil->addChild(hole);
        auto hidden = zb::Node::create();
        hidden->setContentSize(zb::Size(100, 100));
        hidden->setVisible(false); // an invisible stencil node adds nothing
        stencil->addChild(hidden);
        auto clip = zb::ClippingNode::create(stencil);
        clip->setInverted(inverted);
        clip->addChild(square("white.png", 40, 120, 120)); // covers 100..140
        scene->addChild(clip);
        render(scene.get());
        EXPECT_EQ(lit(120, 120), !inverted) << "inside the stencil";
        // (104, 104) is covered by the child but lies 6 units short of the hole, which spans
        // 110..130.
        EXPECT_EQ(lit(104, 104), inverted) << "outside the stencil";
        // Inverting shows more of the child, not more than the child: beyond 140 there is nothing
        // to draw in either pass.
        EXPECT_FALSE(lit(160, 160)) << "outside the child";
    }
}

TEST_F(NodeKindsTest, ScrollViewShowsOnlyItsWindow) {
    auto scene = zb::Scene::create();
    // Once placed at (100, 100), the window spans x 100..200 and y 100..150 in the world.
    auto view = zb::ScrollView::create(zb::Size(100, 50));
    view->setPosition(100, 100);
    view->setInnerContainerSize(zb::Size(100, 300));
    view->getContainer()->addChild(square("white.png", 40, 50, 60)); // container space
    view->setContentOffset(zb::Vec2(0, 0));
    scene->addChild(view);
    render(scene.get());
    // The expected place is worked out from the offset the view reports, so the checks follow
    // whatever offset it has settled on. With an offset of 0 the centre is at 160 and the item
    // spans 140..180.
    const zb::Vec2 offset = view->getContentOffset();
    const float itemY = 100 + offset.y + 60; // the item's centre in the world
    ASSERT_GT(itemY - 20, 100.0f - 20.0f);
    // Whatever part of the 40 x 40 item lies in the window (y 100..150) shows; nothing above it.
    int shown = 0, cut = 0;
    // The samples stay 2 units inside the item's edges. For a centre at 160 they are 142, 148 and
    // so on up to 178: the first two lie in the window, the other five are cut off.
    for (float y = itemY - 18; y <= itemY + 18; y += 6) {
        const bool inWindow = y > 101 && y < 149;
        EXPECT_EQ(lit(150, y), inWindow) << y;
        (inWindow ? shown : cut) += 1;
    }
    // Both counts must be above zero, or the loop would have looked at only one side of the border
    // and proved nothing about the clipping.
    EXPECT_GT(shown, 0) << "the item reaches into the window (offset " << offset.y << ")";
    EXPECT_GT(cut, 0) << "and out of it";
}

TEST_F(NodeKindsTest, ParticlesAreEmittedMoveWithTheEffectsTimeAndDie) {
    zb::ParticleConfig c;
    c.duration = 0.5f;
    c.maxParticles = 50;
    c.lifespan = 0.5f;
    // Sixty a second for 0.5 s makes 30 particles, below the maximum of 50, so the maximum does
    // not shape the count. The lifespan equals the emission time, so the first particle lives
    // until about the time the last is born.
    c.emissionRate = 60.0f;
    c.speed = 100.0f;
    c.angle = 90.0f;
    c.startSize = c.finishSize = 6.0f;
    c.textureFileName = "white.png";
    c.blendDestination = 1;
    auto scene = zb::Scene::create();
    auto effect = zb::ParticleSystem::createWithConfig(c);
    effect->setPosition(256, 300);
    scene->addChild(effect);

    size_t most = 0;
    // update() moves the effect's clock and the renderer holds the particles, so both calls are
    // needed in each step. 30 steps of 1/60 s cover the whole emission time.
    for (int frame = 0; frame < 30; ++frame) {
        effect->update(1.0f / 60.0f);
        render(scene.get());
        const auto* alive = m_renderer->particles().particlesOf(effect.get());
        ASSERT_NE(alive, nullptr);
        most = std::max(most, alive->size());
        for (const auto& p : *alive) {
            // Particle positions already contain the effect's own place, (256, 300).
            EXPECT_GE(p.y, 300.0f) << "shot upwards";
            EXPECT_NEAR(p.x, 256.0f, 1e-3f);
        }
    }
    // The tolerance of 1 leaves room for rounding at the two ends of the half second.
    EXPECT_NEAR(static_cast<double>(most), 30.0, 1.0) << "sixty a second for half a second";
    // At 100 units a second a particle reaches 330 after 0.3 s. Births 1/60 s apart leave about
    // 1.7 units between particles 6 units wide, so the column has no gap at the probe.
    EXPECT_TRUE(lit(256, 330)) << "particles on their way up";
    // One more second is twice the lifespan, enough for the last particle to expire.
    for (int frame = 0; frame < 60; ++frame) {
        effect->update(1.0f / 60.0f);
        render(scene.get());
    }
    // The effect is still in the scene, so its list exists and is empty; a null list is expected
    // only after a frame without the effect.
    EXPECT_TRUE(m_renderer->particles().particlesOf(effect.get())->empty()) << "all lived their life";
    EXPECT_FALSE(lit(256, 330));

    // The local pointer still holds the effect, so its entry goes because a frame was drawn
    // without it, not because it was destroyed.
    scene->removeAllChildren();
    render(scene.get());
    EXPECT_EQ(m_renderer->particles().particlesOf(effect.get()), nullptr)
        << "an effect no longer drawn is let go";
}

TEST_F(NodeKindsTest, SkeletonsDrawTheirPartsPosedByTheAnimation) {
    // The skeleton's part asks for "body.png", which this frame maps to the white page; 8 texels /
    // 0.4 give a square of 20 units.
    zb::SpriteFrameCache::getInstance().addSpriteFrame(zb::make<zb::SpriteFrame>(
        "body.png", "white.png", zb::Rect(0, 0, 8, 8), false, zb::Vec2(0, 0), zb::Size(20, 20), 0.4f));
    write("walker.ExportJson",
          R"({"format": "zembrilo-skeleton", "version": 1, "name": "walker", "size": [100, 100],
              "parts": [{"name": "body", "picture": "body.png", "x": 0, "y": 0}],
              "animations": [{"name": "walk", "duration": 1.0, "loop": true,
                              "tracks": [{"part": "body", "keys": [{"t": 0, "x": -30}, {"t": 1, "x": 30}]}]}]})");
    ASSERT_TRUE(zb::SkeletonDataCache::getInstance().addFile("walker.ExportJson"));
    auto scene = zb::Scene::create();
    auto walker = zb::SkeletonAnimation::create("walker");
    walker->setPosition(256, 400);
    scene->addChild(walker);
    render(scene.get());
    EXPECT_TRUE(lit(256, 400)) << "the rest pose: the body in the middle";

    ASSERT_TRUE(walker->play("walk"));
    // 16 steps are about 0.267 s, which puts the body at 256 - 30 + 60 * 0.267 = 242, covering
    // 232..252.
    for (int i = 0; i < 16; ++i) {
        walker->update(1.0f / 60.0f);
    }
    // Taking the time from the node keeps the rounding of the summed steps out of the expected
    // position.
    const double t = walker->getCurrentTime();
    ASSERT_GT(t, 0.1);
    render(scene.get());
    const float x = 256.0f - 30.0f + 60.0f * static_cast<float>(t);
    EXPECT_TRUE(lit(x, 400)) << "at " << x;
    // This point is near 257, inside the 246..266 that the rest pose covers, so the check also
    // fails if the animation is not applied.
    EXPECT_FALSE(lit(x + 15, 400));
    EXPECT_FALSE(lit(x - 15, 400));
}

TEST_F(NodeKindsTest, SkeletonBonesStandInTheirParentsAndKeysSetTheirValues) {
    zb::SpriteFrameCache::getInstance().addSpriteFrame(zb::make<zb::SpriteFrame>(
        "bone.png", "white.png", zb::Rect(0, 0, 8, 8), false, zb::Vec2(0, 0), zb::Size(20, 20), 0.4f));
    // The box's anchor is its bottom middle: the root bone stands 40 left of the node's place, its
    // hat 30 above it; the walk moves the body from x -40 to 40; the hatter's hat loses its picture
    // half-way.
    write(
        "hatter.ExportJson",
        R"({"format": "zembrilo-skeleton", "version": 1, "name": "hatter", "size": [100, 100], "anchor": [0.5, 0],
              "bones": [{"name": "body", "parent": "", "x": -40, "y": 0, "image": "bone.png", "z": 2},
                        {"name": "hat", "parent": "body", "x": 0, "y": 30, "image": "bone.png", "z": 1}],
              "animations": [{"name": "walk", "duration": 1.0, "loop": false,
                              "tracks": [{"bone": "body", "keys": [{"t": 0, "x": -40}, {"t": 1, "x": 40}]},
                                         {"bone": "hat", "keys": [{"t": 0.5, "image": ""}]}]}]})");
    write(
        "tree.ExportJson",
        R"({"format": "zembrilo-skeleton", "version": 1, "name": "tree", "size": [100, 100], "anchor": [0.5, 0],
              "bones": [{"name": "body", "parent": "", "x": -40, "y": 0, "image": "bone.png"},
                        {"name": "hat", "parent": "body", "x": 0, "y": 30, "image": "bone.png"}],
              "animations": [{"name": "walk", "duration": 1.0,
                              "tracks": [{"bone": "body", "keys": [{"t": 0, "x": -40}, {"t": 1, "x": 40}]}]}]})");
    ASSERT_TRUE(zb::SkeletonDataCache::getInstance().addFile("tree.ExportJson"));
    auto scene = zb::Scene::create();
    auto tree = zb::SkeletonAnimation::create("tree");
    tree->setPosition(256, 400);
    scene->addChild(tree);
    render(scene.get());
    EXPECT_TRUE(lit(216, 400)) << "the body at the anchor, 40 to the left";
    EXPECT_TRUE(lit(216, 430)) << "the hat 30 above its parent";
    // Body and hat are 20 units high, so they cover 390..410 and 420..440, and 415 falls between
    // them.
    EXPECT_FALSE(lit(216, 415));
    EXPECT_FALSE(lit(256, 400));

    ASSERT_TRUE(tree->play("walk", 0));
    // 45 steps are about 0.75 s, so x is 256 - 40 + 80 * 0.75 = 276. Were the key added to the
    // bone's rest x of -40 instead of replacing it, the body would stand at 236 and 276 would stay
    // dark.
    for (int i = 0; i < 45; ++i) {
        tree->update(1.0f / 60.0f);
    }
    const float x = 256.0f - 40.0f + 80.0f * static_cast<float>(tree->getCurrentTime());
    render(scene.get());
    EXPECT_TRUE(lit(x, 400)) << "the key sets the body's x: " << x;
    // The hat has no track in this skeleton, so only its parent can have moved it.
    EXPECT_TRUE(lit(x, 430)) << "the hat goes with its parent";
    EXPECT_FALSE(lit(216, 400));

    ASSERT_TRUE(zb::SkeletonDataCache::getInstance().addFile("hatter.ExportJson"));
    auto hatter = zb::SkeletonAnimation::create("hatter");
    hatter->setPosition(256, 600);
    // The tree leaves first so that the pixels below come from the hatter alone.
    scene->removeAllChildren();
    scene->addChild(hatter);
    ASSERT_TRUE(hatter->play("walk", 0));
    // About 0.75 s is past the hat's key at 0.5 and before the walk ends at 1.
    for (int i = 0; i < 45; ++i) {
        hatter->update(1.0f / 60.0f);
    }
    render(scene.get());
    const float hx = 256.0f - 40.0f + 80.0f * static_cast<float>(hatter->getCurrentTime());
    // A lit body shows that the skeleton was drawn at all; without it the dark hat would prove
    // nothing.
    EXPECT_TRUE(lit(hx, 600)) << "the body walks";
    EXPECT_FALSE(lit(hx, 630)) << "the hat's picture was switched to none";
}

TEST_F(NodeKindsTest, PlainTextsWithoutABitmapFontAreSetInATrueTypeFont) {
    auto scene = zb::Scene::create();
    auto text = zb::Text::create("Level 12", "", 20.0f);
    // Makes sure that no bitmap font was picked up, or the TrueType path would go untested.
    ASSERT_EQ(text->getFont(), nullptr);
    text->setPosition(256, 500);
    text->setColor(zb::Color3B(255, 255, 0));
    scene->addChild(text);
    auto hidden = zb::Text::create("", "", 20.0f);
    hidden->setPosition(256, 300);
    scene->addChild(hidden);
    render(scene.get());
    // Some pixels of the string are lit around its centre, none far from it.
    int litPixels = 0, blue = 0;
    // The shapes depend on the font, so 113 x 21 points are counted instead of probing fixed
    // places.
    for (float x = 200; x <= 312; x += 1) {
        for (float y = 490; y <= 510; y += 1) {
            if (lit(x, y)) {
                ++litPixels;
                // Yellow on black has no blue at any coverage, so smoothed edge pixels add 0 as
                // well, while text drawn in white would add a lot.
                blue +=
                    zbtest::readPixel(m_view->renderer(), static_cast<int>(x), static_cast<int>(911 - y)).b;
            }
        }
    }
    EXPECT_GT(litPixels, 50) << "the string is drawn around its position";
    EXPECT_EQ(blue, 0) << "in the text's colour";
    EXPECT_FALSE(lit(256, 530));
    EXPECT_FALSE(lit(150, 500));
}
