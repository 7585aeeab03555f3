// The base of timed actions run on nodes, advanced in exact ticks.
#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <limits>

namespace zb {

class Node;

// What an action may set on its node, for the clock's jump over quiet frames (Director::skipQuietFrames):
// two actions of one node that set the same thing are never jumped, as their frame-by-frame
// interplay is not one big step. kTouchesCall marks a step that runs outside code (a call, a
// removal, an action of unknown kind): the jump stops before it.
enum ActionTouches : unsigned {
    kTouchesNothing = 0,
    kTouchesPosition = 1u << 0,
    kTouchesScale = 1u << 1,
    kTouchesRotation = 1u << 2,
    kTouchesOpacity = 1u << 3,
    kTouchesColor = 1u << 4,
    kTouchesVisible = 1u << 5,
    kTouchesOther = 1u << 6, // the node's own state (a progress bar's share, a layout's widgets)
    kTouchesCall = 1u << 7,
};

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

    // -- the jump over quiet frames ---------------------------------------------------------------
    // What the action may still set (ActionTouches bits); unknown kinds count as calls.
    virtual unsigned touches() const { return kTouchesCall; }
    // The ticks the action can be moved on by in one advance() with the outcome of moving it on
    // frame by frame: up to the moment its next call would run (0: any advance may run one).
    // kEndless when no call lies ahead.
    virtual Ticks quietTicks() const { return 0; }
    // The same, for the action as it stands before it starts (a step not reached yet).
    virtual Ticks quietTicksFromStart() const { return 0; }
    // Ticks to its end (kEndless for an action that never ends by itself).
    virtual Ticks ticksLeft() const { return kEndless; }
    // True when all it will still do is wait and call (a delayed call): moving it on sets nothing
    // on its node before its next call.
    virtual bool onlyCallsAhead() const { return false; }

    Node* getTarget() const { return m_pTarget; }
    int getTag() const { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }

    // The frame in which the action was started; it is advanced from the next frame on.
    uint64_t getStartFrame() const { return m_nStartFrame; }
    void setStartFrame(uint64_t frame) { m_nStartFrame = frame; }

private:
    int m_nTag = kInvalidTag; // first, in the room the counted base leaves

protected:
    Action() = default;

    Node* m_pTarget = nullptr;

private:
    friend class Node;

    uint64_t m_nStartFrame = 0;
    // The answer the node running it last got (Node::askEachAction): its next call and its end, in
    // that node's action ticks. Both stay where they are as it moves on, until the call is due.
    Ticks m_nCallAt = 0, m_nEndAt = 0;
    // In runs that jump the clock, the ticks a delayed call is behind its node's other actions: it
    // is moved on when its call is due, or when someone asks for it.
    Ticks m_nOwed = 0;
    uint8_t m_nTouches = 0;    // touches() then
    bool m_bAsked = false;     // the answer is there (running it again forgets it)
    bool m_bOnlyCalls = false; // onlyCallsAhead() then: what it sets changes only with a call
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
    bool isDone() const override {
        return m_bStarted && m_nElapsed >= m_nDuration && m_nDuration != kEndless;
    }
    bool isEndless() const override { return m_nDuration == kEndless; }

    // A plain action (a tween, a delay, an instant that only sets its node) never calls out, so
    // it jumps freely; its kind says so through touches().
    Ticks quietTicks() const override { return isDone() ? kEndless : quietTicksFromStart(); }
    Ticks quietTicksFromStart() const override { return (touches() & kTouchesCall) != 0 ? 0 : kEndless; }
    Ticks ticksLeft() const override;
    // Steps made of steps (sequences, groups, repeats) answer for their steps.
    virtual bool isComposite() const { return false; }
    // Whether touches() gives the same answer from start to end (a plain action of one kind).
    virtual bool hasFixedTouches() const { return !isComposite(); }
    bool onlyCallsAhead() const override {
        return hasFixedTouches() && (touches() & ~static_cast<unsigned>(kTouchesCall)) == 0;
    }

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
