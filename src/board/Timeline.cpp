// Timed steps on the simulated clock.
#include "board/Timeline.h"

#include <algorithm>
#include <utility>

namespace {

// Owners with running sequences, in the order they first started one; a destroyed owner leaves null.
std::vector<Timeline*>& activeTimelines() {
    static std::vector<Timeline*> s_vActive;
    return s_vActive;
}

// A step of length t ends in the frame whose total time reaches t; the margin absorbs the rounding
// of 1/60 s frames adding up to 0.1 s and the like.
constexpr double kTimeEpsilon = 1e-6;

} // namespace

Timeline::Step Timeline::delay(double seconds) {
    Step s;
    s.m_eKind = Step::Delay;
    s.m_fDuration = seconds;
    return s;
}

Timeline::Step Timeline::moveTo(double seconds, float x, float y) {
    Step s;
    s.m_eKind = Step::MoveTo;
    s.m_fDuration = seconds;
    s.m_fA = x;
    s.m_fB = y;
    return s;
}

Timeline::Step Timeline::moveBy(double seconds, float dx, float dy) {
    Step s = moveTo(seconds, dx, dy);
    s.m_eKind = Step::MoveBy;
    return s;
}

Timeline::Step Timeline::scaleTo(double seconds, float sx, float sy) {
    Step s = moveTo(seconds, sx, sy);
    s.m_eKind = Step::ScaleTo;
    return s;
}

Timeline::Step Timeline::fadeTo(double seconds, float opacity) {
    Step s = moveTo(seconds, opacity, 0.0f);
    s.m_eKind = Step::FadeTo;
    return s;
}

Timeline::Step Timeline::rotateBy(double seconds, float degrees) {
    Step s = moveTo(seconds, degrees, 0.0f);
    s.m_eKind = Step::RotateBy;
    return s;
}

Timeline::Step Timeline::place(float x, float y) {
    Step s = moveTo(0.0, x, y);
    s.m_eKind = Step::Place;
    return s;
}

Timeline::Step Timeline::call(Fn fn) {
    Step s;
    s.m_eKind = Step::Call;
    s.m_fnCall = std::move(fn);
    return s;
}

Timeline::~Timeline() {
    auto& active = activeTimelines();
    std::replace(active.begin(), active.end(), this, static_cast<Timeline*>(nullptr));
}

void Timeline::enlist() {
    if (!m_bEnlisted) {
        m_bEnlisted = true;
        activeTimelines().push_back(this);
    }
}

void Timeline::run(std::vector<Step> steps, bool bForever) {
    Track track;
    track.m_vSteps = std::move(steps);
    track.m_bForever = bForever;
    if (m_bUpdating) {
        m_vPending.push_back(std::move(track));
    } else {
        m_vTracks.push_back(std::move(track));
    }
    enlist();
}

void Timeline::stopAll() {
    if (m_bUpdating) {
        for (Track& t : m_vTracks) {
            t.m_bDead = true;
        }
    } else {
        m_vTracks.clear();
    }
    m_vPending.clear();
}

