// The desktop host's rewarded video made visible: a dimmed screen with the seconds until the reward.
#pragma once

#include "platform/core/Ref.h"

namespace zb {
class LayerColor;
class Node;
class Text;
} // namespace zb

class DesktopHost;

class AdvertOverlay final {
public:
    AdvertOverlay();
    ~AdvertOverlay();

    // The overlay to draw over the scene this frame, or nullptr while no video plays.
    zb::Node* update(const DesktopHost& host);

private:
    zb::Ptr<zb::LayerColor> m_pShade;
    zb::Ptr<zb::Text> m_pSeconds;
    int m_nShown = -1;
};
