// The world map: 18 scrolling screens of level buttons with stars, the player's marker, shop and sign-in.
#pragma once

#include "platform/core/Scene.h"
#include "platform/core/ScrollView.h"
#include "platform/core/Widget.h"
#include "ui/MapRules.h"

#include <cstdint>
#include <vector>

class LevelLayer final : public zb::Layer {
public:
    // The live map layer, or null when the map is not on screen.
    static LevelLayer* g_levellayer;

    static zb::Ptr<zb::Scene> scene();
    static zb::Ptr<LevelLayer> create();
    ~LevelLayer() override;

    // The screen of the newest open level, and of the level played last.
    static int32_t getMapIndex();
    static int32_t getPlayIndex();

    void setCoinValue();
    void loadMapInfo(int32_t m);
    void loadMap(int32_t m);

    void OnLoadLevel(zb::Node* sender);
    void OnLoadMap(zb::Node* sender, int32_t nDirection);
    void onAddCoin(zb::Node* sender);
    void onSign(zb::Node* sender);
    void onBack();

    void onEnter() override;
    void onExit() override;

    // What the screen shows (tests and the simulator read it).
    zb::ScrollView* scrollView() const { return m_pScrollView.get(); }
    const std::vector<MapPoint>& levelNodes() const { return m_vLevelNodes; }
    int32_t levelCount() const { return static_cast<int32_t>(m_vLevelNodes.size()); }
    zb::Button* levelButton(int32_t L) const;
    zb::Node* levelNumber(int32_t L) const;
    std::vector<zb::Node*> levelStars(int32_t L) const;
    zb::Button* passButton(int32_t nDirection) const { return nDirection > 0 ? m_pPassUp : m_pPassDown; }
    zb::Node* marker() const { return m_pMarker; }
    zb::Node* coinLabel() const { return m_pCoinLabel; }
    zb::Button* shopButton() const { return m_pShopButton; }
    zb::Button* signButton() const { return m_pSignButton; }
    // The message shown instead of the levels when the map file is missing or damaged, or null.
    zb::Node* mapMessage() const { return m_pMessage; }
    zb::Node* content() const;
    bool isBusy() const { return m_bBusy; }
    int32_t cloudCount() const { return m_nCloudCount; }

private:
    void init();
    void addTopBar();
    void addClouds();
    void addCloud();
    void addPass(const MapPoint& at, int32_t nDirection, bool bVisible);
    // Tells the player that a map file could not be read; an empty name takes the message away.
    void showMapMessage(const std::string& brokenFile);

    zb::Ptr<zb::ScrollView> m_pScrollView;
    std::vector<MapPoint> m_vLevelNodes;
    zb::Node* m_pMarker = nullptr;
    zb::Node* m_pLevelMenu = nullptr;
    zb::Button* m_pPassUp = nullptr;
    zb::Button* m_pPassDown = nullptr;
    zb::Node* m_pTopBar = nullptr;
    zb::Node* m_pCoinLabel = nullptr;
    zb::Button* m_pShopButton = nullptr;
    zb::Button* m_pSignButton = nullptr;
    zb::Node* m_pCloudLayer = nullptr;
    zb::Node* m_pMessage = nullptr;
    int32_t m_nCloudCount = 0;
    bool m_bBusy = false;
};
