// A layout file built into a node tree: widgets found by name, and the layout's timeline.
#pragma once

#include "platform/core/Action.h"
#include "platform/core/LayoutFile.h"
#include "platform/core/Node.h"
#include "platform/core/Widget.h"

#include <memory>
#include <string>
#include <vector>

namespace zb {

// Plays a layout's timeline on the widgets under the node it runs on, from one frame to another,
// speed times as fast as the file's frame rate.
class LayoutTimeline final : public FiniteTimeAction {
public:
    LayoutTimeline(std::shared_ptr<const LayoutDesc> layout, float speed, int startFrame, int endFrame);
    static Ptr<LayoutTimeline> create(std::shared_ptr<const LayoutDesc> layout, float speed = 1.0f,
                                      int startFrame = 0, int endFrame = -1);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    // It sets the widgets below its node from the time alone, like any tween.
    unsigned touches() const override { return kTouchesOther; }
    Ptr<Action> clone() const override;

private:
    struct Bound {
        const TimelineTrack* track;
        Ptr<Node> node;
    };

    std::shared_ptr<const LayoutDesc> m_pLayout;
    float m_fSpeed;
    int m_nStart, m_nEnd;
    std::vector<Bound> m_vBound;
};

// The root of a built layout. It keeps the description, so its timeline can be played.
class LayoutNode final : public Node {
public:
    // A file that is missing or broken is logged and gives an empty layout.
    static Ptr<LayoutNode> create(const std::string& file);
    static Ptr<LayoutNode> createFromDesc(std::shared_ptr<const LayoutDesc> layout);

    bool isLoaded() const { return m_pLayout != nullptr; }
    const std::string& getFileName() const { return m_strFile; }
    const LayoutDesc* getDesc() const { return m_pLayout.get(); }

    // Plays the timeline once from frame 0 (or a named range) at speed; false when there is none.
    bool playTimeline(float speed = 1.0f);
    bool playAnimation(const std::string& name, float speed = 1.0f);

    // The first widget of that name below from (depth first). When there is none, or it is of
    // another kind, the layout is wrong for its dialog: the fault is logged and a hidden stand-in
    // of the asked kind is returned, so the dialog still works with one piece missing.
    template <class T = Node> T* need(Node* from, const std::string& name) {
        if (from) {
            if (auto* hit = dynamic_cast<T*>(from->getName() == name ? from : from->findByName(name)))
                return hit;
        }
        reportMissing(from, name);
        auto standIn = make<T>();
        standIn->setName(name);
        standIn->setVisible(false);
        m_pStandIns->addChild(standIn);
        return standIn.get();
    }
    template <class T = Node> T* need(const std::string& name) { return need<T>(this, name); }
    // The widget or nullptr, without any message.
    template <class T = Node> T* find(Node* from, const std::string& name) const {
        return from ? dynamic_cast<T*>(from->findByName(name)) : nullptr;
    }
    // Names looked up that the layout lacked (tests check their layouts with it).
    const std::vector<std::string>& missingWidgets() const { return m_vMissing; }

private:
    void reportMissing(Node* from, const std::string& name);

    std::shared_ptr<const LayoutDesc> m_pLayout;
    std::string m_strFile;
    Ptr<Node> m_pStandIns;
    std::vector<std::string> m_vMissing;

public:
    LayoutNode();
};

// One widget node for a description (its children included).
Ptr<Node> buildWidget(const WidgetDesc& desc);

} // namespace zb
