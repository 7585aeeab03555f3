// Tests of the node tree: drawing order, tags and names, parents, removal and ownership.
#include "platform/core/Node.h"

#include "platform/core/Director.h"
#include "platform/core/Scene.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zb::Node;
using zb::Ptr;

std::vector<int> tagsOf(const Node& parent) {
    std::vector<int> tags;
    for (const auto& child : parent.getChildren())
        tags.push_back(child->getTag());
    return tags;
}

Ptr<Node> tagged(int tag) {
    auto node = Node::create();
    node->setTag(tag);
    return node;
}

// Counts its own destruction, so ownership can be checked.
class CountedNode final : public Node {
public:
    explicit CountedNode(int* deaths) : m_pDeaths(deaths) {}
    ~CountedNode() override { ++*m_pDeaths; }
    void onEnter() override {
        Node::onEnter();
        ++m_nEnters;
    }
    void onExit() override {
        ++m_nExits;
        Node::onExit();
    }
    int m_nEnters = 0, m_nExits = 0;

private:
    int* m_pDeaths;
};

using NodeTreeTest = zbtest::EngineTest;

TEST_F(NodeTreeTest, ChildrenAreOrderedByZAndStableAmongEqualZ) {
    auto parent = Node::create();
    // (tag, z) in the order added.
    const std::pair<int, int> adds[] = {{1, 0}, {2, 5}, {3, 0}, {4, -1}, {5, 5}, {6, 0}, {7, -1}};
    for (auto [tag, z] : adds)
        parent->addChild(tagged(tag), z);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{4, 7, 1, 3, 6, 2, 5}));

    // A new z-order puts the child last among its new equals.
    parent->getChildByTag(1)->setLocalZOrder(5);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{4, 7, 3, 6, 2, 5, 1}));
    parent->getChildByTag(5)->setLocalZOrder(-1);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{4, 7, 5, 3, 6, 2, 1}));

    // A new z that leaves the child in its place (2 leads the fives, and 3 lies between 0 and 5)
    // still counts for what comes later: 6 and then 8, given a z of 3, go after it.
    parent->getChildByTag(2)->setLocalZOrder(3);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{4, 7, 5, 3, 6, 2, 1}));
    parent->getChildByTag(6)->setLocalZOrder(3);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{4, 7, 5, 3, 2, 6, 1}));
    parent->addChild(tagged(8), 3);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{4, 7, 5, 3, 2, 6, 8, 1}));
    // The same z again puts a child last among its equals.
    parent->getChildByTag(2)->setLocalZOrder(3);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{4, 7, 5, 3, 6, 8, 2, 1}));
}

TEST_F(NodeTreeTest, DrawingOrderPutsNegativeChildrenBeneathTheirParent) {
    auto root = tagged(0);
    auto below = tagged(1);
    auto above = tagged(2);
    auto belowChild = tagged(11);
    below->addChild(belowChild, 3);
    root->addChild(above, 1);
    root->addChild(below, -2);
    std::vector<Ptr<Node>> order;
    root->collectTree(order);
    std::vector<int> tags;
    for (auto& n : order)
        tags.push_back(n->getTag());
    EXPECT_EQ(tags, (std::vector<int>{1, 11, 0, 2}));
}

TEST_F(NodeTreeTest, LookupByTagAndNameFindsTheFirstMatch) {
    auto parent = Node::create();
    auto a = tagged(7);
    a->setName("Panel_frame");
    auto b = tagged(7);
    auto grandChild = tagged(9);
    grandChild->setName("Button_close");
    b->addChild(grandChild);
    parent->addChild(a);
    parent->addChild(b);
    EXPECT_EQ(parent->getChildByTag(7), a.get());
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByName("Panel_frame"), a.get());
    EXPECT_EQ(parent->getChildByName("Button_close"), nullptr); // only direct children
    EXPECT_EQ(parent->findByName("Button_close"), grandChild.get());
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), b.get());
}

TEST_F(NodeTreeTest, ANodeHasOneParentAndCannotContainItsAncestor) {
    auto first = Node::create();
    auto second = Node::create();
    auto child = Node::create();
    first->addChild(child);
    second->addChild(child);
    EXPECT_EQ(child->getParent(), first.get());
    EXPECT_EQ(second->getChildrenCount(), 0u);

    child->addChild(first); // would make a loop
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    first->addChild(first.get());
    EXPECT_EQ(first->getChildrenCount(), 1u);
    EXPECT_EQ(env.errors().size(), 3u) << "each refusal is reported";
}

TEST_F(NodeTreeTest, TheParentOwnsItsChildren) {
    int deaths = 0;
    auto parent = Node::create();
    {
        auto child = zb::make<CountedNode>(&deaths);
        auto grandChild = zb::make<CountedNode>(&deaths);
        child->addChild(grandChild);
        parent->addChild(child);
    }
    EXPECT_EQ(deaths, 0);

    Node* child = parent->getChildren().front().get();
    child->removeFromParent();
    EXPECT_EQ(deaths, 2); // the child and, with it, the grandchild

    auto kept = zb::make<CountedNode>(&deaths);
    parent->addChild(kept);
    parent->removeAllChildren();
    EXPECT_EQ(deaths, 2) << "a node still held elsewhere survives removal";
    EXPECT_EQ(kept->getParent(), nullptr);
    parent->addChild(kept);
    kept.reset();
    parent.reset();
    EXPECT_EQ(deaths, 3);
}

TEST_F(NodeTreeTest, EnterAndExitFollowTheRunningScene) {
    int deaths = 0;
    auto scene = env.scene();
    auto node = zb::make<CountedNode>(&deaths);
    auto inner = zb::make<CountedNode>(&deaths);
    node->addChild(inner);
    EXPECT_FALSE(node->isRunning());

    scene->addChild(node);
    EXPECT_TRUE(node->isRunning());
    EXPECT_TRUE(inner->isRunning());
    EXPECT_EQ(inner->m_nEnters, 1);

    node->removeFromParentAndCleanup(false);
    EXPECT_FALSE(inner->isRunning());
    EXPECT_EQ(inner->m_nExits, 1);

    auto late = zb::make<CountedNode>(&deaths);
    node->addChild(late); // not in a running tree: no enter yet
    EXPECT_EQ(late->m_nEnters, 0);
    scene->addChild(node);
    EXPECT_EQ(late->m_nEnters, 1);
    EXPECT_EQ(inner->m_nEnters, 2);
    scene->removeAllChildren(); // the nodes count into this test's counter: let them go here
}

TEST_F(NodeTreeTest, DisplayedOpacityAndVisibilityFollowTheParents) {
    auto panel = Node::create();
    auto icon = Node::create();
    panel->addChild(icon);
    panel->setOpacity(128);
    icon->setOpacity(128);
    EXPECT_EQ(icon->getDisplayedOpacity(), 64);
    panel->setCascadeOpacityEnabled(false);
    EXPECT_EQ(icon->getDisplayedOpacity(), 128);

    EXPECT_TRUE(icon->isVisibleInTree());
    panel->setVisible(false);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_FALSE(icon->isVisibleInTree());
}

} // namespace
