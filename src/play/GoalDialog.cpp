// The level-start goal dialog: its two forms, opening the gift box, and leaving.
#include "play/GoalDialog.h"

#include "app/Progress.h"
#include "board/JewelType.h"
#include "platform/core/Actions.h"
#include "platform/core/Label.h"
#include "platform/core/Rand48.h"
#include "play/GameLayer.h"
#include "services/SDKUtil.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kGoalScale = 0.8f;
constexpr float kGiftScale = 1.3f, kGiftPulseScale = 1.5f;
constexpr float kBoxSpeed = 1.5f;
constexpr const char* kBuyEffect = "effect_magic/csbeffect_magic_buy_above.csb";

} // namespace

// The level is kept by reference and read again when the dialog leaves, so the level must still
// exist then. No children are made here; init() builds them.
GameTagert::GameTagert(GameLayer& level) : m_level(level) {
    // The level waits below the dialog: nothing under it hears a touch.
    m_pSwallow = zb::EventListenerTouchOneByOne::create();
    // Swallowing applies to touches that onTouchBegan claims, so this flag and the handler
    // returning true work as a pair: with either one missing, taps would pass through to the
    // board.
    m_pSwallow->setSwallowTouches(true);
    m_pSwallow->onTouchBegan = [](zb::Touch*, zb::Event*) { return true; };
    addEventListener(m_pSwallow);
}

zb::Ptr<GameTagert> GameTagert::create(GameLayer& level) {
    auto dialog = zb::make<GameTagert>(level);
    dialog->init();
    return dialog;
}

// The test is on the highest open level, not the one being played: with 6 open the answer is false
// at once, while with 7 open a replay of level 2 can still bring the offer. The ad is asked about
// only when the network is up.
bool GameTagert::isOfferWanted() {
    if (g_nAvailableLevelIndex <= kLastLevelWithoutGift) return false;
    SDKUtil* sdk = SDKUtil::getInstance();
    return sdk->isNETWork() && sdk->isLoadingInterAd();
}

// The row is centred on 0.68 of the width. On a panel 500 wide the centre is 340: three goals
// stand at 230, 340 and 450, while four get a gap of min(110, 0.44 * 500 / 3) = 73.3 and span the
// same 230 to 450. The n > 3 test also keeps n = 1 away from a division by zero.
zb::Vec2 GameTagert::goalPicturePlace(int32_t i, int32_t n, float w, float h) {
    // Up to three goals stand 110 apart; four stand closer, so the last stays on the panel.
    const float gap =
        n > 3 ? std::min(kGoalSpacing, kGoalRowShare * w / static_cast<float>(n - 1)) : kGoalSpacing;
    return zb::Vec2(0.68f * w - static_cast<float>(n - 1) * gap * 0.5f + static_cast<float>(i) * gap,
                    0.38f * h);
}

zb::Node* GameTagert::shownPanel() const {
    return m_bOfferMode ? m_pGiftPanel : static_cast<zb::Node*>(m_pGoalPanel.get());
}

void GameTagert::sound(_EFFECT_ID nEffect) {
    m_level.playEffect(nEffect);
}

// Both panels are made in either form and one is hidden, so shownPanel() and onClose() can treat
// the two forms alike. The goal form then runs by itself to deleyToOut(); the offer waits for a
// button.
void GameTagert::init() {
    auto background = zb::ImageView::create("game/game_bj.jpg");
    background->setPosition(256.0f, 455.5f);
    addChild(background);
    auto waves = zb::SkeletonAnimation::create("Seawaves_dh");
    waves->setName("Seawaves_dh");
    waves->setPosition(256.0f, 115.5f);
    waves->playWithIndex(0);
    addChild(waves);

    m_nGift = -1;
    // Decided once and kept, because the network and the ad can change while the dialog is open
    // and the form must not change with them.
    m_bOfferMode = isOfferWanted();

    m_pLayout = zb::LayoutNode::create("targetLayer.csb");
    zb::Node* frame = m_pLayout->need(m_pLayout.get(), "Panel_frame");
    m_pGiftPanel = m_pLayout->need(frame, "Sprite_bg");
    m_pGoalPanel = zb::Sprite::createWithSpriteFrameName("game_target.png");
    m_pGoalPanel->setPosition(kGoalPanelX, kGoalPanelY);
    addChild(m_pGoalPanel);
    addChild(m_pLayout);

    m_pGiftPanel->setVisible(m_bOfferMode);
    m_pGoalPanel->setVisible(!m_bOfferMode);
    if (m_bOfferMode)
        buildOffer();
    else
        buildGoals();

    // This runs on the dialog and not on the panel, so the stopAllActions() in onClose() does not
    // cut it off.
    runAction(zb::Sequence::create(zb::DelayTime::create(0.1f),
                                   zb::CallFunc::create([this] { sound(EFFECT_TARGET_POPUP); })));
}

