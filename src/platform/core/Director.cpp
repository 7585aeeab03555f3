// The director: scene stack, deferred scene changes and fades, and the frame step.
#include "platform/core/Director.h"

#include "platform/core/Action.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace zb {

namespace {

const Size kDefaultDesignSize(512.0f, 911.0f);

} // namespace

Director::Director()
    : m_winSize(kDefaultDesignSize), m_visibleRect(Vec2(), kDefaultDesignSize),
      m_pClock(std::make_shared<FixedFrameClock>()) {}

Director::~Director() = default;

void Director::setDesignResolutionSize(const Size& size) {
    m_winSize = size;
    m_visibleRect = Rect(Vec2(), size);
}

// -- scenes ------------------------------------------------------------------------------------------

void Director::runWithScene(const Ptr<Scene>& scene) {
    if (!scene) return;
    if (!m_vStack.empty() || m_bInsideFrame) {
        replaceScene(scene);
        return;
    }
    m_vStack.push_back(scene);
    enterTop();
}

void Director::replaceScene(const Ptr<Scene>& scene) {
    if (scene) m_vRequests.push_back({Change::Replace, scene, 0, Color3B::BLACK});
}

void Director::replaceScene(const Ptr<Scene>& scene, float fadeSeconds, const Color3B& color) {
    if (scene) m_vRequests.push_back({Change::Replace, scene, secondsToTicks(fadeSeconds), color});
}

void Director::pushScene(const Ptr<Scene>& scene) {
    if (scene) m_vRequests.push_back({Change::Push, scene, 0, Color3B::BLACK});
}

void Director::popScene() {
    m_vRequests.push_back({Change::Pop, nullptr, 0, Color3B::BLACK});
}

void Director::popToRootScene() {
    m_vRequests.push_back({Change::PopToRoot, nullptr, 0, Color3B::BLACK});
}

Scene* Director::getRunningScene() const {
    return m_vStack.empty() ? nullptr : m_vStack.back().get();
}

uint8_t Director::getFadeOpacity() const {
    if (!m_bFading || m_nFadeTotal <= 0) return 0;
    Ticks half = m_nFadeTotal / 2;
    if (m_nFadeElapsed < half) return static_cast<uint8_t>(255 * m_nFadeElapsed / (half > 0 ? half : 1));
    Ticks rest = m_nFadeTotal - half;
    return static_cast<uint8_t>(255 * (m_nFadeTotal - m_nFadeElapsed) / (rest > 0 ? rest : 1));
}

void Director::enterTop() {
    treeChanged();
    if (Scene* top = getRunningScene())
        if (!top->isRunning()) top->onEnter();
}

void Director::exitTop(bool cleanup) {
    treeChanged();
    if (m_vStack.empty()) return;
    Ptr<Scene> top = m_vStack.back();
    if (top->isRunning()) top->onExit();
    if (cleanup) top->cleanup();
}

void Director::apply(const Request& request) {
    switch (request.change) {
    case Change::Replace:
        if (request.fade > 0 && !m_vStack.empty()) {
            m_bFading = true;
            m_bFadeSwapped = false;
            m_nFadeTotal = request.fade;
            m_nFadeElapsed = 0;
            m_pFadeScene = request.scene;
            m_fadeColor = request.color;
            m_dispatcher.setEnabled(false);
            return;
        }
        exitTop(true);
        if (!m_vStack.empty()) m_vStack.pop_back();
        m_vStack.push_back(request.scene);
        enterTop();
        return;
    case Change::Push:
        exitTop(false);
        m_vStack.push_back(request.scene);
        enterTop();
        return;
    case Change::Pop:
        exitTop(true);
        if (!m_vStack.empty()) m_vStack.pop_back();
        enterTop();
        return;
    case Change::PopToRoot:
        while (m_vStack.size() > 1) {
            exitTop(true);
            m_vStack.pop_back();
        }
        enterTop();
        return;
    }
}

void Director::applyRequests() {
    // A change may ask for more changes (a scene's onEnter); those wait for the next frame.
    std::vector<Request> requests;
    requests.swap(m_vRequests);
    size_t i = 0;
    for (; i < requests.size() && !m_bFading; ++i)
        apply(requests[i]);
    // What was asked after a fade began waits for the fade to end.
    m_vRequests.insert(m_vRequests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(i),
                       requests.end());
}

