// The desktop host's rewarded video made visible: a dimmed screen with the seconds until the reward.
#include "AdvertOverlay.h"

#include "platform/core/Scene.h"
#include "platform/core/Widget.h"
#include "platform/sdl/DesignFit.h"
#include "services/DesktopHost.h"

#include <cmath>
#include <string>

AdvertOverlay::AdvertOverlay()
    : m_pShade(zb::LayerColor::create(zb::Color3B{0, 0, 0}, 190)),
      m_pSeconds(zb::Text::create("", "", 40.0f)) {
    const float w = zb::DesignFit::kDesignWidth;
    const float h = zb::DesignFit::kDesignHeight;
    m_pShade->setContentSize(zb::Size(w, h));
    auto title = zb::Text::create("Advert playing", "", 28.0f);
    title->setPosition(w / 2, h / 2 + 50);
    m_pShade->addChild(title);
    m_pSeconds->setPosition(w / 2, h / 2 - 10);
    m_pShade->addChild(m_pSeconds);
}

AdvertOverlay::~AdvertOverlay() = default;

zb::Node* AdvertOverlay::update(const DesktopHost& host) {
    const float left = host.videoSecondsLeft();
    if (left <= 0.0f) {
        m_nShown = -1;
        return nullptr;
    }
    const int seconds = static_cast<int>(std::ceil(left));
    if (seconds != m_nShown) {
        m_nShown = seconds;
        m_pSeconds->setText("reward in " + std::to_string(seconds) + " s");
    }
    return m_pShade.get();
}
