// Building layout files into node trees, and playing their timelines.
#include "platform/core/Layout.h"

#include "platform/core/Log.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/SkeletonAnimation.h"

#include <cmath>

namespace zb {

namespace {

// "effects/girl_dh.ExportJson" names the skeleton "girl_dh".
std::string skeletonName(const std::string& file) {
    std::string name = file;
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    size_t dot = name.find('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    return name;
}

Ptr<Node> nodeOfType(const WidgetDesc& desc, Vec2& defaultAnchor) {
    const std::string& type = desc.type;
    if (type == "Button") {
        defaultAnchor = Vec2(0.5f, 0.5f);
        auto button = make<Button>();
        if (desc.bHasSize) button->setFixedSize(Size(desc.size[0], desc.size[1]));
        button->loadTextures(desc.image, desc.pressed, desc.disabled);
        button->setEnabled(desc.bEnabled);
        button->setTouchEnabled(desc.bTouchEnabled);
        if (!desc.title.empty()) {
            auto title = TextBMFont::create(desc.title, desc.font);
            title->setName("title");
            title->setAnchorPoint(Vec2(0.5f, 0.5f));
            title->setPosition(button->getContentSize().width / 2.0f, button->getContentSize().height / 2.0f);
            button->addChild(title, 1);
        }
        return button;
    }
    if (type == "Sprite" || type == "ImageView") {
        defaultAnchor = Vec2(0.5f, 0.5f);
        auto image = make<ImageView>();
        if (desc.bHasSize) image->setFixedSize(Size(desc.size[0], desc.size[1]));
        if (!desc.image.empty()) image->loadTexture(desc.image);
        image->setFlippedX(desc.bFlipX);
        image->setFlippedY(desc.bFlipY);
        return image;
    }
    if (type == "TextBMFont" || type == "Label") {
        defaultAnchor = Vec2(0.5f, 0.5f);
        return TextBMFont::create(desc.text, desc.font);
    }
    if (type == "Particle") {
        defaultAnchor = Vec2(0.5f, 0.5f);
        return ParticleSystem::create(desc.file);
    }
    if (type == "Skeleton") {
        defaultAnchor = Vec2(0.5f, 0.5f);
        auto skeleton = SkeletonAnimation::create(skeletonName(desc.file));
        if (!desc.animation.empty())
            skeleton->play(desc.animation, 1);
        else
            skeleton->playWithIndex(0, 1);
        return skeleton;
    }
    if (type == "Text") {
        defaultAnchor = Vec2(0.5f, 0.5f);
        return Text::create(desc.text, desc.font, desc.fontSize);
    }
    defaultAnchor = Vec2(0.0f, 0.0f);
    if (type == "Panel") {
        auto panel = Panel::create();
        if (desc.bHasSize) panel->setContentSize(Size(desc.size[0], desc.size[1]));
        if (!desc.image.empty()) panel->setBackGroundImage(desc.image);
        if (desc.bHasColor)
            panel->setBackGroundColor(Color3B(desc.color[0], desc.color[1], desc.color[2]),
                                      static_cast<uint8_t>(desc.bgOpacity));
        panel->setTouchEnabled(desc.bHasTouch && desc.bTouchEnabled);
        return panel;
    }
    if (type != "Node")
        logWarning("layout widget \"" + desc.name + "\": unknown type \"" + type + "\", made a plain node");
    return Node::create();
}

} // namespace

Ptr<Node> buildWidget(const WidgetDesc& desc) {
    Vec2 anchor;
    Ptr<Node> node = nodeOfType(desc, anchor);
    node->setName(desc.name);
    if (desc.bHasSize && desc.type != "TextBMFont" && desc.type != "Text")
        node->setContentSize(Size(desc.size[0], desc.size[1]));
    node->setAnchorPoint(desc.bHasAnchor ? Vec2(desc.anchor[0], desc.anchor[1]) : anchor);
    node->setPosition(desc.position[0], desc.position[1]);
    node->setScale(desc.scale[0], desc.scale[1]);
    node->setRotation(desc.rotation);
    node->setVisible(desc.bVisible);
    node->setOpacity(static_cast<uint8_t>(desc.opacity));
    if (desc.tag != -1) node->setTag(desc.tag);
    for (const WidgetDesc& child : desc.children)
        node->addChild(buildWidget(child), child.zOrder);
    return node;
}

// -- LayoutTimeline -------------------------------------------------------------------------------

namespace {
Ticks timelineTicks(const LayoutDesc* layout, float speed, int start, int end) {
    if (!layout || end <= start) return 0;
    double fps = layout->timeline.fps > 0.0f ? layout->timeline.fps : 60.0;
    double rate = speed > 0.0f ? speed : 1.0;
    return secondsToTicks(static_cast<double>(end - start) / fps / rate);
}
} // namespace

LayoutTimeline::LayoutTimeline(std::shared_ptr<const LayoutDesc> layout, float speed, int startFrame,
                               int endFrame)
    : FiniteTimeAction(0), m_pLayout(std::move(layout)), m_fSpeed(speed), m_nStart(startFrame),
      m_nEnd(endFrame) {
    if (m_pLayout && m_nEnd < 0) m_nEnd = m_pLayout->timeline.duration;
    m_nDuration = timelineTicks(m_pLayout.get(), m_fSpeed, m_nStart, m_nEnd);
}

Ptr<LayoutTimeline> LayoutTimeline::create(std::shared_ptr<const LayoutDesc> layout, float speed,
                                           int startFrame, int endFrame) {
    return make<LayoutTimeline>(std::move(layout), speed, startFrame, endFrame);
}

void LayoutTimeline::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_vBound.clear();
    if (!m_pLayout || !target) return;
    // A widget has a track for each property it animates, and the tracks of one widget follow one
    // another: the widget found for a track serves the next ones of the same name.
    const std::string* lastName = nullptr;
    Node* lastNode = nullptr;
    for (const TimelineTrack& track : m_pLayout->timeline.tracks) {
        if (!lastName || *lastName != track.widget) {
            lastName = &track.widget;
            lastNode = target->getName() == track.widget ? target : target->findByName(track.widget);
        }
        if (lastNode) m_vBound.push_back({&track, Ptr<Node>(lastNode)});
    }
}

void LayoutTimeline::stop() {
    m_vBound.clear();
    FiniteTimeAction::stop();
}

void LayoutTimeline::update(double t) {
    float frame = static_cast<float>(m_nStart + (m_nEnd - m_nStart) * (t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t));
    for (const Bound& bound : m_vBound) {
        float v = sampleTrack(*bound.track, frame);
        Node* node = bound.node.get();
        switch (bound.track->kind) {
        case TimelineProperty::X:
            node->setPositionX(v);
            break;
        case TimelineProperty::Y:
            node->setPositionY(v);
            break;
        case TimelineProperty::ScaleX:
            node->setScaleX(v);
            break;
        case TimelineProperty::ScaleY:
            node->setScaleY(v);
            break;
        case TimelineProperty::Rotation:
            node->setRotation(v);
            break;
        case TimelineProperty::Opacity:
            node->setOpacity(static_cast<uint8_t>(std::lround(v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v)));
            break;
        case TimelineProperty::Visible:
            node->setVisible(v >= 0.5f);
            break;
        }
    }
}

Ptr<Action> LayoutTimeline::clone() const {
    return make<LayoutTimeline>(m_pLayout, m_fSpeed, m_nStart, m_nEnd);
}

// -- LayoutNode ------------------------------------------------------------------------------------

LayoutNode::LayoutNode() : m_pStandIns(Node::create()) {
    m_pStandIns->setVisible(false);
    m_pStandIns->setName("__stand_ins");
    addChild(m_pStandIns);
}

Ptr<LayoutNode> LayoutNode::create(const std::string& file) {
    Ptr<LayoutNode> node = createFromDesc(loadLayoutFile(file));
    node->m_strFile = file;
    return node;
}

Ptr<LayoutNode> LayoutNode::createFromDesc(std::shared_ptr<const LayoutDesc> layout) {
    auto node = make<LayoutNode>();
    node->m_pLayout = std::move(layout);
    if (node->m_pLayout) {
        node->m_strFile = node->m_pLayout->source;
        node->setContentSize(Size(node->m_pLayout->size[0], node->m_pLayout->size[1]));
        node->addChild(buildWidget(node->m_pLayout->root));
    }
    return node;
}

bool LayoutNode::playTimeline(float speed) {
    if (!m_pLayout || m_pLayout->timeline.empty()) return false;
    runAction(LayoutTimeline::create(m_pLayout, speed));
    return true;
}

bool LayoutNode::playAnimation(const std::string& name, float speed) {
    const TimelineRange* range = m_pLayout ? m_pLayout->timeline.range(name) : nullptr;
    if (!range) return false;
    runAction(LayoutTimeline::create(m_pLayout, speed, range->start, range->end));
    return true;
}

void LayoutNode::reportMissing(Node* from, const std::string& name) {
    m_vMissing.push_back(name);
    std::string where = from && !from->getName().empty() ? " under \"" + from->getName() + "\"" : "";
    logError("layout " + (m_strFile.empty() ? std::string("(none)") : m_strFile) + ": no widget \"" + name +
             "\"" + where + " of the kind its dialog needs");
}

} // namespace zb
