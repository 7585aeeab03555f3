// The draw list: what a frame shows, in drawing order, with boxes in design points.
#include "platform/core/DrawList.h"

#include "platform/core/ClippingNode.h"
#include "platform/core/Director.h"
#include "platform/core/Label.h"
#include "platform/core/Layout.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/ScrollView.h"
#include "platform/core/Sprite.h"
#include "platform/core/SpriteFrameCache.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using namespace zb;

class DrawListTest : public zbtest::EngineTest {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so frames that fail to load are
        // reported as such and not as wrong lists.
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("frames/hd.plist"));
    }

    // Pictures and texts of a list, in order.
    static std::vector<std::string> shown(const DrawList& list) {
        std::vector<std::string> out;
        // Gives for example "label:10@score" for a named text, and leaves out the "@" part when
        // there is no name.
        for (const DrawRecord& d : list)
            out.push_back(d.kind + ":" + (d.kind == "label" ? d.text : d.picture) +
                          (d.name.empty() ? "" : "@" + d.name));
        return out;
    }
};

TEST_F(DrawListTest, DrawingOrderPutsChildrenUnderZeroFirstAndLeavesOutWhatShowsNothing) {
    Scene* scene = env.scene();
    auto panel = Sprite::createWithSpriteFrameName("button.png"); // 110 x 60
    panel->setName("panel");
    panel->setPosition(100, 200);
    scene->addChild(panel, 1);
    auto under = Sprite::createWithSpriteFrameName("dot.png");
    under->setName("under");
    // An order below zero puts this child before its parent in the list; the label's order of 2
    // puts that one after it.
    panel->addChild(under, -1);
    auto over = Label::createWithBMFont("fonts/digits.fnt", "10");
    over->setName("score");
    panel->addChild(over, 2);
    // No text, or only characters the font lacks: nothing is drawn.
    panel->addChild(Label::createWithBMFont("fonts/digits.fnt", ""), 3);
    panel->addChild(Label::createWithBMFont("fonts/digits.fnt", "42"), 3);

    struct Left {
        const char* why;
        std::function<void(Node&)> make;
    } left[] = {
        {"hidden", [](Node& n) { n.setVisible(false); }},
        {"transparent", [](Node& n) { n.setOpacity(0); }},
        {"off the design area", [](Node& n) { n.setPosition(-300, 200); }},
        {"above the design area", [](Node& n) { n.setPosition(100, 1200); }},
        {"shrunk to nothing", [](Node& n) { n.setScale(0.0f); }},
    };
    for (const Left& l : left) {
        auto extra = Sprite::createWithSpriteFrameName("button.png");
        extra->setName("extra");
        extra->setPosition(300, 300);
        // Unchanged, the extra sprite would show at (300, 300), and each change alone must keep it
        // out of the list. Moved to x = -300, for instance, its box of width 110 covers -355 to
        // -245.
        l.make(*extra);
        scene->addChild(extra, 0);
        const std::vector<std::string> got = shown(collectDrawList(Director::getInstance()));
        EXPECT_EQ(got, (std::vector<std::string>{"sprite:dot.png@under", "sprite:button.png@panel",
                                                 "label:10@score"}))
            << l.why;
        // Taken out again, so that each round tests only its own change.
        extra->removeFromParent();
    }
    // A sprite without a picture draws nothing, and neither does a plain node.
    scene->addChild(Sprite::create(), 0);
    scene->addChild(Node::create(), 0);
    EXPECT_EQ(collectDrawList(Director::getInstance()).size(), 3u);

    const DrawList list = collectDrawList(Director::getInstance());
    const DrawRecord& p = list[1];
    // The position is the sprite's centre: 100 - 110 / 2 = 45 and 200 - 60 / 2 = 170. The panel is
    // list[1] because its child of order -1 comes first.
    EXPECT_FLOAT_EQ(p.x, 45.0f);
    EXPECT_FLOAT_EQ(p.y, 170.0f);
    EXPECT_FLOAT_EQ(p.w, 110.0f);
    EXPECT_FLOAT_EQ(p.h, 60.0f);
    EXPECT_EQ(list[2].source, "fonts/digits.fnt");
}

TEST_F(DrawListTest, OpacityCascadesAndBoxesFollowScaleAndTheScrollWindowCuts) {
    Scene* scene = env.scene();
    auto group = Node::create();
    group->setOpacity(128);
    group->setScale(2.0f);
    group->setPosition(10, 10);
    scene->addChild(group);
    auto sprite = Sprite::createWithSpriteFrameName("button.png");
    sprite->setAnchorPoint(Vec2(0, 0));
    group->addChild(sprite);
    DrawList list = collectDrawList(Director::getInstance());
    ASSERT_EQ(list.size(), 1u);
    // The sprite's own opacity is not touched; the record carries the 128 of 255 set on its group.
    EXPECT_NEAR(list[0].opacity, 128.0f / 255.0f, 1e-4);
    // Anchored at its lower left corner, the sprite starts right at the group's position, so the
    // scale of 2 changes only its size: 110 x 60 becomes 220 x 120.
    EXPECT_FLOAT_EQ(list[0].x, 10.0f);
    EXPECT_FLOAT_EQ(list[0].w, 220.0f);
    EXPECT_FLOAT_EQ(list[0].h, 120.0f);
    group->removeFromParent();

    // A scroll view shows its content only through its window.
    auto content = Node::create();
    content->setContentSize(Size(200, 2000));
    // The window is 300 high over a content of 2000, so the dot at y = 100 is in view and the one
    // at y = 600 is not.
    auto view = ScrollView::create(Size(200, 300), content);
    view->setPosition(0, 0);
    scene->addChild(view);
    auto inside = Sprite::createWithSpriteFrameName("dot.png");
    inside->setName("inside");
    inside->setPosition(100, 100);
    content->addChild(inside);
    auto beyond = Sprite::createWithSpriteFrameName("dot.png");
    beyond->setName("beyond");
    beyond->setPosition(100, 600); // on the design area, outside the window
    content->addChild(beyond);
    EXPECT_EQ(shown(collectDrawList(Director::getInstance())),
              (std::vector<std::string>{"sprite:dot.png@inside"}));
}

