// Base of the dialogs: a layer that swallows every touch meant for what lies below, built from a layout.
#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/Layout.h"
#include "platform/core/Scene.h"

#include <string>

class DialogLayer : public zb::Layer {
public:
    DialogLayer();

    zb::LayoutNode* layout() const { return m_pLayout.get(); }
    // "Panel_frame" -> "Sprite_bg" of the layout, or a stand-in.
    zb::Node* panel() const { return m_pPanel; }

protected:
    // Loads the layout, finds its panel, adds it to the dialog (not yet its timeline).
    void loadLayout(const std::string& file);
    // A button of the layout with its handler; the handler gets the button.
    zb::Button* bindButton(zb::Node* from, const std::string& name, std::function<void(zb::Node*)> handler);

    zb::Ptr<zb::LayoutNode> m_pLayout;
    zb::Node* m_pFrame = nullptr;
    zb::Node* m_pPanel = nullptr;

private:
    zb::Ptr<zb::EventListenerTouchOneByOne> m_pSwallow;
};