void Director::advanceFade(Ticks ticks) {
    if (!m_bFading) return;
    m_nFadeElapsed += ticks;
    if (!m_bFadeSwapped && m_nFadeElapsed >= m_nFadeTotal / 2) {
        m_bFadeSwapped = true;
        exitTop(true);
        if (!m_vStack.empty()) m_vStack.pop_back();
        m_vStack.push_back(m_pFadeScene);
        m_pFadeScene.reset();
        enterTop();
    }
    if (m_nFadeElapsed >= m_nFadeTotal) {
        m_bFading = false;
        m_nFadeElapsed = m_nFadeTotal = 0;
        m_dispatcher.setEnabled(true);
    }
}

// -- the frame loop ---------------------------------------------------------------------------------

void Director::setFrameClock(std::shared_ptr<FrameClock> clock) {
    m_pClock = clock ? std::move(clock) : std::make_shared<FixedFrameClock>();
    m_tickCounter.reset();
}

void Director::mainLoop() {
    stepTicks(m_tickCounter.advance(m_pClock->nextFrameSeconds()));
}

void Director::step(double seconds) {
    stepTicks(m_tickCounter.advance(seconds));
}

void Director::stepTicks(Ticks ticks) {
    if (m_bInsideFrame) return; // a callback cannot run a frame inside a frame
    if (m_bPaused) ticks = 0;
    m_bInsideFrame = true;
    ++m_nFrame;
    m_nTotalTicks += ticks;
    m_scheduler.setCurrentFrame(m_nFrame);

    if (ticks > 0) {
        m_scheduler.update(ticks, m_nFrame, ticks);
        if (Scene* scene = getRunningScene()) {
            Ptr<Scene> keep(scene);
            listActiveNodes(scene);
            // The lists are not rebuilt before the frame's nodes are done, so their pointers stay
            // good: a node taken out meanwhile is held in m_vLeftNodes. Indexed, because a node
            // ahead in the order that starts its update is slotted in meanwhile.
            ++m_nNodePhase;
            m_bFrameStartKept = false;
            m_bNodePhase = m_bUpdatePhase = true;
            for (m_nFrameCursor = 0; m_nFrameCursor < m_vTimed.size(); ++m_nFrameCursor) {
                Node* node = m_vTimed[m_nFrameCursor];
                if (node->isRunning() && !node->isPaused()) node->advanceTimers(ticks, m_nFrame);
            }
            m_bUpdatePhase = false;
            // Actions started in this frame wait for the next, so nodes that had none as the
            // frame began have nothing to do here.
            for (size_t i = 0; i < m_vMoving.size(); ++i) {
                Node* node = m_vMoving[i];
                if (node->isRunning() && !node->isPaused())
                    node->passActionTicks(ticks, m_nFrame, m_bLazyActions);
            }
            m_bNodePhase = false;
            m_bFrameStartKept = false;
            if (!m_bOrderDirty)
                for (const auto& node : m_vLeftNodes)
                    if (node->m_nOrderBuild != m_nOrderBuild) unlist(node.get());
            for (auto& node : m_vLeftNodes)
                node.reset(); // may free nodes; none of them can join m_vLeftNodes now
            m_vLeftNodes.clear();
        }
        advanceFade(ticks);
    }
    applyRequests();
    m_bInsideFrame = false;
}

uint64_t Director::skipQuietFrames(uint64_t most) {
    if (m_bInsideFrame || m_bPaused || m_bFading || !m_vRequests.empty() || most == 0) return 0;
    const Ticks frameTicks = kTicksPerFrame;
    const uint64_t first = m_nFrame + 1;
    most = m_scheduler.quietFrames(frameTicks, first, most);
    Scene* scene = getRunningScene();
    if (scene && most > 0) {
        listActiveNodes(scene);
        // The actions answer from what they know, the updates (the board's) look at more, so the
        // actions are asked first: an answer of 0 spares the rest.
        for (size_t i = 0; i < m_vMoving.size() && most > 0; ++i) {
            const Node* node = m_vMoving[i];
            if (node->isRunning() && !node->isPaused())
                most = node->quietActionFrames(frameTicks, first, most);
        }
        for (size_t i = 0; i < m_vTimed.size() && most > 0; ++i) {
            Node* node = m_vTimed[i];
            if (node->isRunning() && !node->isPaused())
                most = node->quietTimedFrames(frameTicks, first, most);
        }
    }
    if (most == 0) return 0;
    // Nothing runs outside code meanwhile, so the tree and the lists stay as they are.
    m_bInsideFrame = true;
    m_scheduler.skipFrames(frameTicks, first, most);
    if (scene) {
        Ptr<Scene> keep(scene);
        for (Node* node : m_vTimed)
            if (node->isRunning() && !node->isPaused()) node->skipTimedFrames(frameTicks, first, most);
        for (Node* node : m_vMoving) {
            if (node->isRunning() && !node->isPaused())
                node->skipActionFrames(frameTicks, first, most, m_bLazyActions);
        }
    }
    m_nFrame += most;
    m_nTotalTicks += static_cast<Ticks>(most) * frameTicks;
    m_scheduler.setCurrentFrame(m_nFrame);
    m_bInsideFrame = false;
    return most;
}

