// The pause dialog over the level screen: music and sound switches, resume, replay, home.
#pragma once

#include "platform/core/Scene.h"
#include "platform/core/Widget.h"

class PauseLayer final : public zb::Layer {
public:
    // The level screen adds it at depth 1000, hides its pause button and sets g_GamePause.
    static zb::Ptr<PauseLayer> create();
    ~PauseLayer() override;

    void onMusic(zb::Node* sender);
    void onSound(zb::Node* sender);
    void onClose(zb::Node* sender);
    void closeDlg();
    void onReplay(zb::Node* sender);
    void onHome(zb::Node* sender);
    void showChatDelay();
    void hideChatDelay();
    void showInterstitial();

    zb::Button* m_pMusicOn = nullptr;
    zb::Button* m_pMusicOff = nullptr;
    zb::Button* m_pSoundOn = nullptr;
    zb::Button* m_pSoundOff = nullptr;
    zb::Button* m_pReplay = nullptr;
    zb::Button* m_pHome = nullptr;
    zb::Button* m_pClose = nullptr;
    zb::Node* m_pPanel = nullptr;
    bool m_bMusicTurnedOn = false;
    zb::Button* m_pOutside = nullptr; // the invisible full-screen button: a tap outside resumes

private:
    bool init();
    void leave();

    bool m_bClosing = false;
};