TEST_F(DrawListTest, AnInvertedClipHidesWhatLiesWhollyInOneOfItsStencilsRectangles) {
    // Two 20 x 20 squares at (0, 0) and (100, 0), in a clipping node placed at (50, 50).
    auto stencil = Node::create();
    // The squares are plain nodes with nothing but a size. They draw nothing themselves; their
    // rectangles alone decide what is hidden.
    for (float x : {0.0f, 100.0f}) {
        auto square = Node::create();
        square->setContentSize(Size(20, 20));
        square->setPosition(x, 0);
        stencil->addChild(square);
    }
    auto clip = ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->setPosition(50, 50);
    env.scene()->addChild(clip);
    // dot.png is 16 x 16, anchored on its centre.
    const struct {
        const char* name;
        float x, y;
    } dots[] = {
        {"in_first", 10, 10}, {"in_second", 110, 10}, {"across_the_edge", 20, 10}, {"outside", 60, 60}};
    // A dot reaches 8 points each way from its centre. In x, in_first covers 2 to 18, inside 0 to
    // 20, and in_second 102 to 118, inside 100 to 120; across_the_edge covers 12 to 28, past the
    // edge at 20, so it stays in the list.
    for (const auto& d : dots) {
        auto dot = Sprite::createWithSpriteFrameName("dot.png");
        dot->setName(d.name);
        dot->setPosition(d.x, d.y);
        clip->addChild(dot);
    }
    // A sibling after the clip is not cut by it.
    auto after = Sprite::createWithSpriteFrameName("dot.png");
    after->setName("after");
    // In the scene the first square covers 50 to 70 and this dot 52 to 68, so it would be hidden
    // if the clip still held after its own children.
    after->setPosition(60, 60);
    env.scene()->addChild(after);
    EXPECT_EQ(shown(collectDrawList(Director::getInstance())),
              (std::vector<std::string>{"sprite:dot.png@across_the_edge", "sprite:dot.png@outside",
                                        "sprite:dot.png@after"}));
}

TEST_F(DrawListTest, ALayoutsNodesNameTheirLayoutAndEffectsTheirFile) {
    Scene* scene = env.scene();
    auto layout = LayoutNode::create("layouts/sample.csb");
    ASSERT_TRUE(layout->isLoaded());
    scene->addChild(layout);
    auto effect = ParticleSystem::create("particles/burst.plist");
    effect->setPosition(256, 400);
    // Added after the layout with the same order, so it is drawn last and is the record at
    // list.back().
    scene->addChild(effect);
    const DrawList list = collectDrawList(Director::getInstance());
    ASSERT_FALSE(list.empty());
    bool fromLayout = false;
    for (const DrawRecord& d : list)
        fromLayout = fromLayout || (d.kind == "rect" && d.source == "layouts/sample.csb");
    EXPECT_TRUE(fromLayout) << "the panel's colour is drawn as a rect of its layout";
    EXPECT_EQ(list.back().kind, "particles");
    EXPECT_EQ(list.back().picture, effect->getConfig().textureFileName);
    // Without this, two empty names would pass the comparison above.
    EXPECT_FALSE(list.back().picture.empty());
    EXPECT_EQ(list.back().source, effect->getConfig().path);
}

TEST_F(DrawListTest, TheJsonLineListsEveryMemberAndEscapesTexts) {
    DrawRecord label;
    label.kind = "label";
    label.text = "say \"hi\"\n";
    label.source = "fonts/digits.fnt";
    // The two positions show the rounding: 1.004 is written as 1 and -0.001 as 0, without a minus
    // sign, while the height of 12.5 keeps its fraction.
    label.x = 1.004f;
    label.y = -0.001f;
    label.w = 30.0f;
    label.h = 12.5f;
    label.opacity = 0.5f;
    DrawRecord rect;
    // Only the kind and name are set, so this record shows the defaults, zeros for the box and 1
    // for the opacity, and that empty texts, pictures and sources are left out of the line.
    rect.kind = "rect";
    rect.name = "dim";
    EXPECT_EQ(drawListJson(7, {label, rect}),
              "{\"frame\":7,\"draws\":[{\"kind\":\"label\",\"source\":\"fonts/digits.fnt\",\"text\":\"say "
              "\\\"hi\\\"\\n\",\"x\":1,\"y\":0,\"w\":30,\"h\":12.5,\"opacity\":0.5},"
              "{\"kind\":\"rect\",\"x\":0,\"y\":0,\"w\":0,\"h\":0,\"opacity\":1,\"name\":\"dim\"}]}");
}

} // namespace