// -- the nodes a frame visits ------------------------------------------------------------------------

// The frame visits, in drawing order, the nodes of the running scene that have work when the
// frame's nodes get their turn; a node without update, timers or actions would do nothing.
void Director::listActiveNodes(Scene* scene) {
    const bool rebuilt = m_bOrderDirty || m_pOrderRoot != scene;
    if (rebuilt) {
        m_vOrder.clear();
        scene->collectOrder(m_vOrder);
        ++m_nOrderBuild;
        for (size_t i = 0; i < m_vOrder.size(); ++i) {
            m_vOrder[i]->m_nOrderBuild = m_nOrderBuild;
            m_vOrder[i]->m_nOrderIndex = i;
        }
        m_pOrderRoot = scene;
        m_bOrderDirty = false;
        m_bActiveDirty = true;
    }
    if (!m_bActiveDirty) return;
    ++m_nActiveBuild;
    if (rebuilt) {
        m_vTimed.clear();
        m_vMoving.clear();
        for (Node* node : m_vOrder) {
            if (node->hasTimedWork()) {
                m_vTimed.push_back(node);
                node->m_nActiveBuild = m_nActiveBuild;
            }
            if (!node->m_vActions.empty()) {
                m_vMoving.push_back(node);
                node->m_nMovingBuild = m_nActiveBuild;
            }
        }
    } else {
        // The lists as they were, less the nodes whose work is over, with the nodes that gained work
        // or joined with work since, in the order's new places.
        size_t kept = 0;
        for (Node* node : m_vTimed)
            if (node->hasTimedWork()) {
                m_vTimed[kept++] = node;
                node->m_nActiveBuild = m_nActiveBuild;
            }
        m_vTimed.resize(kept);
        kept = 0;
        for (Node* node : m_vMoving)
            if (!node->m_vActions.empty()) {
                m_vMoving[kept++] = node;
                node->m_nMovingBuild = m_nActiveBuild;
            }
        m_vMoving.resize(kept);
        for (Node* node : m_vJoining) {
            if (node->hasTimedWork() && node->m_nActiveBuild != m_nActiveBuild) {
                m_vTimed.push_back(node);
                node->m_nActiveBuild = m_nActiveBuild;
            }
            if (!node->m_vActions.empty() && node->m_nMovingBuild != m_nActiveBuild) {
                m_vMoving.push_back(node);
                node->m_nMovingBuild = m_nActiveBuild;
            }
        }
        sortByOrder(m_vTimed);
        sortByOrder(m_vMoving);
    }
    m_vJoining.clear();
    ++m_nJoiningBuild;
    m_bActiveDirty = false;
}

// The lists are short and mostly in order already.
void Director::sortByOrder(std::vector<Node*>& nodes) {
    for (size_t i = 1; i < nodes.size(); ++i) {
        Node* node = nodes[i];
        size_t j = i;
        for (; j > 0 && nodes[j - 1]->m_nOrderIndex > node->m_nOrderIndex; --j)
            nodes[j] = nodes[j - 1];
        nodes[j] = node;
    }
}

// A node of the order that gained work, or joined it with work, is put in the lists by the next
// frame (the frame running now, if any, goes on with the lists it began with).
void Director::listLater(Node* node) {
    if (node->m_nJoiningBuild != m_nJoiningBuild) {
        node->m_nJoiningBuild = m_nJoiningBuild;
        m_vJoining.push_back(node);
    }
    m_bActiveDirty = true;
}

// A node out of the order leaves the lists, so they never name a freed node.
void Director::unlist(Node* node) {
    const auto drop = [node](std::vector<Node*>& nodes) {
        auto it = std::find(nodes.begin(), nodes.end(), node);
        if (it != nodes.end()) nodes.erase(it);
    };
    if (node->m_nActiveBuild == m_nActiveBuild) {
        drop(m_vTimed);
        node->m_nActiveBuild = 0;
    }
    if (node->m_nMovingBuild == m_nActiveBuild) {
        drop(m_vMoving);
        node->m_nMovingBuild = 0;
    }
    if (node->m_nJoiningBuild == m_nJoiningBuild) {
        drop(m_vJoining);
        node->m_nJoiningBuild = 0;
    }
}

