// The dialogs' base layer.
#include "ui/DialogLayer.h"

DialogLayer::DialogLayer() {
    m_pSwallow = zb::EventListenerTouchOneByOne::create();
    m_pSwallow->setSwallowTouches(true);
    // Claims every touch that reaches it: the dialog's own buttons, drawn above, hear first.
    m_pSwallow->onTouchBegan = [](zb::Touch*, zb::Event*) { return true; };
    addEventListener(m_pSwallow);
}

void DialogLayer::loadLayout(const std::string& file) {
    m_pLayout = zb::LayoutNode::create(file);
    m_pFrame = m_pLayout->need(m_pLayout.get(), "Panel_frame");
    m_pPanel = m_pLayout->need(m_pFrame, "Sprite_bg");
    addChild(m_pLayout);
}

zb::Button* DialogLayer::bindButton(zb::Node* from, const std::string& name,
                                    std::function<void(zb::Node*)> handler) {
    zb::Button* button = m_pLayout->need<zb::Button>(from, name);
    button->addClickEventListener(std::move(handler));
    return button;
}
