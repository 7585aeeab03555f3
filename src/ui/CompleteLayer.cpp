// The level-complete dialog.
#include "ui/CompleteLayer.h"

#include "board/GameFlags.h"
#include "platform/core/Actions.h"
#include "platform/core/Director.h"
#include "platform/core/Sprite.h"
#include "services/SDKUtil.h"
#include "ui/EndRules.h"
#include "ui/LevelLayer.h"
#include "ui/Loading.h"
#include "ui/RateLayer.h"
#include "ui/ShakeAction.h"
#include "ui/UiCommon.h"
#include "ui/UiEffects.h"

namespace {
const char* const kScoreRoll = "complete_score_roll";

zb::Ptr<zb::FiniteTimeAction> later(float seconds, std::function<void()> call) {
    return zb::Sequence::create(zb::DelayTime::create(seconds), zb::CallFunc::create(std::move(call)));
}
zb::Ptr<zb::FiniteTimeAction> grow() {
    return zb::EaseElasticInOut::create(zb::ScaleTo::create(0.3f, 1.0f));
}
} // namespace

zb::Ptr<CompleteLayer> CompleteLayer::create(int32_t nStars) {
    auto dialog = zb::make<CompleteLayer>(nStars);
    dialog->init();
    return dialog;
}

CompleteLayer::CompleteLayer(int32_t nStars) : m_nStars(nStars < 0 ? 0 : nStars > 3 ? 3 : nStars) {}

bool CompleteLayer::isRateLevel() {
    return ::isRateLevel();
}

void CompleteLayer::init() {
    auto background = makePicture("game/game_bj.jpg");
    background->setPosition(256.0f, 455.5f);
    addChild(background);
    auto waves = makeSkeleton("Seawaves_dh");
    waves->setPosition(256.0f, 115.5f);
    addChild(waves);

    m_bNativeForm = completeUsesNativeForm([] { return sdk().isNativeLoad("win"); });
    m_nStarsShown = 0;
    loadLayout(m_bNativeForm ? "win2Layer.csb" : "winLayer.csb");
    m_pButtons[0] = bindButton(m_pPanel, "Button_next", [this](zb::Node* s) { onNext(s); });
    m_pButtons[1] = bindButton(m_pPanel, "Button_replay", [this](zb::Node* s) { onReplay(s); });
    m_pButtons[2] = bindButton(m_pPanel, "Button_close", [this](zb::Node* s) { onHome(s); });
    for (zb::Button* button : m_pButtons) {
        button->setScale(0.0f);
        button->setTouchEnabled(false);
    }
    for (int i = 0; i < 3; ++i)
        m_pStarPlaces[i] = m_pLayout->need(m_pPanel, "Star_" + std::to_string(i + 1));
    if (!m_bNativeForm) {
        m_pScore = m_pLayout->need(m_pPanel, "Bfl_score");
        setLabelText(m_pScore, "0");
        m_pLayout->need(m_pPanel, "Sprite_light")
            ->runAction(zb::RepeatForever::create(zb::RotateBy::create(0.5f, 60.0f)));
    }
    m_pLayout->playTimeline(1.2f);

    uiMusic(BGM_VICTORY, false);
    m_pFireworks = makeSkeleton("Fireworks", 0, false);
    m_pFireworks->setPosition(256.0f, 592.15f);
    addChild(m_pFireworks, 5);
    m_pPanel->runAction(zb::Sequence::create(
        zb::DelayTime::create(0.5f),
        zb::Repeat::create(zb::Sequence::create(zb::CallFunc::create([this] { playSoundComp(); }),
                                                zb::DelayTime::create(1.0f)),
                           2)));
    runAction(zb::Sequence::create(zb::DelayTime::create(0.5f), zb::CallFunc::create([this] { starProc(); }),
                                   zb::DelayTime::create(0.2f),
                                   zb::CallFunc::create([this] { showOther(); })));

    sdk().hideBannerEvent();
    if (g_nAvailableLevelIndex > 6 && m_bNativeForm) runAction(later(0.1f, [this] { showChatDelay(); }));
    sdk().levelWon(g_nLevelIndex);
}

