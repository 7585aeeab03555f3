// Tests of placement: parent and world space, anchors, scale, rotation, boxes and hit tests.
#include "platform/core/Node.h"

#include "platform/core/Scene.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using zb::Node;
using zb::Rect;
using zb::Vec2;

constexpr float kEps = 1e-3f;

void expectNear(const Vec2& actual, const Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

struct PlacementCase {
    const char* what;
    Vec2 position;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    Vec2 local;    // a point in the node
    Vec2 inParent; // where it lands in the parent
};

// An 88 x 88 node; rotation is clockwise with y upwards.
const PlacementCase kPlacements[] = {
    {"plain", {10, 20}, {0, 0}, 1, 1, 0, {0, 0}, {10, 20}},
    {"centre anchor", {44, 44}, {0.5f, 0.5f}, 1, 1, 0, {0, 0}, {0, 0}},
    {"centre anchor, far corner", {44, 44}, {0.5f, 0.5f}, 1, 1, 0, {88, 88}, {88, 88}},
    {"scaled around the anchor", {100, 100}, {0.5f, 0.5f}, 2, 0.5f, 0, {88, 88}, {188, 122}},
    {"quarter turn clockwise", {100, 100}, {0.5f, 0.5f}, 1, 1, 90, {88, 44}, {100, 56}},
    {"half turn", {0, 0}, {0, 0}, 1, 1, 180, {10, 5}, {-10, -5}},
    {"flipped by a negative scale", {0, 0}, {1, 0}, -1, 1, 0, {0, 0}, {88, 0}},
};

TEST(NodeSpaceTest, PointsMapToTheParentAndBack) {
    for (const auto& c : kPlacements) {
        auto node = Node::create();
        node->setContentSize({88, 88});
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        expectNear(node->getNodeToParentTransform().apply(c.local), c.inParent, c.what);
        expectNear(node->convertToNodeSpace(c.inParent), c.local, c.what);
    }
}

TEST(NodeSpaceTest, WorldSpaceChainsEveryAncestor) {
    auto board = Node::create();
    board->setPosition(16, 100);
    board->setScale(0.5f);
    auto piece = Node::create();
    piece->setContentSize({88, 88});
    piece->setAnchorPoint({0.5f, 0.5f});
    piece->setPosition(3 * 88 + 44, 2 * 88 + 44); // cell (3, 2)
    board->addChild(piece);

    expectNear(piece->convertToWorldSpaceAR(Vec2()), {16 + 0.5f * 308, 100 + 0.5f * 220}, "centre");
    expectNear(piece->convertToWorldSpace(Vec2()), {16 + 0.5f * 264, 100 + 0.5f * 176}, "corner");
    expectNear(piece->convertToNodeSpaceAR({170, 210}), {0, 0}, "back from the world");
    Rect box = piece->getWorldBoundingBox();
    EXPECT_NEAR(box.size.width, 44, kEps);
    EXPECT_NEAR(box.getMinX(), 148, kEps);
}

TEST(NodeSpaceTest, BoundingBoxCoversATurnedNode) {
    auto node = Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(0, 0);
    node->setRotation(90);
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.size.width, 50, kEps);
    EXPECT_NEAR(box.size.height, 100, kEps);
    EXPECT_NEAR(box.getMidX(), 0, kEps);
    EXPECT_NEAR(box.getMidY(), 0, kEps);
}

TEST(NodeSpaceTest, LayersPlaceTheirCornerButScaleAroundTheCentre) {
    zbtest::TestEnv env;
    auto layer = zb::Layer::create();
    EXPECT_EQ(layer->getContentSize(), zb::Size(512, 911));
    expectNear(layer->convertToWorldSpace(Vec2()), {0, 0}, "unscaled corner");
    layer->setScale(0.5f);
    expectNear(layer->convertToWorldSpace({256, 455.5f}), {256, 455.5f}, "the centre stays put");
    expectNear(layer->convertToWorldSpace(Vec2()), {128, 227.75f}, "the corner moves in");
}

TEST(NodeSpaceTest, HitTestsNeedContentAndVisibility) {
    auto parent = Node::create();
    auto node = Node::create();
    node->setContentSize({88, 88});
    node->setPosition(100, 100);
    parent->addChild(node);
    EXPECT_TRUE(node->hitTest({100, 100}));
    EXPECT_TRUE(node->hitTest({188, 188}));
    EXPECT_FALSE(node->hitTest({189, 150}));
    parent->setVisible(false);
    EXPECT_FALSE(node->hitTest({150, 150}));
    parent->setVisible(true);
    node->setScale(0.0f); // a node scaled to nothing cannot be hit anywhere
    EXPECT_FALSE(node->hitTest({50, 50}));
    EXPECT_FALSE(node->hitTest({100, 100}));
}

} // namespace