namespace {

// The first and the last node of a subtree in drawing order.
const Node* firstDrawn(const Node* node) {
    while (!node->getChildren().empty() && node->getChildren().front()->getLocalZOrder() < 0)
        node = node->getChildren().front().get();
    return node;
}

const Node* lastDrawn(const Node* node) {
    while (!node->getChildren().empty() && node->getChildren().back()->getLocalZOrder() >= 0)
        node = node->getChildren().back().get();
    return node;
}

} // namespace

// Most changes of the tree while it plays are one piece added, taken out or given a new depth in
// its layer: the order is mended where it changed instead of being built again. A child with
// children of its own has the order built again.
void Director::childPlaced(Node* parent, size_t place, bool moved) {
    if (m_bOrderDirty || parent->m_nOrderBuild != m_nOrderBuild) return; // not part of the order
    const std::vector<Ptr<Node>>& children = parent->m_vChildren;
    Node* child = children[place].get();
    const bool listed = child->m_nOrderBuild == m_nOrderBuild;
    if (!child->m_vChildren.empty() || listed != moved) {
        m_bOrderDirty = true;
        return;
    }
    // Its neighbour in drawing order: the sibling drawn before it (its subtree's last node) or
    // the parent, or, below zero, the sibling drawn after it (its subtree's first node) or the parent.
    size_t at = 0;
    if (child->m_nZOrder < 0) {
        const Node* next = parent;
        if (place + 1 < children.size() && children[place + 1]->m_nZOrder < 0)
            next = firstDrawn(children[place + 1].get());
        at = next->m_nOrderIndex;
    } else {
        const Node* previous = parent;
        if (place > 0 && children[place - 1]->m_nZOrder >= 0) previous = lastDrawn(children[place - 1].get());
        at = previous->m_nOrderIndex + 1;
    }
    keepFrameStartOrder();
    const auto order = m_vOrder.begin();
    if (moved) {
        const size_t from = child->m_nOrderIndex;
        if (at > from) --at; // counted without the child itself
        if (at > from)
            std::copy(order + static_cast<std::ptrdiff_t>(from) + 1,
                      order + static_cast<std::ptrdiff_t>(at) + 1, order + static_cast<std::ptrdiff_t>(from));
        else if (at < from)
            std::copy_backward(order + static_cast<std::ptrdiff_t>(at),
                               order + static_cast<std::ptrdiff_t>(from),
                               order + static_cast<std::ptrdiff_t>(from) + 1);
        m_vOrder[at] = child;
        numberOrder(std::min(at, from), std::max(at, from) + 1);
        // A listed node takes its new place in the lists by the next frame.
        if (child->m_nActiveBuild == m_nActiveBuild || child->m_nMovingBuild == m_nActiveBuild)
            m_bActiveDirty = true;
    } else {
        m_vOrder.insert(order + static_cast<std::ptrdiff_t>(at), child);
        child->m_nOrderBuild = m_nOrderBuild;
        child->m_nJoinedPhase = m_bNodePhase ? m_nNodePhase : 0;
        numberOrder(at, m_vOrder.size());
        if (child->hasFrameWork()) listLater(child);
    }
}

void Director::childRemoved(Node* parent, Node* child) {
    if (m_bOrderDirty || parent->m_nOrderBuild != m_nOrderBuild) return;
    if (!child->m_vChildren.empty() || child->m_nOrderBuild != m_nOrderBuild) {
        m_bOrderDirty = true;
        return;
    }
    keepFrameStartOrder();
    const size_t at = child->m_nOrderIndex;
    m_vOrder.erase(m_vOrder.begin() + static_cast<std::ptrdiff_t>(at));
    child->m_nOrderBuild = 0; // no build has that number
    numberOrder(at, m_vOrder.size());
    // The frame running now goes on with its lists; a node taken out meanwhile is held to its end
    // (nodeLeftTree) and leaves them then.
    if (m_bNodePhase) {
        if (child->m_nJoiningBuild == m_nJoiningBuild) {
            m_vJoining.erase(std::find(m_vJoining.begin(), m_vJoining.end(), child));
            child->m_nJoiningBuild = 0;
        }
    } else {
        unlist(child);
    }
}