void GameTagert::buildGoals() {
    const zb::Size size = m_pGoalPanel->getContentSize();
    const int32_t n = m_level.goalCount();
    for (int32_t i = 0; i < n; ++i) {
        const int32_t kind = m_level.goalKind(i);
        // The check comes first because the kind is used as an index into vJewels.
        auto picture =
            zb::Sprite::createWithSpriteFrameName(isJewelKind(kind) ? vJewels[kind].m_strPicture : "");
        picture->setAnchorPoint(zb::Vec2(0.5f, 0.5f));
        picture->setScale(kGoalScale);
        const zb::Vec2 at = goalPicturePlace(i, n, size.width, size.height);
        picture->setPosition(at);
        m_pGoalPanel->addChild(picture);
        m_vGoalPictures.push_back(picture);

        auto count = zb::Label::createWithBMFont("game/aims_num.fnt", std::to_string(m_level.goalNeed(i)),
                                                 zb::TextHAlignment::CENTER);
        count->setAnchorPoint(zb::Vec2(0.5f, 0.5f));
        count->setPosition(at.x, at.y - kGoalCountDrop);
        m_pGoalPanel->addChild(count);
    }
    // The panel drops in, rests a second, and the dialog closes by itself.
    m_pGoalPanel->setPositionY(kGoalPanelEnterY);
    // The close comes 0.3 + 0.5 + 1.0 = 1.8 s after the start. The gift is still -1 then, so the
    // level is told there is none.
    m_pGoalPanel->runAction(zb::Sequence::create(
        zb::DelayTime::create(0.3f),
        zb::EaseBackOut::create(zb::MoveTo::create(0.5f, zb::Vec2(kGoalPanelX, kGoalPanelY))),
        zb::DelayTime::create(1.0f), zb::CallFunc::create([this] { deleyToOut(); })));
}

void GameTagert::buildOffer() {
    const zb::Size size = m_pGiftPanel->getContentSize();
    if (g_nLevelIndex >= 1) { // a level opened from a file has no number to show
        auto level = zb::Label::createWithBMFont("game/play_num.fnt", "L" + std::to_string(g_nLevelIndex),
                                                 zb::TextHAlignment::CENTER);
        level->setAnchorPoint(zb::Vec2(0.5f, 0.5f));
        level->setPosition(0.5f * size.width, 0.72f * size.height);
        m_pGiftPanel->addChild(level);
    }

    m_pGiftBox = zb::SkeletonAnimation::create("Spree_dh");
    m_pGiftBox->setName("Spree_dh");
    m_pGiftBox->setPosition(0.5f * size.width, 0.4f * size.height);
    // Animation 0 plays while the box is shut; getBooster() switches to animation 1 to open it.
    m_pGiftBox->playWithIndex(0);
    m_pGiftPanel->addChild(m_pGiftBox);

    m_pGetButton = m_pLayout->need<zb::Button>(m_pGiftPanel, "Button_get");
    m_pPlayButton = m_pLayout->need<zb::Button>(m_pGiftPanel, "Button_play");
    m_pCloseButton = m_pLayout->need<zb::Button>(m_pGiftPanel, "Button_close");
    m_pGetButton->addClickEventListener([this](zb::Node*) { getBooster(); });
    m_pPlayButton->addClickEventListener([this](zb::Node*) { onPlay(); });
    m_pCloseButton->addClickEventListener([this](zb::Node*) { onClose(); });

    // The box itself opens too: a button of its size over it.
    m_pBoxButton = zb::Button::create("game/game_btn_lb.png", "game/game_btn_lb.png", "game/game_btn_lb.png");
    m_pBoxButton->setPosition(0.5f * size.width, 0.4f * size.height);
    m_pBoxButton->addClickEventListener([this](zb::Node*) { getBooster(); });
    m_pGiftPanel->addChild(m_pBoxButton);

    m_pLayout->playTimeline(1.0f);
}

