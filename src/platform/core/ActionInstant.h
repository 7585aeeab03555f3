// Actions that act at once: calls, showing, hiding, placing and removing the node.
#pragma once

#include "platform/core/Action.h"
#include "platform/core/Geometry.h"

#include <functional>

namespace zb {

// Runs execute() once when its turn comes; takes no time.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void update(double t) override;
    bool isDone() const override { return m_bStarted && m_bExecuted; }

protected:
    ActionInstant() : FiniteTimeAction(0) {}
    virtual void execute() = 0;

private:
    bool m_bExecuted = false;
};

class CallFunc final : public ActionInstant {
public:
    explicit CallFunc(std::function<void()> function) : m_function(std::move(function)) {}
    static Ptr<CallFunc> create(std::function<void()> function) {
        return make<CallFunc>(std::move(function));
    }
    Ptr<Action> clone() const override { return make<CallFunc>(m_function); }
    Ptr<FiniteTimeAction> reverse() const override { return make<CallFunc>(m_function); }

protected:
    void execute() override;

private:
    std::function<void()> m_function;
};

// A call that is handed the node it runs on.
class CallFuncN final : public ActionInstant {
public:
    explicit CallFuncN(std::function<void(Node*)> function) : m_function(std::move(function)) {}
    static Ptr<CallFuncN> create(std::function<void(Node*)> function) {
        return make<CallFuncN>(std::move(function));
    }
    Ptr<Action> clone() const override { return make<CallFuncN>(m_function); }
    Ptr<FiniteTimeAction> reverse() const override { return make<CallFuncN>(m_function); }

protected:
    void execute() override;

private:
    std::function<void(Node*)> m_function;
};

class Show final : public ActionInstant {
public:
    static Ptr<Show> create() { return make<Show>(); }
    unsigned touches() const override { return kTouchesVisible; }
    Ptr<Action> clone() const override { return make<Show>(); }
    Ptr<FiniteTimeAction> reverse() const override;

protected:
    void execute() override;
};

class Hide final : public ActionInstant {
public:
    static Ptr<Hide> create() { return make<Hide>(); }
    unsigned touches() const override { return kTouchesVisible; }
    Ptr<Action> clone() const override { return make<Hide>(); }
    Ptr<FiniteTimeAction> reverse() const override { return make<Show>(); }

protected:
    void execute() override;
};

class Place final : public ActionInstant {
public:
    explicit Place(const Vec2& position) : m_position(position) {}
    static Ptr<Place> create(const Vec2& position) { return make<Place>(position); }
    unsigned touches() const override { return kTouchesPosition; }
    Ptr<Action> clone() const override { return make<Place>(m_position); }

protected:
    void execute() override;

private:
    Vec2 m_position;
};

// Removes the node from its parent (with cleanup: its other actions and timers end too).
class RemoveSelf final : public ActionInstant {
public:
    static Ptr<RemoveSelf> create() { return make<RemoveSelf>(); }
    Ptr<Action> clone() const override { return make<RemoveSelf>(); }

protected:
    void execute() override;
};

} // namespace zb
