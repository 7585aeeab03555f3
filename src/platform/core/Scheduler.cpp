// Timer lists advanced on exact ticks.
#include "platform/core/Scheduler.h"

#include <algorithm>

namespace zb {

void Scheduler::schedule(TimerCallback callback, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback) return;
    unschedule(key, target);
    auto timer = std::make_shared<Timer>();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    timer->interval = secondsToTicks(interval);
    timer->repeat = repeat;
    Ticks delayTicks = secondsToTicks(delay);
    timer->next = delayTicks > 0 ? delayTicks : timer->interval;
    timer->addedFrame = m_nFrame;
    timer->argument = timer->interval > 0 ? static_cast<float>(ticksToSeconds(timer->interval))
                                          : static_cast<float>(ticksToSeconds(delayTicks));
    m_vTimers.push_back(std::move(timer));
    if (paused && target) m_sPausedTargets.insert(target);
}

void Scheduler::cancel(Timer* timer) {
    // The caller holds the timer: dropping it here could run a callback's destructors mid-erase.
    timer->cancelled = true;
    m_vTimers.erase(std::remove_if(m_vTimers.begin(), m_vTimers.end(),
                                   [timer](const std::shared_ptr<Timer>& t) { return t.get() == timer; }),
                    m_vTimers.end());
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (size_t i = 0; i < m_vTimers.size(); ++i) {
        if (m_vTimers[i]->target == target && m_vTimers[i]->key == key) {
            std::shared_ptr<Timer> keep = m_vTimers[i];
            cancel(keep.get());
            return;
        }
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    std::vector<std::shared_ptr<Timer>> keep;
    for (auto& timer : m_vTimers) {
        if (timer->target == target)
            timer->cancelled = true;
        else
            keep.push_back(timer);
    }
    m_vTimers.swap(keep);
    m_sPausedTargets.erase(target);
}

void Scheduler::unscheduleAll() {
    for (auto& timer : m_vTimers)
        timer->cancelled = true;
    m_vTimers.clear();
    m_sPausedTargets.clear();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(m_vTimers.begin(), m_vTimers.end(),
                       [&](const std::shared_ptr<Timer>& t) { return t->target == target && t->key == key; });
}

void Scheduler::setQuietFrames(const std::string& key, const void* target, QuietFrames quiet) {
    for (auto& timer : m_vTimers) {
        if (timer->target == target && timer->key == key) {
            timer->quiet = std::move(quiet);
            return;
        }
    }
}

void Scheduler::pauseTarget(const void* target) {
    m_sPausedTargets.insert(target);
}
void Scheduler::resumeTarget(const void* target) {
    m_sPausedTargets.erase(target);
}
bool Scheduler::isTargetPaused(const void* target) const {
    return m_sPausedTargets.count(target) != 0;
}

bool Scheduler::hasFiniteTimers() const {
    return std::any_of(m_vTimers.begin(), m_vTimers.end(),
                       [](const std::shared_ptr<Timer>& t) { return t->repeat != kRepeatForever; });
}

bool Scheduler::isCounting(const Timer& timer, uint64_t frame) const {
    return !timer.cancelled && timer.addedFrame < frame &&
           !(timer.target && m_sPausedTargets.count(timer.target));
}

// A per-frame timer already due in every frame, with its own answer for quiet frames.
bool Scheduler::isQuietEveryFrame(const Timer& timer, Ticks frameTicks) {
    return timer.quiet.quiet && timer.interval == 0 && timer.repeat == kRepeatForever &&
           timer.next <= timer.elapsed + frameTicks;
}

uint64_t Scheduler::callsWithin(const Timer& timer, Ticks ticks) {
    const Ticks reach = timer.elapsed + ticks;
    if (timer.interval <= 0 || reach < timer.next) return 0;
    return static_cast<uint64_t>((reach - timer.next) / timer.interval) + 1;
}

uint64_t Scheduler::quietFrames(Ticks frameTicks, uint64_t frame, uint64_t most) const {
    const float dt = static_cast<float>(ticksToSeconds(frameTicks));
    for (const auto& timer : m_vTimers) {
        if (most == 0) break;
        if (!isCounting(*timer, frame)) continue;
        if (isQuietEveryFrame(*timer, frameTicks)) {
            most = std::min(most, timer->quiet.quiet(most, dt));
            continue;
        }
        // It fires in the frame its elapsed time reaches the next call; the frames before are quiet.
        Ticks wait = timer->next - timer->elapsed;
        if (timer->quiet.quietCalls && timer->interval > 0 && timer->repeat == kRepeatForever) {
            // Calls it can replay may fall in the jump; the first other one ends it.
            const uint64_t due = callsWithin(*timer, static_cast<Ticks>(most) * frameTicks);
            const uint64_t calls = std::min(due, timer->quiet.quietCalls(due));
            if (calls >= due) continue;
            wait += static_cast<Ticks>(calls) * timer->interval;
        }
        uint64_t quiet = wait <= frameTicks ? 0 : static_cast<uint64_t>((wait - 1) / frameTicks);
        most = std::min(most, quiet);
    }
    return most;
}

void Scheduler::skipFrames(Ticks frameTicks, uint64_t frame, uint64_t frames) {
    const float dt = static_cast<float>(ticksToSeconds(frameTicks));
    for (auto& timer : m_vTimers) {
        if (!isCounting(*timer, frame)) continue;
        const bool everyFrame = isQuietEveryFrame(*timer, frameTicks);
        if (timer->quiet.replayCalls && timer->interval > 0 && timer->repeat == kRepeatForever) {
            const uint64_t calls = callsWithin(*timer, static_cast<Ticks>(frames) * frameTicks);
            if (calls > 0) {
                timer->next += static_cast<Ticks>(calls) * timer->interval;
                timer->fired += static_cast<unsigned>(calls);
                timer->quiet.replayCalls(calls);
            }
        }
        timer->elapsed += static_cast<Ticks>(frames) * frameTicks;
        if (everyFrame) {
            // As after that many calls: still due once in each frame.
            timer->next = timer->elapsed + 1;
            timer->fired += static_cast<unsigned>(frames);
            if (timer->quiet.skip) timer->quiet.skip(frames, dt);
        }
    }
}

// The timers of the lists being fired, held while their callbacks run. Used as a stack (a
// callback may fire another list), so the buffer is reused from frame to frame.
std::vector<std::shared_ptr<Scheduler::Timer>>& Scheduler::firingTimers() {
    static std::vector<std::shared_ptr<Timer>> s_vFiring;
    return s_vFiring;
}

void Scheduler::update(Ticks ticks, uint64_t frame, Ticks frameTicks) {
    if (m_vTimers.empty()) return;
    // Fired over a copy of the list: callbacks may add or remove timers.
    auto& firing = firingTimers();
    const size_t first = firing.size();
    firing.insert(firing.end(), m_vTimers.begin(), m_vTimers.end());
    const size_t last = firing.size();
    for (size_t i = first; i < last; ++i) {
        Timer* timer = firing[i].get();
        if (timer->cancelled || timer->addedFrame >= frame) continue;
        if (timer->target && m_sPausedTargets.count(timer->target)) continue;
        timer->elapsed += ticks;
        while (!timer->cancelled && timer->elapsed >= timer->next)
            fire(*timer, frameTicks);
    }
    while (firing.size() > first) {
        std::shared_ptr<Timer> done = std::move(firing.back());
        firing.pop_back();
    }
}

void Scheduler::fire(Timer& timer, Ticks frameTicks) {
    float argument = timer.interval > 0 || timer.repeat == 0 ? timer.argument
                                                             : static_cast<float>(ticksToSeconds(frameTicks));
    ++timer.fired;
    bool last = timer.repeat != kRepeatForever && timer.fired > timer.repeat;
    if (last)
        cancel(&timer);
    else if (timer.interval > 0)
        timer.next += timer.interval;
    else
        timer.next = timer.elapsed + 1; // per frame: once in each frame
    // The caller's copy of the list holds the timer, so its callback stays alive even when it
    // unschedules or replaces its own timer.
    timer.callback(argument);
}

} // namespace zb
