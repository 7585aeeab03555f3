// The daily sign-in dialog.
#include "ui/SignLayer.h"

#include "platform/core/Actions.h"
#include "ui/LevelLayer.h"
#include "ui/UiCommon.h"
#include "ui/UiEffects.h"

zb::Ptr<SignLayer> SignLayer::create() {
    auto dialog = zb::make<SignLayer>();
    dialog->init();
    return dialog;
}

void SignLayer::init() {
    loadLayout("signLayer.csb");
    zb::Node* buttons = m_pLayout->need(m_pFrame, "Panel_btn");
    m_pClose = bindButton(buttons, "Button_close", [this](zb::Node* s) { onClose(s); });
    m_pSign = bindButton(buttons, "Button_sign", [this](zb::Node* s) { onGet(s); });
    m_pTomorrow = bindButton(buttons, "Button_tom", [this](zb::Node* s) { onClose(s); });

    SignButtons shown = prepareSignStrip();
    m_pSign->setVisible(shown.bShowSign);
    m_pTomorrow->setVisible(shown.bShowTomorrow);

    auto looks = signDayLooks();
    for (int i = 0; i < kSignDays; ++i) {
        zb::Node* day = m_pLayout->need(m_pPanel, "Sprite_day" + std::to_string(i + 1));
        m_pDays[i] = day;
        const SignDayLook& look = looks[i];
        // The card shows the coins a claim of that day pays.
        setLabelText(m_pLayout->find(day, "Bfl_coin"), numberText(sign_coin[i]));
        if (!look.picture.empty()) {
            day->setVisible(true);
            if (auto* picture = dynamic_cast<zb::ImageView*>(day)) picture->loadTexture(look.picture);
        }
        if (look.bShowYes) m_pLayout->need(day, "Yes")->setVisible(true);
        if (look.bShowLight) m_pLayout->need(day, "Light")->setVisible(true);
        if (look.bHideIcon) m_pLayout->need(day, "Icon")->setVisible(false);
        if (!look.dayPicture.empty())
            if (auto* picture = m_pLayout->need<zb::ImageView>(day, "Day"))
                picture->loadTexture(look.dayPicture);
        if (look.bToFront && day->getParent()) day->getParent()->reorderChild(day, 1000);
    }
    m_pLayout->playTimeline(1.0f);
}

void SignLayer::onGet(zb::Node*) {
    if (sign_flag || m_bClosing) return;
    int32_t claimed = claimableSignDay();
    if (!claimSign()) return;
    uiEffect(EFFECT_BUTTON_CLICK);
    m_pSign->setVisible(false);
    m_pTomorrow->setVisible(true);
    zb::Node* day = m_pDays[claimed];
    zb::Node* yes = m_pLayout->need(day, "Yes");
    yes->setVisible(true);
    yes->runAction(zb::Sequence::create(zb::ScaleTo::create(0.5f, 3.0f),
                                        zb::CallFunc::create([this] { onClose(nullptr); }),
                                        zb::ScaleTo::create(0.1f, 1.0f)));
    zb::Vec2 centre = m_pPanel->convertToNodeSpace(day->convertToWorldSpaceAR(zb::Vec2()));
    for (const char* file : {"particle/xialuoguang.plist", "particle/daily.plist"}) {
        auto particles = makeParticles(file);
        particles->setPosition(centre);
        m_pPanel->addChild(particles, 10000000);
    }
    runAction(zb::Sequence::create(zb::DelayTime::create(0.1f),
                                   zb::CallFunc::create([] { uiEffect(EFFECT_SOUND_SIGN); })));
}

void SignLayer::onClose(zb::Node*) {
    if (m_bClosing) return;
    m_bClosing = true;
    m_pClose->setEnabled(false);
    m_pTomorrow->setEnabled(false);
    uiEffect(EFFECT_BUTTON_CLOSE);
    dropPanelAndRemove(m_pPanel, this, zb::Vec2(kDropX, kDropY), [] {
        if (LevelLayer::g_levellayer) LevelLayer::g_levellayer->setCoinValue();
    });
}