void Director::numberOrder(size_t from, size_t to) {
    // Four at a time: a piece's new depth renumbers the half of its layer between its places.
    Node* const* const order = m_vOrder.data();
    size_t i = from;
    for (; i + 4 <= to; i += 4) {
        order[i]->m_nOrderIndex = i;
        order[i + 1]->m_nOrderIndex = i + 1;
        order[i + 2]->m_nOrderIndex = i + 2;
        order[i + 3]->m_nOrderIndex = i + 3;
    }
    for (; i < to; ++i)
        order[i]->m_nOrderIndex = i;
}

// Who is still to come in a frame is decided by the order as the nodes began their turn; a change
// of the order in place meanwhile keeps a copy of it first.
void Director::copyFrameStartOrder() {
    m_vFrameStartOrder.assign(m_vOrder.begin(), m_vOrder.end());
    m_bFrameStartKept = true;
}

bool Director::wasListedAtFrameStart(const Node* node) const {
    if (!m_bFrameStartKept) return node->m_nOrderBuild == m_nOrderBuild;
    return std::find(m_vFrameStartOrder.begin(), m_vFrameStartOrder.end(), node) != m_vFrameStartOrder.end();
}

size_t Director::frameStartPlace(const Node* node) const {
    if (!m_bFrameStartKept) return node->m_nOrderIndex;
    return static_cast<size_t>(std::find(m_vFrameStartOrder.begin(), m_vFrameStartOrder.end(), node) -
                               m_vFrameStartOrder.begin());
}

void Director::nodeGainedWork(Node* node, Work work) {
    // A node of the order not in its list yet has the lists built again; one already there keeps
    // its place, the place a rebuild would give it.
    const bool listed = !m_bOrderDirty && node->m_nOrderBuild == m_nOrderBuild;
    if (work == Work::Actions) {
        if (listed && node->m_nMovingBuild != m_nActiveBuild) listLater(node);
        return;
    }
    if (node->m_nActiveBuild == m_nActiveBuild) return;
    if (listed) listLater(node);
    // Timers and actions started now wait for the next frame, but update runs in this one when
    // the node was in the tree as the frame began and its turn is still to come.
    if (work != Work::Update || !m_bUpdatePhase || m_nFrameCursor >= m_vTimed.size()) return;
    if (!wasListedAtFrameStart(node)) return;
    const size_t place = frameStartPlace(node);
    if (place <= frameStartPlace(m_vTimed[m_nFrameCursor])) return;
    auto at =
        std::upper_bound(m_vTimed.begin() + static_cast<std::ptrdiff_t>(m_nFrameCursor) + 1, m_vTimed.end(),
                         place, [this](size_t index, const Node* n) { return index < frameStartPlace(n); });
    m_vTimed.insert(at, node);
    node->m_nActiveBuild = m_nActiveBuild;
}

void Director::nodeLeftTree(Node* node) {
    // Held when the frame's lists may name it: it was in the order as the nodes began their turn.
    if (m_bNodePhase && node->m_nOrderBuild == m_nOrderBuild && node->m_nJoinedPhase != m_nNodePhase)
        m_vLeftNodes.emplace_back(node);
}

void Director::forgetOrder() {
    m_vOrder.clear();
    m_vTimed.clear();
    m_vMoving.clear();
    m_vJoining.clear();
    ++m_nJoiningBuild;
    m_pOrderRoot = nullptr;
    m_bOrderDirty = m_bActiveDirty = true;
    m_bFrameStartKept = false;
}

void Director::setLazyActions(bool lazy) {
    if (m_bLazyActions && !lazy)
        for (const Ptr<Scene>& scene : m_vStack)
            catchUpTree(scene.get());
    m_bLazyActions = lazy;
}

void Director::catchUpTree(Node* node) {
    node->catchUp();
    if (node->m_bCallsOwe) node->payDelayedCalls();
    for (const Ptr<Node>& child : node->getChildren())
        catchUpTree(child.get());
}

void Director::reset() {
    setLazyActions(false);
    forgetOrder();
    m_vRequests.clear();
    m_bFading = m_bFadeSwapped = false;
    m_nFadeTotal = m_nFadeElapsed = 0;
    m_pFadeScene.reset();
    while (!m_vStack.empty()) {
        exitTop(true);
        m_vStack.pop_back();
    }
    m_scheduler.unscheduleAll();
    m_scheduler.setCurrentFrame(0);
    m_dispatcher.reset();
    m_pClock = std::make_shared<FixedFrameClock>();
    m_tickCounter.reset();
    m_nFrame = 0;
    m_nTotalTicks = 0;
    m_bPaused = false;
    m_bInsideFrame = false;
    setDesignResolutionSize(kDefaultDesignSize);
}

} // namespace zb
