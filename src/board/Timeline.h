// Timed steps on the simulated clock: sequences of delays, moves, scalings, fades and calls run on a node.
#pragma once

#include <functional>
#include <vector>

// What a timed step acts on: a position, a scale, an opacity, a rotation, a visibility and a drawing
// order, all in the space of the node's parent.
struct BoardNode {
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    float m_fOpacity = 255.0f;
    float m_fRotation = 0.0f;
    bool m_bVisible = true;
    int m_nZOrder = 0;
};

// The running sequences of one owner (a piece, the board, the level screen). Sequences run side by
// side; the steps of one sequence run one after another, a step starting in the frame the previous
// one ended with the rest of that frame's time. A call step runs only after the steps before it.
class Timeline final {
public:
    using Fn = std::function<void()>;

    struct Step {
        enum Kind { Delay, MoveTo, MoveBy, ScaleTo, FadeTo, RotateBy, Place, Call };
        Kind m_eKind = Delay;
        double m_fDuration = 0.0;
        float m_fA = 0.0f;
        float m_fB = 0.0f;
        Fn m_fnCall;
    };

    static Step delay(double seconds);
    static Step moveTo(double seconds, float x, float y);
    static Step moveBy(double seconds, float dx, float dy);
    static Step scaleTo(double seconds, float sx, float sy);
    static Step fadeTo(double seconds, float opacity);
    static Step rotateBy(double seconds, float degrees);
    static Step place(float x, float y);
    static Step call(Fn fn);

    explicit Timeline(BoardNode* pTarget = nullptr) : m_pTarget(pTarget) {}
    ~Timeline();
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    void setTarget(BoardNode* pTarget) { m_pTarget = pTarget; }

    // Starts one sequence; with bForever it starts over each time it ends.
    void run(std::vector<Step> steps, bool bForever = false);
    // Stops every sequence of this owner; calls not yet reached never run.
    void stopAll();
    bool isRunning() const { return !m_vTracks.empty(); }
    // Runs every sequence for dt seconds.
    void update(double dt);

    // Runs every owner that has sequences, in the order they first started one.
    static void updateAll(double dt);
    // Forgets every running sequence of every owner (a new test, a new level run).
    static void stopEverything();

private:
    struct Track {
        std::vector<Step> m_vSteps;
        size_t m_nStep = 0;
        double m_fElapsed = 0.0;
        float m_fFromX = 0.0f, m_fFromY = 0.0f; // start values of the current step
        bool m_bStarted = false;
        bool m_bForever = false;
        bool m_bDead = false;
    };

    void enlist();
    bool advance(Track& track, double dt);

    BoardNode* m_pTarget = nullptr;
    std::vector<Track> m_vTracks;
    std::vector<Track> m_vPending;
    bool m_bUpdating = false;
    bool m_bEnlisted = false;
};
