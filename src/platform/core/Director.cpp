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

Director& Director::getInstance() {
    static Director s_director;
    return s_director;
}

Director::Director()
    : m_winSize(kDefaultDesignSize), m_visibleRect(Vec2(), kDefaultDesignSize),
      m_pClock(std::make_shared<FixedFrameClock>()) {}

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
    if (m_bOrderDirty || m_pOrderRoot != scene) {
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
    if (m_bActiveDirty) {
        m_vTimed.clear();
        m_vMoving.clear();
        ++m_nActiveBuild;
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
        m_bActiveDirty = false;
    }
}

void Director::nodeGainedWork(Node* node, Work work) {
    if (node->m_nOrderBuild != m_nOrderBuild)
        return; // not in the order built last: joining the tree rebuilds it anyway
    // A node already in its list keeps its place there, the place a rebuild would give it.
    if (work == Work::Actions) {
        if (node->m_nMovingBuild != m_nActiveBuild) m_bActiveDirty = true;
        return;
    }
    if (node->m_nActiveBuild == m_nActiveBuild) return;
    m_bActiveDirty = true;
    // Timers and actions started now wait for the next frame, but update runs in this one when
    // the node was in the tree as the frame began and its turn is still to come.
    if (work != Work::Update || !m_bUpdatePhase || m_nFrameCursor >= m_vTimed.size()) return;
    if (node->m_nOrderIndex <= m_vTimed[m_nFrameCursor]->m_nOrderIndex) return;
    auto at = std::upper_bound(m_vTimed.begin() + static_cast<std::ptrdiff_t>(m_nFrameCursor) + 1,
                               m_vTimed.end(), node->m_nOrderIndex,
                               [](size_t index, const Node* n) { return index < n->m_nOrderIndex; });
    m_vTimed.insert(at, node);
    node->m_nActiveBuild = m_nActiveBuild;
}

void Director::nodeLeftTree(Node* node) {
    if (m_bNodePhase && node->m_nOrderBuild == m_nOrderBuild) m_vLeftNodes.emplace_back(node);
}

void Director::forgetOrder() {
    m_vOrder.clear();
    m_vTimed.clear();
    m_vMoving.clear();
    m_pOrderRoot = nullptr;
    m_bOrderDirty = m_bActiveDirty = true;
}

void Director::setLazyActions(bool lazy) {
    if (m_bLazyActions && !lazy)
        for (const Ptr<Scene>& scene : m_vStack)
            catchUpTree(scene.get());
    m_bLazyActions = lazy;
}

void Director::catchUpTree(Node* node) {
    node->catchUp();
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
