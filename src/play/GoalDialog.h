// The level-start goal dialog: the goals drop in and leave by themselves, or a gift box is offered.
#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/Layout.h"
#include "platform/core/Scene.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/Sprite.h"
#include "platform/core/Widget.h"
#include "sound/SoundIds.h"

#include <cstdint>
#include <vector>

class GameLayer;

// The pictures of gifts 0..4 (row, column, bomb, colour clearer, wheel); the two line gifts look alike.
constexpr const char* items_names[5] = {"target_line.png", "target_line.png", "target_bomb.png",
                                        "target_same.png", "wheel.png"};

// Where the goal panel rests, where it enters from, where a closing panel falls to.
constexpr float kGoalPanelX = 256.0f, kGoalPanelY = 473.72f, kGoalPanelEnterY = 1031.0f;
constexpr float kGoalPanelOutY = -911.0f;
// Goal pictures stand this far apart; their counts this far below them.
constexpr float kGoalSpacing = 110.0f, kGoalCountDrop = 52.8f;
// The most a row of four goal pictures spans, centre to centre, as a share of the panel's width.
constexpr float kGoalRowShare = 0.44f;
// The gift box is offered from the seventh open level on.
constexpr int32_t kLastLevelWithoutGift = 6;

// The dialog the level screen opens over itself at its start. When it has left it calls
// GameLayer::afterTagertMoveBack with the gift drawn (-1 when none) and removes itself.
class GameTagert final : public zb::Layer {
public:
    // Builds the dialog for the level screen it will be added to (which outlives it).
    explicit GameTagert(GameLayer& level);
    static zb::Ptr<GameTagert> create(GameLayer& level);

    // The usual form or the gift box: the seventh open level or later, network up, an interstitial ready.
    static bool isOfferWanted();

    // Handlers and timed steps.
    void getBooster();
    void showItemOut();
    void onPlay();
    void onClose();
    void afterMoveItem();
    void deleyToOut();
    void deleyToClose();

    // Where a goal picture of goal i of n stands on a panel of width w and height h.
    static zb::Vec2 goalPicturePlace(int32_t i, int32_t n, float w, float h);

    // What the dialog shows (tests read it).
    bool isOfferMode() const { return m_bOfferMode; }
    int32_t gift() const { return m_nGift; }
    bool isClosing() const { return m_bClosing; }
    zb::Sprite* goalPanel() const { return m_pGoalPanel.get(); }
    zb::Node* giftPanel() const { return m_pGiftPanel; }
    zb::Node* shownPanel() const;
    zb::Button* getButton() const { return m_pGetButton; }
    zb::Button* playButton() const { return m_pPlayButton; }
    zb::Button* closeButton() const { return m_pCloseButton; }
    zb::Button* boxButton() const { return m_pBoxButton.get(); }
    zb::SkeletonAnimation* giftBox() const { return m_pGiftBox.get(); }
    zb::Sprite* giftPicture() const { return m_pGiftPicture.get(); }
    // The goal pictures of the usual form, in goal order.
    const std::vector<zb::Ptr<zb::Sprite>>& goalPictures() const { return m_vGoalPictures; }

private:
    void init();
    void buildGoals();
    void buildOffer();
    void sound(_EFFECT_ID nEffect);

    GameLayer& m_level;
    bool m_bOfferMode = false;
    int32_t m_nGift = -1;
    bool m_bClosing = false;
    bool m_bOpened = false;
    zb::Ptr<zb::LayoutNode> m_pLayout;
    zb::Ptr<zb::Sprite> m_pGoalPanel;
    zb::Node* m_pGiftPanel = nullptr;
    zb::Button* m_pGetButton = nullptr;
    zb::Button* m_pPlayButton = nullptr;
    zb::Button* m_pCloseButton = nullptr;
    zb::Ptr<zb::Button> m_pBoxButton;
    zb::Ptr<zb::SkeletonAnimation> m_pGiftBox;
    zb::Ptr<zb::Sprite> m_pGiftPicture;
    std::vector<zb::Ptr<zb::Sprite>> m_vGoalPictures;
    zb::Ptr<zb::EventListenerTouchOneByOne> m_pSwallow;
};
