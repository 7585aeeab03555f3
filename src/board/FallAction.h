// A piece's fall along its path and its landing bounce, each one action.
#pragma once

#include "platform/core/Action.h"
#include "platform/core/Geometry.h"

#include <cstdint>
#include <vector>

// A piece's fall: a wait (a new piece waits its turn at the spawn point), a 0.1 s move to each cell
// of its path, through a pass channel a move into the sending end's mouth and a jump to the
// receiving end, then the landing call. It moves its node as that chain played step after step
// would, to the tick and to the bit: each move starts from where the node is when its turn comes,
// keeps what else moved the node meanwhile and lands exactly on its cell; a step ending part-way
// through a frame hands the rest of the frame to the next step; the call runs in the frame the
// last move ends. Built once per fall instead of a dozen small actions.
class FallAction final : public zb::FiniteTimeAction {
public:
    // The landing call: a plain function of the node that falls and a flag of the fall's maker (a
    // turn makes falls by the thousand; null: none).
    using Landing = void (*)(zb::Node* pTarget, bool bFlag);

    FallAction(Landing pfnLanded, bool bFlag);
    static zb::Ptr<FallAction> create(Landing pfnLanded, bool bFlag = false) {
        return zb::make<FallAction>(pfnLanded, bFlag);
    }

    // The path, in order, before the action runs; the wait, when there is one, first and once.
    void wait(zb::Ticks nTicks);
    void moveTo(const zb::Vec2& end) {
        addStep(Kind::Move, end);
        m_nDuration += s_nMoveTicks;
    }
    void placeAt(const zb::Vec2& position) { addStep(Kind::Place, position); }

    void startWithTarget(zb::Node* target) override;
    zb::Ticks advance(zb::Ticks ticks) override;
    bool isDone() const override { return m_bStarted && m_nStep > m_nSteps; }
    unsigned touches() const override;
    zb::Ticks quietTicks() const override;
    zb::Ticks quietTicksFromStart() const override;
    bool isComposite() const override { return true; }
    void update(double t) override;
    zb::Ptr<zb::Action> clone() const override;

private:
    enum class Kind : uint8_t { Wait, Move, Place, Land };
    // Left unset until added: a fall fills only the steps it has.
    struct Step {
        Kind kind;
        float fX, fY; // where a move ends or a placing puts the node
        zb::Vec2 point() const { return {fX, fY}; }
    };

    // Most falls cross one to three cells: their steps are kept in the action itself, which then
    // stays small enough for the engine's memory of small objects (Ref).
    static constexpr size_t kInlineSteps = 6;

    const Step& stepAt(size_t nStep) const {
        return nStep < kInlineSteps ? m_aSteps[nStep] : m_vMoreSteps[nStep - kInlineSteps];
    }
    void addStep(Kind kind, const zb::Vec2& point) {
        if (m_nSteps < kInlineSteps) {
            m_aSteps[m_nSteps] = {kind, point.x, point.y};
        } else {
            m_vMoreSteps.push_back({kind, point.x, point.y});
        }
        ++m_nSteps;
        if (kind == Kind::Move || kind == Kind::Place) m_nMovesEnd = m_nSteps;
    }
    // The time of each move of the path (0.1 s).
    static const zb::Ticks s_nMoveTicks;
    // The landing call follows the last step of the path.
    Kind kindOf(size_t nStep) const { return nStep < m_nSteps ? stepAt(nStep).kind : Kind::Land; }
    // The ticks of the whole path, up to the landing call.
    zb::Ticks pathTicks() const;
    // Where the running move puts the node, from pos, at point t of its way.
    zb::Vec2 movedTo(const zb::Vec2& pos, double t);

    Step m_aSteps[kInlineSteps];
    std::vector<Step> m_vMoreSteps; // the steps of a long fall past the first kInlineSteps
    Landing m_pfnLanded = nullptr;
    zb::Ticks m_nWait = 0;
    zb::Ticks m_nStepElapsed = 0;
    zb::Ticks m_nTicksLeft = 0; // of the steps from m_nStep on, the running one whole
    // Counts and places in the path; a path has far fewer steps than these hold (a board has at most
    // 81 cells), and kept small they leave the action within the size of the small objects.
    uint16_t m_nSteps = 0;
    uint16_t m_nMovesEnd = 0; // one past the last step that moves or places the node (0: none)
    uint16_t m_nStep = 0;
    bool m_bStepStarted = false;
    bool m_bLandedFlag = false;
    // The running move: where the node was when it started, that plus what else moved the node
    // since, where it left the node, and its way.
    zb::Vec2 m_origin, m_start, m_previous, m_delta;
};

// The squash and bounce of a piece that landed: 0.3 s in three steps, each scaling the piece to a
// squash and moving it down or up, as two chains of scales and moves side by side would (to the tick
// and to the bit: each step starts from the node's scale and place when its turn comes, moves keep
// what else moved the node, scales land exactly).
class LandingBounce final : public zb::FiniteTimeAction {
public:
    LandingBounce();
    static zb::Ptr<LandingBounce> create() { return zb::make<LandingBounce>(); }

    void startWithTarget(zb::Node* target) override;
    zb::Ticks advance(zb::Ticks ticks) override;
    bool isDone() const override;
    unsigned touches() const override;
    bool isComposite() const override { return true; }
    void update(double t) override;
    zb::Ptr<zb::Action> clone() const override { return create(); }

private:
    void applyStep(double t);

    size_t m_nStep = 0;
    bool m_bStepStarted = false;
    zb::Ticks m_nStepElapsed = 0;
    float m_fStartX = 1.0f, m_fStartY = 1.0f;
    zb::Vec2 m_start, m_previous;
};