void CompleteLayer::playSoundComp() {
    restartSkeleton(m_pFireworks.get());
}

void CompleteLayer::starProc() {
    if (m_nStarsShown >= m_nStars) return;
    runAction(later(0.5f, [this] { starProc(); }));
    zb::Node* place = m_pStarPlaces[m_nStarsShown];
    auto star = makeSkeleton("win_dh", 0, false);
    star->setPosition(place->getPosition());
    star->setRotation(place->getRotation());
    place->getParent() ? place->getParent()->addChild(star, 5) : m_pPanel->addChild(star, 5);
    m_pPanel->runAction(
        zb::Sequence::create(zb::DelayTime::create(0.3f), ShakeAction::create(0.5f, 5.0f, 5.0f)));
    ++m_nStarsShown;
    uiEffect(winStarEffect(m_nStarsShown));
}

void CompleteLayer::showOther() {
    m_pButtons[2]->runAction(zb::Sequence::create(zb::DelayTime::create(0.3f), grow()));
    m_pButtons[1]->runAction(zb::Sequence::create(zb::DelayTime::create(0.4f), grow()));
    zb::ActionList steps{zb::DelayTime::create(0.5f), grow()};
    if (!m_bNativeForm) {
        steps.push_back(zb::CallFunc::create([this] { startUpdate(); }));
        steps.push_back(zb::DelayTime::create(1.0f));
    }
    steps.push_back(zb::CallFunc::create([this] { showRate(); }));
    steps.push_back(zb::CallFunc::create([this] { setEnableTouch(); }));
    m_pButtons[0]->runAction(zb::Sequence::create(std::move(steps)));
}

void CompleteLayer::startUpdate() {
    m_score = ValueRoll(0.0f);
    m_score.rollTo(g_nScore);
    if (m_score.isRolling()) schedule([this](float dt) { updateInfos(dt); }, 0.1f, kScoreRoll);
}

void CompleteLayer::updateInfos(float) {
    bool more = m_score.tick();
    setLabelText(m_pScore, numberText(m_score.shownInt()));
    if (!more) unschedule(kScoreRoll);
}

void CompleteLayer::showRate() {
    if (isRateLevel()) addChild(RateLayer::create(), 10);
}

void CompleteLayer::setEnableTouch() {
    for (zb::Button* button : m_pButtons)
        button->setTouchEnabled(true);
}

void CompleteLayer::showInterstitial() {
    sdk().showWinInterstitial();
}

void CompleteLayer::showChatDelay() {
    SDKApi::addUserEvent("win", "visible");
}

void CompleteLayer::hideChatDelay() {
    SDKApi::addUserEvent("win", "gone");
}

void CompleteLayer::leave(bool bClose) {
    m_bLeaving = true;
    uiEffect(bClose ? EFFECT_BUTTON_CLOSE : EFFECT_BUTTON_CLICK);
    hideChatDelay();
    showInterstitial();
    for (zb::Button* button : m_pButtons)
        button->setTouchEnabled(false);
}

void CompleteLayer::onNext(zb::Node*) {
    if (m_bLeaving) return;
    leave(false);
    g_nLevelIndex = nextLevelIndex(g_nLevelIndex);
    zb::Director::getInstance().replaceScene(Loading::scene(), 0.5f);
}

void CompleteLayer::onReplay(zb::Node*) {
    if (m_bLeaving) return;
    leave(false);
    zb::Director::getInstance().replaceScene(Loading::scene(), 0.5f);
}

void CompleteLayer::onHome(zb::Node*) {
    if (m_bLeaving) return;
    leave(true);
    zb::Director::getInstance().replaceScene(LevelLayer::scene(), 0.3f);
}
