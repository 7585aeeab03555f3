// Tests of progress bars, clipping nodes and the vertical scroll view.
#include "platform/core/ClippingNode.h"
#include "platform/core/ProgressBar.h"
#include "platform/core/ScrollView.h"

#include "platform/core/Scene.h"
#include "platform/core/SpriteFrameCache.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using namespace zb;

class WidgetsTest : public zbtest::EngineTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("frames/hd.plist"));
    }
};

TEST_F(WidgetsTest, AProgressBarShowsItsShareInItsDirection) {
    auto bar = ProgressBar::create(Sprite::createWithSpriteFrameName("button.png")); // 110 x 60
    EXPECT_EQ(bar->getContentSize(), Size(110, 60));
    struct Case {
        ProgressBar::Direction direction;
        float percentage;
        Rect shown;
    } cases[] = {
        {ProgressBar::Direction::LeftToRight, 50, {0, 0, 55, 60}},
        {ProgressBar::Direction::RightToLeft, 20, {88, 0, 22, 60}},
        {ProgressBar::Direction::BottomToTop, 25, {0, 0, 110, 15}},
        {ProgressBar::Direction::TopToBottom, 100, {0, 0, 110, 60}},
        {ProgressBar::Direction::LeftToRight, 140, {0, 0, 110, 60}}, // clamped
        {ProgressBar::Direction::LeftToRight, -5, {0, 0, 0, 60}},
    };
    for (const auto& c : cases) {
        bar->setDirection(c.direction);
        bar->setPercentage(c.percentage);
        EXPECT_EQ(bar->getVisibleRect(), c.shown) << c.percentage;
    }
}

TEST_F(WidgetsTest, AProgressBarFillsOverTime) {
    auto bar = ProgressBar::create(Sprite::createWithSpriteFrameName("button.png"));
    env.scene()->addChild(bar);
    bar->setPercentage(20);
    bar->runAction(ProgressTo::create(1.0f, 100));
    env.run(0.5);
    EXPECT_NEAR(bar->getPercentage(), 60.0f, 1e-3f);
    env.run(0.5);
    EXPECT_EQ(bar->getPercentage(), 100.0f);
    bar->runAction(ProgressFromTo::create(0.2f, 100, 0));
    env.run(0.2);
    EXPECT_EQ(bar->getPercentage(), 0.0f);
}

TEST_F(WidgetsTest, AClippingNodeHidesHitsOutsideItsStencil) {
    // The board's mask: children show only over the stencil's cells.
    auto stencil = Node::create();
    auto cellA = Node::create();
    cellA->setContentSize({88, 88});
    auto cellB = Node::create();
    cellB->setContentSize({88, 88});
    cellB->setPosition(176, 0);
    stencil->addChild(cellA);
    stencil->addChild(cellB);
    auto clip = ClippingNode::create(stencil);
    clip->setPosition(100, 100);
    env.scene()->addChild(clip);
    auto piece = Node::create();
    piece->setContentSize({264, 88});
    clip->addChild(piece);

    struct Case {
        Vec2 at;
        bool normal, inverted;
    } cases[] = {
        {{140, 140}, true, false},  // over cell A
        {{230, 140}, false, true},  // the gap between the cells
        {{320, 140}, true, false},  // over cell B
        {{500, 140}, false, false}, // off the piece altogether
    };
    for (const auto& c : cases) {
        clip->setInverted(false);
        EXPECT_EQ(piece->hitTest(c.at), c.normal) << c.at.x;
        clip->setInverted(true);
        EXPECT_EQ(piece->hitTest(c.at), c.inverted) << c.at.x;
    }
    // A hidden stencil node no longer counts.
    clip->setInverted(false);
    cellB->setVisible(false);
    EXPECT_FALSE(piece->hitTest({320, 140}));
    EXPECT_EQ(stencil->getParent(), clip.get());
    EXPECT_EQ(clip->getChildrenCount(), 1u) << "the stencil is not a child";
}

TEST_F(WidgetsTest, AStencilFollowsItsClippingNodeAndLetsGoOfIt) {
    auto stencil = Sprite::createWithSpriteFrameName("dot.png"); // 8 x 8, centred
    {
        auto clip = ClippingNode::create(stencil);
        clip->setPosition(50, 50);
        clip->setScale(2.0f);
        EXPECT_TRUE(clip->stencilContains({50 + 7, 50 + 7}));
        EXPECT_FALSE(clip->stencilContains({50 + 9, 50}));
        auto other = ClippingNode::create(stencil); // already in use: refused
        EXPECT_EQ(other->getStencil(), nullptr);
    }
    EXPECT_EQ(stencil->getParent(), nullptr);
}

class ScrollTest : public zbtest::EngineTest {
protected:
    void SetUp() override {
        m_pView = ScrollView::create(Size(512, 911));
        m_pView->setInnerContainerSize(Size(512, 3000));
        env.scene()->addChild(m_pView);
    }
    Ptr<ScrollView> m_pView;
};

TEST_F(ScrollTest, TheOffsetStaysInsideTheContainer) {
    EXPECT_EQ(m_pView->getMinContainerOffset(), Vec2(0, 911 - 3000));
    EXPECT_EQ(m_pView->getMaxContainerOffset(), Vec2(0, 0));
    m_pView->setContentOffset({40, -1000});
    EXPECT_EQ(m_pView->getContentOffset(), Vec2(0, -1000));
    m_pView->setContentOffset({0, 500});
    EXPECT_EQ(m_pView->getContentOffset(), Vec2(0, 0));
    m_pView->setContentOffset({0, -5000});
    EXPECT_EQ(m_pView->getContentOffset(), Vec2(0, 911 - 3000));
    // A container shorter than the window sits at its top.
    m_pView->setInnerContainerSize(Size(512, 400));
    EXPECT_EQ(m_pView->getContentOffset(), Vec2(0, 511));
}

TEST_F(ScrollTest, DraggingScrollsAndTellsADragFromATap) {
    m_pView->setContentOffset({0, -1000});
    int scrolls = 0;
    m_pView->setScrollCallback([&](ScrollView*) { ++scrolls; });
    env.drag({200, 300}, {200, 500}, 4);
    EXPECT_EQ(m_pView->getContentOffset(), Vec2(0, -800));
    EXPECT_TRUE(m_pView->isTouchMoved());
    EXPECT_FALSE(m_pView->isDragging());
    EXPECT_EQ(scrolls, 4);

    env.drag({200, 300}, {203, 302}, 1);
    EXPECT_FALSE(m_pView->isTouchMoved());

    m_pView->setTouchEnabled(false);
    env.drag({200, 500}, {200, 300}, 2);
    EXPECT_EQ(m_pView->getContentOffset(), Vec2(0, -798));
}

TEST_F(ScrollTest, OnlyWhatIsInsideTheWindowCanBeHit) {
    auto level = Node::create();
    level->setContentSize({60, 60});
    level->setPosition(100, 1500);
    m_pView->getContainer()->addChild(level);
    EXPECT_FALSE(level->hitTest({120, 1520})) << "still below the window's top edge when not scrolled";
    m_pView->setContentOffset({0, -1000});
    EXPECT_TRUE(level->hitTest({120, 520}));
    m_pView->setContentOffsetInDuration({0, -1400}, 0.5f);
    env.run(0.5);
    EXPECT_EQ(m_pView->getContentOffset(), Vec2(0, -1400));
    EXPECT_TRUE(level->hitTest({120, 120}));
}

} // namespace
