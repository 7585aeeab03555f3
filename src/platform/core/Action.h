// The base of timed actions run on nodes, advanced in exact ticks.
#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <limits>

namespace zb {

class Node;

// An action changes its target over time. A node runs it (Node::runAction) and the director
// advances it each frame; a finished action is dropped by the node. Time is handed down in
// ticks, and a step that finishes part-way through a frame hands the rest of the frame to the
// step after it, so sequences of delays never drift from the clock.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    static constexpr Ticks kEndless = std::numeric_limits<Ticks>::max();

    // Binds the action to a node and takes its starting values. Called again to restart.
    virtual void startWithTarget(Node* target);
    // Detaches from the target; a stopped action never touches it again.
    virtual void stop();
    // Moves on by ticks; returns the ticks left over once the action has finished (0 otherwise).
    virtual Ticks advance(Ticks ticks) = 0;
    virtual bool isDone() const = 0;
    virtual Ptr<Action> clone() const = 0;
    // An action that never ends by itself (RepeatForever and what holds one).
    virtual bool isEndless() const { return false; }

    Node* getTarget() const { return m_pTarget; }
    int getTag() const { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }

    // The frame in which the action was started; it is advanced from the next frame on.
    uint64_t getStartFrame() const { return m_nStartFrame; }
    void setStartFrame(uint64_t frame) { m_nStartFrame = frame; }

protected:
    Action() = default;

    Node* m_pTarget = nullptr;

private:
    int m_nTag = kInvalidTag;
    uint64_t m_nStartFrame = 0;
};

// An action with a duration. Subclasses describe their effect as update(t), t running from 0 to 1
// (an ease may take it beyond either end).
class FiniteTimeAction : public Action {
public:
    Ticks getDurationTicks() const { return m_nDuration; }
    float getDuration() const { return static_cast<float>(ticksToSeconds(m_nDuration)); }
    Ticks getElapsedTicks() const { return m_nElapsed; }

    void startWithTarget(Node* target) override;
    Ticks advance(Ticks ticks) override;
    bool isDone() const override { return m_bStarted && m_nElapsed >= m_nDuration && m_nDuration != kEndless; }
    bool isEndless() const override { return m_nDuration == kEndless; }

    virtual void update(double t) = 0;
    // The action that undoes this one; actions without a natural opposite play backwards.
    virtual Ptr<FiniteTimeAction> reverse() const;
    Ptr<FiniteTimeAction> cloneAction() const;

protected:
    explicit FiniteTimeAction(Ticks duration) : m_nDuration(duration) {}

    Ticks m_nDuration = 0;
    Ticks m_nElapsed = 0;
    bool m_bStarted = false;
};

} // namespace zb