// Runs one sequence for dt; false when it has ended.
bool Timeline::advance(Track& track, double dt) {
    double left = dt;
    while (track.m_nStep < track.m_vSteps.size()) {
        if (track.m_bDead) {
            return false;
        }
        Step& s = track.m_vSteps[track.m_nStep];
        BoardNode* n = m_pTarget;
        if (!track.m_bStarted) {
            track.m_bStarted = true;
            track.m_fElapsed = 0.0;
            if (n) {
                switch (s.m_eKind) {
                case Step::MoveTo:
                case Step::MoveBy:
                    track.m_fFromX = n->m_fX;
                    track.m_fFromY = n->m_fY;
                    break;
                case Step::ScaleTo:
                    track.m_fFromX = n->m_fScaleX;
                    track.m_fFromY = n->m_fScaleY;
                    break;
                case Step::FadeTo:
                    track.m_fFromX = n->m_fOpacity;
                    break;
                case Step::RotateBy:
                    track.m_fFromX = n->m_fRotation;
                    break;
                default:
                    break;
                }
            }
        }
        if (s.m_eKind == Step::Call) {
            ++track.m_nStep;
            track.m_bStarted = false;
            Fn fn = s.m_fnCall; // the call may stop or restart this owner
            if (fn) {
                fn();
            }
            continue;
        }
        double use = std::min(left, std::max(0.0, s.m_fDuration - track.m_fElapsed));
        track.m_fElapsed += use;
        left -= use;
        bool done = track.m_fElapsed + kTimeEpsilon >= s.m_fDuration;
        double k = done || s.m_fDuration <= 0.0 ? 1.0 : track.m_fElapsed / s.m_fDuration;
        float f = static_cast<float>(k);
        if (n) {
            switch (s.m_eKind) {
            case Step::MoveTo:
                n->m_fX = track.m_fFromX + (s.m_fA - track.m_fFromX) * f;
                n->m_fY = track.m_fFromY + (s.m_fB - track.m_fFromY) * f;
                break;
            case Step::MoveBy:
                n->m_fX = track.m_fFromX + s.m_fA * f;
                n->m_fY = track.m_fFromY + s.m_fB * f;
                break;
            case Step::ScaleTo:
                n->m_fScaleX = track.m_fFromX + (s.m_fA - track.m_fFromX) * f;
                n->m_fScaleY = track.m_fFromY + (s.m_fB - track.m_fFromY) * f;
                break;
            case Step::FadeTo:
                n->m_fOpacity = track.m_fFromX + (s.m_fA - track.m_fFromX) * f;
                break;
            case Step::RotateBy:
                n->m_fRotation = track.m_fFromX + s.m_fA * f;
                break;
            case Step::Place:
                n->m_fX = s.m_fA;
                n->m_fY = s.m_fB;
                break;
            default:
                break;
            }
        }
        if (!done) {
            return true;
        }
        ++track.m_nStep;
        track.m_bStarted = false;
        if (track.m_nStep >= track.m_vSteps.size() && track.m_bForever) {
            track.m_nStep = 0;
            if (left <= kTimeEpsilon) {
                return true;
            }
        }
    }
    return false;
}

void Timeline::update(double dt) {
    m_bUpdating = true;
    for (size_t i = 0; i < m_vTracks.size(); ++i) {
        if (!m_vTracks[i].m_bDead && !advance(m_vTracks[i], dt)) {
            m_vTracks[i].m_bDead = true;
        }
    }
    m_bUpdating = false;
    m_vTracks.erase(std::remove_if(m_vTracks.begin(), m_vTracks.end(), [](const Track& t) { return t.m_bDead; }),
                    m_vTracks.end());
    for (Track& t : m_vPending) {
        m_vTracks.push_back(std::move(t));
    }
    m_vPending.clear();
}

void Timeline::updateAll(double dt) {
    auto& active = activeTimelines();
    // Owners enlisted during this frame start in the next one.
    size_t n = active.size();
    for (size_t i = 0; i < n; ++i) {
        Timeline* t = active[i];
        if (t) {
            t->update(dt);
        }
    }
    // Drop owners that have nothing left to run.
    size_t out = 0;
    for (size_t i = 0; i < active.size(); ++i) {
        Timeline* t = active[i];
        if (t && (t->isRunning() || !t->m_vPending.empty())) {
            active[out++] = t;
        } else if (t) {
            t->m_bEnlisted = false;
        }
    }
    active.resize(out);
}

void Timeline::stopEverything() {
    auto& active = activeTimelines();
    for (Timeline* t : active) {
        if (t) {
            t->m_vTracks.clear();
            t->m_vPending.clear();
            t->m_bEnlisted = false;
        }
    }
    active.clear();
}