void GameTagert::getBooster() {
    // Only the first tap opens the box; closing first means no gift.
    if (m_bOpened || m_bClosing || !m_bOfferMode) return;
    m_bOpened = true;
    sound(EFFECT_BUTTON_CLICK);
    m_pGetButton->setEnabled(false);
    m_pBoxButton->setEnabled(false);

    m_pGiftBox->setSpeedScale(kBoxSpeed);
    m_pGiftBox->playWithIndex(1);
    // The gift appears 0.5 s into the opening animation. Until then there is no gift number, only
    // -1.
    runAction(
        zb::Sequence::create(zb::DelayTime::create(0.5f), zb::CallFunc::create([this] { showItemOut(); })));

    SDKUtil* sdk = SDKUtil::getInstance();
    if (sdk->isNETWork()) sdk->addInterstitialEvent(Inters_Lb);

    // Play shows at once but stays disabled until showItemOut() has drawn the gift. With the other
    // buttons hidden or disabled, no tap can close the dialog in between and lose the gift.
    m_pPlayButton->setEnabled(false);
    m_pPlayButton->setVisible(true);
    m_pGetButton->setVisible(false);
    m_pCloseButton->setVisible(false);
}

void GameTagert::showItemOut() {
    m_pGiftBox->setVisible(false);
    m_pPlayButton->setEnabled(true);
    // The remainder is both the index into items_names and the gift number handed to the level: a
    // draw of 13 gives 3, the colour clearer.
    m_nGift = static_cast<int32_t>(zb::zlrand48() % 5);

    const zb::Size size = m_pGiftPanel->getContentSize();
    m_pGiftPicture = zb::Sprite::createWithSpriteFrameName(items_names[m_nGift]);
    m_pGiftPicture->setPosition(0.5f * size.width, 0.42f * size.height);
    m_pGiftPicture->setScale(kGiftScale);
    // One pulse takes 1.5 s and ends at the scale it began with, so the repeat shows no jump.
    m_pGiftPicture->runAction(zb::RepeatForever::create(zb::Sequence::create(
        zb::ScaleTo::create(0.5f, kGiftPulseScale), zb::ScaleTo::create(1.0f, kGiftScale))));
    m_pGiftPanel->addChild(m_pGiftPicture);

    sound(EFFECT_GET_PROPS);
    auto flash = zb::LayoutNode::create(kBuyEffect);
    flash->setPosition(0.5f * size.width, 0.5f * size.height);
    flash->playTimeline(1.0f);
    // The flash takes itself off after 2 s; the dialog keeps no member for it.
    flash->runAction(zb::Sequence::create(zb::DelayTime::create(2.0f), zb::RemoveSelf::create()));
    m_pGiftPanel->addChild(flash);
}

// m_bClosing is not set until the delay ends, so two quick taps queue two closes; onClose()
// ignores the second.
void GameTagert::onPlay() {
    if (m_bClosing) return;
    runAction(
        zb::Sequence::create(zb::DelayTime::create(0.1f), zb::CallFunc::create([this] { deleyToClose(); })));
}

void GameTagert::deleyToOut() {
    onClose();
}

void GameTagert::deleyToClose() {
    onClose();
}

void GameTagert::onClose() {
    // The panel leaves once: a second tap while it falls does nothing.
    if (m_bClosing) return;
    // Set before anything else starts, as it also stops getBooster() from opening the box while
    // the panel falls.
    m_bClosing = true;
    runAction(zb::Sequence::create(zb::DelayTime::create(0.1f),
                                   zb::CallFunc::create([this] { sound(EFFECT_TARGET_BACK); })));
    zb::Node* panel = shownPanel();
    // Ends a drop-in still under way, which would otherwise move the panel against the fall and
    // call for a second close.
    panel->stopAllActions();
    panel->runAction(zb::Sequence::create(
        zb::EaseElasticIn::create(zb::MoveTo::create(0.5f, zb::Vec2(kGoalPanelX, kGoalPanelOutY)), 1.0f),
        zb::CallFunc::create([this] { afterMoveItem(); })));
}

void GameTagert::afterMoveItem() {
    // Removal from the parent may release the last other reference to the dialog; this one keeps
    // it alive until the method returns.
    zb::Ptr<zb::Node> keep(this);
    // Carries 0 to 4 when the box was opened, or -1 for the goal form and for an offer closed
    // unopened.
    m_level.afterTagertMoveBack(m_nGift);
    removeFromParent();
}
